// The serial link to the sensor: open a port by name, make it an 8-bit transparent line with
// synchronous time-outs, and move bytes. Every failure throws SerialError, so that a caller can
// treat a port that misbehaves as one without the sensor.
#pragma once

#include "device_link/bytes.h"
#include "device_link/error_cause.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A read that waits on the sensor holds the thread it runs on, and the program around it may have
// others to answer meanwhile: a window, its desktop. Once a turn is set, a read that waits gives
// it to the program at least every kWaitTurn (on Windows every read time-out, which a read of the
// system there does not end before), between two reads of the system, never inside one. The turn
// must not use the link.
constexpr std::chrono::milliseconds kWaitTurn{50};
using WaitTurn = void (*)();
// Sets the turn of every port (nullptr: none) and returns the one it replaces.
WaitTurn set_wait_turn(WaitTurn turn);

class SerialError : public std::runtime_error {
  public:
    // os: the system said no; link: the link's own rule (a time-out, a port not open).
    enum class Kind { os, link };

    SerialError(Kind kind, int code, const std::string &what, ErrorCause cause = ErrorCause::other)
        : std::runtime_error(what), kind_(kind), code_(code), cause_(cause) {}

    Kind kind() const { return kind_; }
    // For Kind::os the system's own error number (errno; GetLastError() on Windows), else 0.
    int code() const { return code_; }
    // What the error means, as the system's file of the link classified it where it arose.
    ErrorCause cause() const { return cause_; }
    // The system refused this program the port at its open: another program holds it, or this
    // user lacks the right to open it.
    bool access_denied() const {
        return cause_ == ErrorCause::in_use || cause_ == ErrorCause::permission_denied;
    }
    // The device went away while the port was open, such as an adapter pulled out.
    bool device_gone() const { return cause_ == ErrorCause::device_gone; }
    // The name leads to no device: no port at all, which a pass and a diagnosis never count.
    bool no_such_port() const { return cause_ == ErrorCause::no_such_port; }

  private:
    Kind kind_;
    int code_;
    ErrorCause cause_;
};

class SerialPort {
  public:
    SerialPort() = default;
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;
    ~SerialPort();

    // Returns at once whether or not a device is ready; takes the port for this program alone,
    // sets every line setting the link relies on (with the last speed set, if any), whatever
    // another program left, and drops any input that was waiting, so that a stale byte is never
    // taken for an answer. On Windows a name such as COM7 gets the device prefix \\.\; a name
    // that already has it is used as given.
    void open(const std::string &name);
    // Also drops the input that came before, which the change of speed may have garbled.
    void set_speed(unsigned bits_per_second);
    void set_write_timeout(std::chrono::milliseconds timeout);
    void set_read_timeout(std::chrono::milliseconds timeout);

    // Throws when the bytes have not all gone out within the write time-out plus their time on
    // the wire at the speed set (write_timing.h); whatever was still waiting to go out is then
    // discarded, never sent later.
    void write(const Bytes &bytes);
    // One byte, or nothing once the read time-out has passed.
    std::optional<std::uint8_t> read_byte();
    // Drops every byte that has come and not been read, the system's and the link's own: a byte
    // that came before a question was sent can never be its answer.
    void drop_input();
    // Bytes up to and including `end`. Ends early, with what has arrived, when the next byte does
    // not come within the read time-out, once `max_size` bytes have been read or once `deadline`
    // has passed.
    Bytes read_until(std::uint8_t end, std::size_t max_size,
                     std::chrono::steady_clock::time_point deadline =
                         std::chrono::steady_clock::time_point::max());

    bool is_open() const { return handle_ != kNoHandle; }
    // The name the port was opened by, as given to open(); empty while it is closed.
    std::string name() const { return is_open() ? name_ : std::string(); }
    // The system's handle: a file descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t native_handle() const { return handle_; }
    // Closes once: a close that fails is reported and not tried again.
    void close();

  private:
    bool fill_buffer(std::chrono::steady_clock::time_point deadline);
    // The system's part of drop_input().
    void drop_system_input();
    // The system's own close of a handle that close() has already let go of.
    static void close_handle(std::intptr_t handle);

    // The system's handle to the open port: a file descriptor on POSIX, a HANDLE on Windows. -1
    // is "none" on both, since Windows' INVALID_HANDLE_VALUE is -1 as well.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::string name_;
    unsigned speed_ = 0; // bit/s; 0 until set_speed(), the port's own speed is then kept
    std::chrono::milliseconds write_timeout_{0};
    std::chrono::milliseconds read_timeout_{0};
    // Bytes already taken from the operating system but not yet handed to the caller.
    std::string buffer_;
    std::size_t buffer_pos_ = 0;
};
