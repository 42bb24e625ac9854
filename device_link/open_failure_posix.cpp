// The open failures of the POSIX link. "In use" is what the link's own claim on a port gives
// another program that opens it: flock() fails with EWOULDBLOCK, and to a user without root the
// TIOCEXCL claim makes open() fail with EBUSY.
#include "device_link/open_failure.h"

#include <cerrno>

OpenFailure open_failure_of(const SerialError &error) {
    if (error.kind() != SerialError::Kind::os)
        return OpenFailure::other;
    switch (error.code()) {
    case EBUSY:
    case EWOULDBLOCK:
        return OpenFailure::in_use;
    case EACCES:
    case EPERM:
        return OpenFailure::permission_denied;
    case ENOTTY: // a plain file, /dev/null, a pipe: the terminal settings cannot be read
    case EISDIR:
        return OpenFailure::not_serial;
    default:
        return OpenFailure::other;
    }
}
