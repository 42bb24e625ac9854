// What a failure of the system's serial calls means for the person at the computer: the device
// went away (an adapter pulled out), another program holds the port, this user may not open it,
// it is no serial port at all, or there is no such port. Each system's error numbers are read by its one switch
// (posix_error_cause.cpp, windows_error_cause.cpp); both are pure functions, so that both tables
// build and are tested on every system. SerialError carries the cause from where the error arose.
#pragma once

#include <cstdint>

// no_such_port: the name leads to no device. Windows' COM1 to COM256 are all tried although a
// PC has a few of them, and a name left behind by a device that has gone leads nowhere: such a
// port is no port at all, never a refusal to count or to explain.
enum class ErrorCause { other, device_gone, in_use, permission_denied, not_serial, no_such_port };

// Which call failed: only an open can be refused; once the port is open, the same error numbers
// come from a device that has gone away.
enum class PortCall { open, io };

// Windows' error numbers (winerror.h) that tell the causes apart; serial_port_win32.cpp checks
// them against the system's headers.
namespace windows_error {
constexpr std::uint32_t invalid_function = 1;
constexpr std::uint32_t file_not_found = 2;
constexpr std::uint32_t path_not_found = 3;
constexpr std::uint32_t access_denied = 5;
constexpr std::uint32_t not_ready = 21;
constexpr std::uint32_t bad_command = 22;
constexpr std::uint32_t gen_failure = 31;
constexpr std::uint32_t sharing_violation = 32;
constexpr std::uint32_t dev_not_exist = 55;
constexpr std::uint32_t no_such_device = 433; // ERROR_NO_SUCH_DEVICE, which MinGW's headers lack
constexpr std::uint32_t operation_aborted = 995;
constexpr std::uint32_t device_not_connected = 1167;
constexpr std::uint32_t device_removed = 1617;
} // namespace windows_error

// `code` as GetLastError() gives it on Windows.
ErrorCause windows_error_cause(PortCall call, std::uint32_t code);
// `code` as errno gives it on macOS and Linux.
ErrorCause posix_error_cause(PortCall call, int code);
