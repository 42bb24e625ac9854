// The error numbers of Windows. A COM port is opened for one program alone, so access denied at
// the open means that another program holds it; there is no right to ask for. A pulled USB
// adapter fails what is under way and every later call on its open handle with the status of a
// device that has gone, as Windows turns it into an error number: access denied (the device
// object's delete pending), file not found (no such device any more), not ready (a device no
// longer connected, or off line; Wine's number for it too), the device's own refusals (bad
// command, general failure), the cancelled request (operation aborted), device not connected and
// device removed. A COM name with no device behind it (most of COM1 to COM256) fails to open
// with "file not found", or "path not found".
#include "device_link/error_cause.h"

ErrorCause windows_error_cause(PortCall call, std::uint32_t code) {
    switch (code) {
    case windows_error::access_denied:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::device_gone;
    case windows_error::sharing_violation:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::other;
    case windows_error::file_not_found:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::device_gone;
    case windows_error::path_not_found:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::other;
    case windows_error::invalid_function: // GetCommState on a handle that is no serial device
        return ErrorCause::not_serial;
    case windows_error::not_ready:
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
