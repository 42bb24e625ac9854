// The open failures of the Windows link. A COM port is opened for one program alone, so access
// denied on open means that another program holds it; there is no right to ask for.
#include "device_link/open_failure.h"

#include <windows.h>

OpenFailure open_failure_of(const SerialError &error) {
    if (error.kind() != SerialError::Kind::os)
        return OpenFailure::other;
    switch (static_cast<DWORD>(error.code())) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return OpenFailure::in_use;
    case ERROR_INVALID_FUNCTION: // GetCommState on a handle that is no communications device
        return OpenFailure::not_serial;
    default:
        return OpenFailure::other;
    }
}
