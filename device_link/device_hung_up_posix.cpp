// macOS and Linux: a tty whose device went away is hung up: poll() reports POLLHUP or POLLERR, and
// reading its settings fails (EIO on Linux, ENXIO on macOS).
#include "device_link/device_hung_up.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>

bool device_hung_up(const SerialPort &port) {
    if (!port.is_open())
        return false;
    const int fd = static_cast<int>(port.native_handle());
    // macOS's poll() answers POLLNVAL for every device, present or not: only a hang-up or an
    // error counts.
    pollfd state{fd, 0, 0};
    if (poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLERR)) != 0)
        return true;
    termios settings{};
    return tcgetattr(fd, &settings) != 0 &&
           posix_error_cause(PortCall::io, errno) == ErrorCause::device_gone;
}
