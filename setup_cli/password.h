// The Wi-Fi password for join. It never comes from the command line, where other users can read
// it: it is the first line of a file, else of standard input when that is not a terminal, else it
// is typed on the terminal without echo. It is never printed.
#pragma once

#include "device_link/bytes.h"

#include <QString>
#include <optional>

// The password's bytes, without the line end (LF or CR LF). Throws RunError(kUsage) when there is
// no line to read or the file cannot be read.
Bytes read_password(const std::optional<QString> &password_file, const Bytes &network);
