// The serial link over the Win32 comm API, for Windows. The port is opened for this program alone
// and every read and write is bounded by the driver's own time-outs (COMMTIMEOUTS), so that no
// call can hang; a device that has gone away ends in an error instead of a loop of empty reads.
#include "device_link/comm_settings.h"
#include "device_link/serial_port.h"
#include "device_link/utf16_win32.h"
#include "device_link/windows_ports.h"
#include "device_link/write_timing.h"

#include <windows.h>

#include <algorithm>

static_assert(windows_error::invalid_function == ERROR_INVALID_FUNCTION);
static_assert(windows_error::file_not_found == ERROR_FILE_NOT_FOUND);
static_assert(windows_error::path_not_found == ERROR_PATH_NOT_FOUND);
static_assert(windows_error::access_denied == ERROR_ACCESS_DENIED);
static_assert(windows_error::not_ready == ERROR_NOT_READY);
static_assert(windows_error::bad_command == ERROR_BAD_COMMAND);
static_assert(windows_error::gen_failure == ERROR_GEN_FAILURE);
static_assert(windows_error::sharing_violation == ERROR_SHARING_VIOLATION);
static_assert(windows_error::dev_not_exist == ERROR_DEV_NOT_EXIST);
static_assert(windows_error::operation_aborted == ERROR_OPERATION_ABORTED);
static_assert(windows_error::device_not_connected == ERROR_DEVICE_NOT_CONNECTED);
static_assert(windows_error::device_removed == ERROR_DEVICE_REMOVED);
static_assert(comm_value::no_parity == NOPARITY);
static_assert(comm_value::one_stop_bit == ONESTOPBIT);
static_assert(comm_value::dtr_control_enable == DTR_CONTROL_ENABLE);
static_assert(comm_value::rts_control_enable == RTS_CONTROL_ENABLE);

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kReadChunk = 4096;

// The system's own text for the error, in the person's language, as UTF-8.
std::string system_message(DWORD code) {
    wchar_t text[512];
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, static_cast<DWORD>(std::size(text)), nullptr);
    std::string message = utf8_of(text, static_cast<int>(length));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

std::string os_message(const std::string &what, DWORD code) {
    std::string message = what + ": error " + std::to_string(code);
    std::string text = system_message(code);
    if (!text.empty())
        message += " " + text;
    return message;
}

SerialError os_error(const std::string &what, PortCall call = PortCall::io) {
    DWORD code = GetLastError();
    return SerialError(SerialError::Kind::os, static_cast<int>(code), os_message(what, code),
                       windows_error_cause(call, code));
}

// The state of an open port that cannot be read is a device that has gone, whatever number the
// system gives for it (device_hung_up() says the same).
SerialError state_lost_error() {
    DWORD code = GetLastError();
    return SerialError(SerialError::Kind::os, static_cast<int>(code),
                       os_message("device has gone away", code), ErrorCause::device_gone);
}

HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD milliseconds(std::chrono::milliseconds timeout) {
    return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
}

// Reads return as soon as one byte or more is there, else after the read time-out with nothing
// (a time-out of 0 returns at once). A write may take the write time-out plus each byte's time
// on the wire, since WriteFile ends only once the driver has taken every byte; it ends short
// after that. Total time-outs of 0 would mean "wait for ever", hence the write time-out's floor.
COMMTIMEOUTS link_timeouts(std::chrono::milliseconds read, std::chrono::milliseconds write,
                           unsigned speed) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (read.count() > 0) {
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = milliseconds(read);
    }
    timeouts.WriteTotalTimeoutConstant = std::max<DWORD>(milliseconds(write), 1);
    timeouts.WriteTotalTimeoutMultiplier = milliseconds(write_time_per_byte(speed));
    return timeouts;
}

} // namespace

