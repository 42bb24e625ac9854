// Which serial ports a discovery pass tries, and in which order: the one question about ports
// that each system answers in a file of its own (port_candidates_posix.cpp for macOS and Linux,
// port_candidates_win32.cpp for Windows), so that discovery and the ports check need not know
// which system they run on.
#pragma once

#include "device_link/system_dirs.h"

#include <filesystem>
#include <string>
#include <vector>

// macOS and Linux: the entries of `device_dir` whose names begin with "tty." or "cu.", in listing
// order; throws std::filesystem::filesystem_error when the directory cannot be listed. Windows:
// COM1 to COM256 without the Bluetooth ports the system lists, then the listed ports past COM256
// (windows_ports.h); `device_dir` plays no part there.
std::vector<std::string> candidate_ports(const std::string &device_dir = kDeviceDir);

// The name that stands for the device behind `port`, the same for every name of one device, so
// that discovery, join --all's skip list and the diagnosis each take a device once. macOS and
// Linux: macOS's dial-in and callout names of one device, tty.X and cu.X, taken for tty.X, and
// its symbolic links followed (tty.x -> ttyUSB0). Windows: the COM name as the system tells
// ports apart (windows_port_name()), COM7 for COM7, com7 and \\.\COM7 alike.
std::string device_name_of(const std::string &port);

// `path` with every symbolic link at its end followed, as the system would to open it, also when
// the last target is not there; relative targets are taken from the link's directory.
std::filesystem::path follow_links(const std::filesystem::path &path);
