// Which serial ports a discovery pass tries, and in which order: the one question about ports
// that each system answers in a file of its own (port_candidates_posix.cpp for macOS and Linux,
// port_candidates_win32.cpp for Windows), so that discovery and the ports check need not know
// which system they run on.
#pragma once

#include "device_link/system_dirs.h"

#include <string>
#include <vector>

// macOS and Linux: the entries of `device_dir` whose names begin with "tty." or "cu.", in listing
// order; throws std::filesystem::filesystem_error when the directory cannot be listed. Windows:
// COM1 to COM256 without the Bluetooth ports the system lists, then the listed ports past COM256
// (windows_ports.h); `device_dir` plays no part there.
std::vector<std::string> candidate_ports(const std::string &device_dir = kDeviceDir);