void SerialPort::open(const std::string &name) {
    if (is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is already open");
    // Share mode 0: the port is this program's alone while it is open.
    HANDLE port = CreateFileW(utf16_of(windows_device_path(name)).c_str(),
                              GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        throw os_error("open " + name, PortCall::open);
    handle_ = reinterpret_cast<std::intptr_t>(port);
    name_ = name;
    buffer_.clear();
    buffer_pos_ = 0;
    try {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!GetCommState(port, &dcb))
            throw os_error("read settings of " + name);
        put_line_settings(dcb);
        if (speed_ != 0)
            dcb.BaudRate = speed_;
        if (!SetCommState(port, &dcb))
            throw os_error("configure " + name);
        COMMTIMEOUTS timeouts = link_timeouts(read_timeout_, write_timeout_, speed_);
        if (!SetCommTimeouts(port, &timeouts))
            throw os_error("set time-outs of " + name);
        // After the speed is set: a byte that came at the old speed is garbage at the new one.
        if (!PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR))
            throw os_error("drop stale input of " + name);
    } catch (const SerialError &) {
        CloseHandle(port);
        handle_ = kNoHandle;
        throw;
    }
}

void SerialPort::set_speed(unsigned bits_per_second) {
    speed_ = bits_per_second;
    if (!is_open())
        return;
    HANDLE port = native(handle_);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        throw os_error("read settings");
    dcb.BaudRate = bits_per_second;
    if (!SetCommState(port, &dcb))
        throw os_error("set speed");
    // Each byte's time on the wire has changed with the speed.
    COMMTIMEOUTS timeouts = link_timeouts(read_timeout_, write_timeout_, speed_);
    if (!SetCommTimeouts(port, &timeouts))
        throw os_error("set write time-out");
    // A byte that came while the speed changed may be garbled into anything, the probe's answer
    // included.
    if (!PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR))
        throw os_error("drop input after the change of speed");
}

void SerialPort::set_write_timeout(std::chrono::milliseconds timeout) {
    write_timeout_ = timeout;
    COMMTIMEOUTS timeouts = link_timeouts(read_timeout_, write_timeout_, speed_);
    if (is_open() && !SetCommTimeouts(native(handle_), &timeouts))
        throw os_error("set write time-out");
}

void SerialPort::set_read_timeout(std::chrono::milliseconds timeout) {
    read_timeout_ = timeout;
    COMMTIMEOUTS timeouts = link_timeouts(read_timeout_, write_timeout_, speed_);
    if (is_open() && !SetCommTimeouts(native(handle_), &timeouts))
        throw os_error("set read time-out");
}

void SerialPort::write(const Bytes &bytes) {
    if (!is_open())
        throw SerialError(SerialError::Kind::link, 0, "port is not open");
    DWORD sent = 0;
    BOOL done =
        WriteFile(native(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr);
    if (done && sent == bytes.size())
        return;
    SerialError error =
        done ? SerialError(SerialError::Kind::link, 0, "write time-out") : os_error("write");
    // What the driver still holds would otherwise go out after we gave up on it.
    PurgeComm(native(handle_), PURGE_TXABORT | PURGE_TXCLEAR);
    throw error;
}

void SerialPort::drop_system_input() {
    if (!PurgeComm(native(handle_), PURGE_RXCLEAR))
        throw os_error("drop the input waiting");
}

bool SerialPort::fill_buffer(Clock::time_point deadline) {
    HANDLE port = native(handle_);
    char chunk[kReadChunk];
    for (;;) {
        // One byte first, which comes back as soon as it is there (Wine, unlike Windows, waits
        // for the whole of a longer request), then at once whatever else is already waiting.
        DWORD got = 0;
        if (!ReadFile(port, chunk, 1, &got, nullptr))
            throw os_error("read");
        DWORD errors = 0;
        COMSTAT status{};
        bool known = ClearCommError(port, &errors, &status);
        if (got == 0) {
            // A device that has gone away may go on giving empty reads at each time-out; the
            // state of the port, which cannot be read then, is what tells that it has gone.
            if (!known)
                throw state_lost_error();
            if (Clock::now() >= deadline)
                return false;
            continue;
        }
        // A port whose state cannot be read gives the byte it gave; the next read reports it.
        DWORD more = 0;
        if (known && status.cbInQue > 0 &&
            !ReadFile(port, chunk + 1, std::min<DWORD>(status.cbInQue, kReadChunk - 1), &more,
                      nullptr))
            throw os_error("read");
        buffer_.assign(chunk, 1 + more);
        buffer_pos_ = 0;
        return true;
    }
}

void SerialPort::close_handle(std::intptr_t handle) {
    if (!CloseHandle(native(handle)))
        throw os_error("close");
}
