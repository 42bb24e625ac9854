// The serial link to the sensor: open a port by name, make it an 8-bit transparent line with
// synchronous time-outs, and move bytes. Every failure throws SerialError, so that a caller can
// treat a port that misbehaves as one without the sensor.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A byte string exactly as it travels on the link.
using Bytes = std::string;

class SerialError : public std::runtime_error {
  public:
    enum class Kind { os, interface };

    SerialError(Kind kind, int code, const std::string &what)
        : std::runtime_error(what), kind_(kind), code_(code) {}

    Kind kind() const { return kind_; }
    // For Kind::os the system's own error number (errno; GetLastError() on Windows), else 0.
    int code() const { return code_; }
    // The system refused this program the port: it lacks the right to open it, or another
    // program holds it.
    bool access_denied() const;

  private:
    Kind kind_;
    int code_;
};

class SerialPort {
  public:
    SerialPort() = default;
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;
    ~SerialPort();

    // Returns at once whether or not a device is ready; takes the port for this program alone and
    // drops any input that was waiting, so that a stale byte is never taken for an answer.
    void open(const std::string &name);
    void set_speed(unsigned bits_per_second);
    void set_write_timeout(std::chrono::milliseconds timeout);
    void set_read_timeout(std::chrono::milliseconds timeout);

    // Throws when the bytes have not all gone out within the write time-out; whatever was still
    // waiting to go out is then discarded, never sent later.
    void write(const Bytes &bytes);
    // One byte, or nothing once the read time-out has passed.
    std::optional<std::uint8_t> read_byte();
    // Bytes up to and including `end`. Ends early, with what has arrived, when the next byte does
    // not come within the read time-out, once `max_size` bytes have been read or once `deadline`
    // has passed.
    Bytes read_until(std::uint8_t end, std::size_t max_size,
                     std::chrono::steady_clock::time_point deadline =
                         std::chrono::steady_clock::time_point::max());

    bool is_open() const { return handle_ != kNoHandle; }
    // Closes once: a close that fails is reported and not tried again.
    void close();

  private:
    bool fill_buffer(std::chrono::steady_clock::time_point deadline);

    // The system's handle to the open port: a file descriptor on POSIX, a HANDLE on Windows. -1
    // is "none" on both, since Windows' INVALID_HANDLE_VALUE is -1 as well.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::chrono::milliseconds write_timeout_{0};
    std::chrono::milliseconds read_timeout_{0};
    // Bytes already taken from the operating system but not yet handed to the caller.
    std::string buffer_;
    std::size_t buffer_pos_ = 0;
};
