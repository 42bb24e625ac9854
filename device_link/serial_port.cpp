// What the serial link does the same way on every system, over the calls of its system's own file
// (serial_port_posix.cpp, serial_port_win32.cpp).
#include "device_link/serial_port.h"

#include <algorithm>

using Clock = std::chrono::steady_clock;

namespace {

WaitTurn wait_turn = nullptr;
Clock::time_point last_turn;

// The program's turn, when it has had none for kWaitTurn.
void give_turn_when_due() {
    if (!wait_turn || Clock::now() - last_turn < kWaitTurn)
        return;
    // Before the turn, so that a turn that takes long is not followed at once by another.
    last_turn = Clock::now();
    wait_turn();
}

} // namespace

WaitTurn set_wait_turn(WaitTurn turn) {
    const WaitTurn was = wait_turn;
    wait_turn = turn;
    last_turn = Clock::now();
    return was;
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
    if (buffer_pos_ == buffer_.size()) {
        // The wait is cut into turns' lengths, the program's turn given between them.
        const auto deadline = Clock::now() + read_timeout_;
        for (;;) {
            give_turn_when_due();
            if (!is_open())
                throw SerialError(SerialError::Kind::link, 0, "port is not open");
            const auto slice_end = wait_turn ? std::min(deadline, Clock::now() + kWaitTurn)
                                             : deadline;
            if (fill_buffer(slice_end))
                break;
            if (Clock::now() >= deadline)
                return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(buffer_[buffer_pos_++]);
}

void SerialPort::drop_input() {
    if (!is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is not open");
    buffer_.clear();
    buffer_pos_ = 0;
    drop_system_input();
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
