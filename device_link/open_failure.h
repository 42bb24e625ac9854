// Why the system refused to open a port, in the terms a person can act on: another program holds
// it, this user lacks the right to it, or it is no serial device at all. Each system's error
// numbers are read in its own file (open_failure_posix.cpp, open_failure_win32.cpp).
#pragma once

#include "device_link/serial_port.h"

enum class OpenFailure { in_use, permission_denied, not_serial, other };

// Meant for the errors of SerialPort::open; any other error is `other`.
OpenFailure open_failure_of(const SerialError &error);
