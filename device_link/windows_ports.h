// The COM ports a discovery pass tries on Windows, and the path that opens each: COM1 to COM256,
// less the Bluetooth ports that the system's list of serial ports names (opening one tries to
// reach a paired phone and holds the pass for seconds), then the listed ports past COM256, where
// Windows puts the adapters it has seen after the first 256. Pure functions, so that they build
// and are tested on every system; port_candidates_win32.cpp reads the system's list.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One value of the system's list of serial ports (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM): the
// device's name in the kernel, such as \Device\Serial0 or \Device\BthModem2, and its COM name.
struct ListedPort {
    std::string device;
    std::string port;

    bool operator==(const ListedPort &) const = default;
};

// The path CreateFile opens for a port's name: the device namespace prefix \\.\ added, since
// a bare COM10 and up names no device, unless the name has a prefix (\\.\ or \\?\) already.
std::string windows_device_path(const std::string &name);

// The name a port's name stands for, as Windows tells ports apart: the prefix dropped and the
// letters in capitals, COM7 for COM7, com7, \\.\COM7 and \\?\COM7 alike.
std::string windows_port_name(const std::string &name);

// COM1 to COM256 in number order without the listed Bluetooth ports, then the listed ports past
// COM256 in number order, each once. Without a list, COM1 to COM256.
std::vector<std::string> windows_candidates(const std::optional<std::vector<ListedPort>> &listed);
