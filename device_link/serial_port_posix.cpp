// The serial link over POSIX termios, for macOS and Linux. The descriptor is non-blocking and
// every wait is a select() with the link's own time-out, so that no call can hang and a device
// that has gone away ends in an error instead of a busy loop. Only calls and flags that macOS
// and Linux both have are used; macOS's poll() does not serve devices, which is why select().
#include "device_link/serial_port.h"
#include "device_link/write_timing.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;

speed_t speed_constant(unsigned bits_per_second) {
    switch (bits_per_second) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        throw SerialError(SerialError::Kind::link, 0, "unsupported speed");
    }
}

SerialError os_error(const std::string &what, PortCall call = PortCall::io) {
    int code = errno;
    return SerialError(SerialError::Kind::os, code, what + ": " + std::strerror(code),
                       posix_error_cause(call, code));
}

void put_speed(termios &tio, unsigned bits_per_second) {
    speed_t speed = speed_constant(bits_per_second);
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0)
        throw os_error("set speed");
}

enum class Direction { in, out };

// Waits until `fd` can be read or written or `deadline` has passed; false on the time-out. A
// device that has gone away shows as ready, and the read or write that follows reports it.
bool wait_for(int fd, Direction direction, Clock::time_point deadline) {
    if (fd >= FD_SETSIZE)
        throw SerialError(SerialError::Kind::link, 0, "descriptor beyond select()'s range");
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() < 0)
            left = std::chrono::microseconds{0};
        timeval tv{static_cast<time_t>(left.count() / 1'000'000),
                   static_cast<suseconds_t>(left.count() % 1'000'000)};
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        int n = direction == Direction::in ? select(fd + 1, &set, nullptr, nullptr, &tv)
                                           : select(fd + 1, nullptr, &set, nullptr, &tv);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw os_error("select");
        return n > 0;
    }
}

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

} // namespace

void SerialPort::open(const std::string &name) {
    if (is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is already open");
    // Non-blocking, or macOS holds the open of a tty.* device until carrier is detected.
    int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw os_error("open " + name, PortCall::open);
    handle_ = fd;
    name_ = name;
    buffer_.clear();
    buffer_pos_ = 0;
    try {
        // flock keeps out every other program, root included; TIOCEXCL also keeps out programs
        // that open the device without taking the lock.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw os_error("lock " + name, PortCall::open);
        termios tio{};
        if (tcgetattr(fd, &tio) != 0)
            throw os_error("read settings of " + name);
        if (ioctl(fd, TIOCEXCL) != 0)
            throw os_error("claim " + name, PortCall::open);
        // DTR and RTS are left to the system, which raises both as the port opens, before our
        // first byte, and drops them as it closes (HUPCL stays set): a sensor whose firmware
        // sends nothing until DTR is raised answers the first probe, as on Windows
        // (comm_settings.h). The USB suite's CDC ACM modem checks it (tests/usb_vm).
        cfmakeraw(&tio);
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (speed_ != 0)
            put_speed(tio, speed_);
        if (tcsetattr(fd, TCSANOW, &tio) != 0)
            throw os_error("configure " + name);
        // After the speed is set: a byte that came at the old speed is garbage at the new one.
        if (tcflush(fd, TCIFLUSH) != 0)
            throw os_error("drop stale input of " + name);
    } catch (const SerialError &) {
        ::close(fd);
        handle_ = kNoHandle;
        throw;
    }
}

void SerialPort::set_speed(unsigned bits_per_second) {
    speed_constant(bits_per_second); // a speed the system has no constant for is refused here
    speed_ = bits_per_second;
    if (!is_open())
        return;
    int fd = descriptor(handle_);
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        throw os_error("read settings");
    put_speed(tio, bits_per_second);
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        throw os_error("set speed");
    // A byte that came while the speed changed may be garbled into anything, the probe's answer
    // included.
    if (tcflush(fd, TCIFLUSH) != 0)
        throw os_error("drop input after the change of speed");
}

void SerialPort::set_write_timeout(std::chrono::milliseconds timeout) { write_timeout_ = timeout; }

void SerialPort::set_read_timeout(std::chrono::milliseconds timeout) { read_timeout_ = timeout; }

void SerialPort::write(const Bytes &bytes) {
    if (!is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is not open");
    int fd = descriptor(handle_);
    auto deadline = Clock::now() + write_time_limit(write_timeout_, bytes.size(), speed_);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            throw os_error("write");
        if (!wait_for(fd, Direction::out, deadline)) {
            // What the driver still holds would otherwise go out after we gave up on it.
            tcflush(fd, TCOFLUSH);
            throw SerialError(SerialError::Kind::link, 0, "write time-out");
        }
    }
}

void SerialPort::drop_system_input() {
    if (tcflush(descriptor(handle_), TCIFLUSH) != 0)
        throw os_error("drop the input waiting");
}

bool SerialPort::fill_buffer(Clock::time_point deadline) {
    int fd = descriptor(handle_);
    char chunk[kReadChunk];
    for (;;) {
        if (!wait_for(fd, Direction::in, deadline))
            return false;
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.assign(chunk, static_cast<std::size_t>(n));
            buffer_pos_ = 0;
            return true;
        }
        if (n == 0)
            throw SerialError(SerialError::Kind::link, 0, "device has gone away",
                              ErrorCause::device_gone);
        if (errno != EAGAIN && errno != EINTR)
            throw os_error("read");
    }
}

void SerialPort::close_handle(std::intptr_t handle) {
    int fd = descriptor(handle);
    // Leave the device claimable again for whoever opens it next.
    ioctl(fd, TIOCNXCL);
    // Output the device has not taken is dropped, and input nobody read along with it: the last
    // close of a tty otherwise waits for the output to drain. macOS holds the close while the
    // probe waits to go out to a port that never takes it; Linux holds it, for a CDC ACM device
    // that reads nothing, up to the port's closing wait, 30 s by default. Nor may a silent
    // candidate's probe reach its device after the pass has moved on. On a device that has gone
    // away the flush fails, and the close follows all the same.
    tcflush(fd, TCIOFLUSH);
    if (::close(fd) != 0)
        throw os_error("close");
}
