// What the serial link does the same way on every system, over the calls of its system's own file
// (serial_port_posix.cpp, serial_port_win32.cpp).
#include "device_link/serial_port.h"

using Clock = std::chrono::steady_clock;

SerialPort::~SerialPort() {
    if (!is_open())
        return;
    try {
        close();
    } catch (const SerialError &) {
        // Nothing left to do with a port that will not close while we are going away.
    }
}

void SerialPort::close() {
    if (!is_open())
        return;
    // Closed from here on, whatever the system answers: a close is never tried twice.
    const std::intptr_t handle = handle_;
    handle_ = kNoHandle;
    buffer_.clear();
    buffer_pos_ = 0;
    close_handle(handle);
}

std::optional<std::uint8_t> SerialPort::read_byte() {
    if (!is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is not open");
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
