// The serial link over POSIX termios, for macOS and Linux. The descriptor is non-blocking and
// every wait is a poll() with the link's own time-out, so that no call can hang and a device that
// has gone away ends in an error instead of a busy loop.
#include "device_link/serial_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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
        throw SerialError(SerialError::Kind::interface, 0, "unsupported speed");
    }
}

// Waits until `events` can be done on `fd` or `deadline` has passed; false on the time-out.
// A hang-up or a descriptor error is the device going away, which is an error.
bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        if (left.count() < 0)
            left = std::chrono::nanoseconds{0};
        timespec ts{static_cast<time_t>(left.count() / 1'000'000'000),
                    static_cast<long>(left.count() % 1'000'000'000)};
        pollfd pfd{fd, events, 0};
        int n = ppoll(&pfd, 1, &ts, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SerialError::from_errno("poll");
        if (n == 0)
            return false;
        if (pfd.revents & events)
            return true;
        if (pfd.revents & POLLNVAL)
            throw SerialError(SerialError::Kind::interface, 0, "port is not open");
        throw SerialError(SerialError::Kind::interface, 0, "device has gone away");
    }
}

} // namespace

SerialError::SerialError(Kind kind, int code, const std::string &what)
    : std::runtime_error(what), kind_(kind), code_(code) {}

SerialError SerialError::from_errno(const std::string &what) {
    int code = errno;
    return SerialError(Kind::os, code, what + ": " + std::strerror(code));
}

SerialPort::~SerialPort() {
    if (!is_open())
        return;
    try {
        close();
    } catch (const SerialError &) {
        // Nothing left to do with a port that will not close while we are going away.
    }
}

void SerialPort::open(const std::string &name) {
    if (is_open())
        throw SerialError(SerialError::Kind::interface, 0, "port is already open");
    int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw SerialError::from_errno("open " + name);
    fd_ = fd;
    buffer_.clear();
    buffer_pos_ = 0;
    try {
        // flock keeps out every other program, root included; TIOCEXCL also keeps out programs
        // that open the device without taking the lock.
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
            throw SerialError::from_errno("lock " + name);
        termios tio{};
        if (tcgetattr(fd_, &tio) != 0)
            throw SerialError::from_errno("read settings of " + name);
        if (ioctl(fd_, TIOCEXCL) != 0)
            throw SerialError::from_errno("claim " + name);
        cfmakeraw(&tio);
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (tcsetattr(fd_, TCSANOW, &tio) != 0)
            throw SerialError::from_errno("configure " + name);
        if (tcflush(fd_, TCIFLUSH) != 0)
            throw SerialError::from_errno("drop stale input of " + name);
    } catch (const SerialError &) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
}

void SerialPort::set_speed(unsigned bits_per_second) {
    speed_t speed = speed_constant(bits_per_second);
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0)
        throw SerialError::from_errno("read settings");
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0)
        throw SerialError::from_errno("set speed");
    if (tcsetattr(fd_, TCSANOW, &tio) != 0)
        throw SerialError::from_errno("set speed");
}

void SerialPort::set_write_timeout(std::chrono::milliseconds timeout) { write_timeout_ = timeout; }

void SerialPort::set_read_timeout(std::chrono::milliseconds timeout) { read_timeout_ = timeout; }

void SerialPort::write(const Bytes &bytes) {
    if (!is_open())
        throw SerialError(SerialError::Kind::interface, 0, "port is not open");
    auto deadline = Clock::now() + write_timeout_;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            throw SerialError::from_errno("write");
        if (!wait_for(fd_, POLLOUT, deadline)) {
            // What the driver still holds would otherwise go out after we gave up on it.
            tcflush(fd_, TCOFLUSH);
            throw SerialError(SerialError::Kind::interface, 0, "write time-out");
        }
    }
}

bool SerialPort::fill_buffer(Clock::time_point deadline) {
    char chunk[kReadChunk];
    for (;;) {
        if (!wait_for(fd_, POLLIN, deadline))
            return false;
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.assign(chunk, static_cast<std::size_t>(n));
            buffer_pos_ = 0;
            return true;
        }
        if (n == 0)
            throw SerialError(SerialError::Kind::interface, 0, "device has gone away");
        if (errno != EAGAIN && errno != EINTR)
            throw SerialError::from_errno("read");
    }
}

std::optional<std::uint8_t> SerialPort::read_byte() {
    if (!is_open())
        throw SerialError(SerialError::Kind::interface, 0, "port is not open");
    if (buffer_pos_ == buffer_.size() && !fill_buffer(Clock::now() + read_timeout_))
        return std::nullopt;
    return static_cast<std::uint8_t>(buffer_[buffer_pos_++]);
}

Bytes SerialPort::read_until(std::uint8_t end, std::size_t max_size, Clock::time_point deadline) {
    Bytes got;
    while (got.size() < max_size && Clock::now() < deadline) {
        auto byte = read_byte();
        if (!byte)
            break;
        got.push_back(static_cast<char>(*byte));
        if (*byte == end)
            break;
    }
    return got;
}

void SerialPort::close() {
    if (!is_open())
        return;
    int fd = fd_;
    fd_ = -1;
    buffer_.clear();
    buffer_pos_ = 0;
    // Leave the device claimable again for whoever opens it next.
    ioctl(fd, TIOCNXCL);
    if (::close(fd) != 0)
        throw SerialError::from_errno("close");
}
