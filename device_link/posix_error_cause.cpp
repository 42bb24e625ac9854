// The error numbers of macOS and Linux. "In use" is what the link's own claim on a port gives
// another program that opens it: flock() fails with EWOULDBLOCK, and to a user without root the
// TIOCEXCL claim makes open() fail with EBUSY. A tty whose device went away answers EIO, ENXIO or
// ENODEV to every call on it. A name whose link leads nowhere (the device it named has gone)
// fails to open with ENOENT.
#include "device_link/error_cause.h"

#include <cerrno>

ErrorCause posix_error_cause(PortCall call, int code) {
    switch (code) {
    case EBUSY:
    case EWOULDBLOCK:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::other;
    case EACCES:
    case EPERM:
        return call == PortCall::open ? ErrorCause::permission_denied : ErrorCause::other;
    case ENOENT:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::other;
    case ENOTTY: // a plain file, /dev/null, a pipe: the terminal settings cannot be read
    case EISDIR:
        return ErrorCause::not_serial;
    case EIO:
    case ENXIO:
    case ENODEV:
        return call == PortCall::io ? ErrorCause::device_gone : ErrorCause::other;
    default:
        return ErrorCause::other;
    }
}
