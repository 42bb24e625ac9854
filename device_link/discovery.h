// Finding the sensor: every candidate serial port is opened in turn and probed; the first that
// answers stays open as the device link `s` for every later exchange.
#pragma once

#include "device_link/serial_port.h"

#include <chrono>
#include <string>
#include <vector>

#ifdef _WIN32
constexpr bool kHostIsWindows = true;
#else
constexpr bool kHostIsWindows = false;
#endif

constexpr unsigned kLinkSpeed = 115200;
constexpr std::chrono::milliseconds kWriteTimeout{10};
constexpr std::chrono::milliseconds kReadTimeout{100};

// The device link: the port being probed during a pass, the sensor's port once one answered.
extern SerialPort s;

// Windows: COM1 to COM256 without the Bluetooth ports the system lists, then the listed ports
// past COM256 (windows_ports.h). Elsewhere: the entries of `device_dir` whose names begin with
// "tty." or "cu.", in listing order. Throws std::filesystem::filesystem_error when the directory
// cannot be listed.
std::vector<std::string> candidate_ports(bool windows = kHostIsWindows,
                                         const std::string &device_dir = "/dev");

// The steps a discovery pass takes with each candidate, on one port of any name: 1 when it
// answered the probe (`s` is then open on it), 0 when it did not. Throws SerialError when the port
// fails (it is then closed), so that a caller naming one port can say why.
int probe_serial_port(const std::string &port);

// One discovery pass: 1 when a candidate answered the probe (`s` is then open on it), 0 when
// none did. A candidate that fails in any way counts as one without the sensor.
int scan_serial_ports(bool windows = kHostIsWindows, const std::string &device_dir = "/dev");
