#include "device_link/error_cause.h"

#include <cerrno>

// A pulled USB adapter fails every call on its open handle with one of these; ACCESS_DENIED then
// means the handle is dead, not that someone else has the port.
ErrorCause windows_error_cause(PortCall call, std::uint32_t code) {
    if (call == PortCall::open)
        return code == windows_error::access_denied ? ErrorCause::access_denied : ErrorCause::other;
    switch (code) {
    case windows_error::access_denied:
    case windows_error::bad_command:
    case windows_error::gen_failure:
    case windows_error::operation_aborted:
    case windows_error::device_not_connected:
    case windows_error::device_removed:
        return ErrorCause::device_gone;
    default:
        return ErrorCause::other;
    }
}

// Open: EACCES, no right to the device; EBUSY or EWOULDBLOCK, another program has claimed or
// locked it. Once open, a tty whose device went away answers EIO, ENXIO or ENODEV.
ErrorCause posix_error_cause(PortCall call, int code) {
    if (call == PortCall::open)
        return code == EACCES || code == EBUSY || code == EWOULDBLOCK ? ErrorCause::access_denied
                                                                      : ErrorCause::other;
    return code == EIO || code == ENXIO || code == ENODEV ? ErrorCause::device_gone
                                                          : ErrorCause::other;
}
