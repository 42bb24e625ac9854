// The error numbers of Windows. A COM port is opened for one program alone, so access denied at
// the open means that another program holds it; there is no right to ask for. A pulled USB
// adapter fails every call on its open handle with one of the device errors below, access denied
// included, which then means that the handle is dead. A COM name with no device behind it (most
// of COM1 to COM256) fails to open with "file not found", or "path not found".
#include "device_link/error_cause.h"

ErrorCause windows_error_cause(PortCall call, std::uint32_t code) {
    switch (code) {
    case windows_error::access_denied:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::device_gone;
    case windows_error::sharing_violation:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::other;
    case windows_error::file_not_found:
    case windows_error::path_not_found:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::other;
    case windows_error::invalid_function: // GetCommState on a handle that is no serial device
        return ErrorCause::not_serial;
    case windows_error::bad_command:
    case windows_error::gen_failure:
    case windows_error::operation_aborted:
    case windows_error::device_not_connected:
    case windows_error::device_removed:
        return call == PortCall::io ? ErrorCause::device_gone : ErrorCause::other;
    default:
        return ErrorCause::other;
    }
}
