// Windows: the state of a port whose device went away cannot be read.
#include "device_link/device_hung_up.h"

#include <windows.h>

bool device_hung_up(const SerialPort &port) {
    if (!port.is_open())
        return false;
    DWORD errors = 0;
    COMSTAT status{};
    return !ClearCommError(reinterpret_cast<HANDLE>(port.native_handle()), &errors, &status);
}
