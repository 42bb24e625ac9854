// Finding the sensor: every candidate serial port (port_candidates.h) is opened in turn and
// probed; the first that answers stays open as the device link `s` for every later exchange.
#pragma once

#include "device_link/port_candidates.h"
#include "device_link/sensor_link.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// How long the front ends wait between two passes that found nothing, before the next: long
// enough that a search leaves the ports mostly alone, short enough that a sensor plugged in is
// found at once.
constexpr std::chrono::milliseconds kPassInterval{500};

// The steps a discovery pass takes with each candidate, on one port of any name: 1 when it
// answered the probe (`s` is then open on it), 0 when it did not. Throws SerialError when the port
// fails (it is then closed), so that a caller naming one port can say why.
int probe_serial_port(const std::string &port);

// One discovery pass: 1 when a candidate answered the probe (`s` is then open on it), 0 when
// none did. Of two names of one device (device_name_of()), only the first listed is tried. A
// candidate that fails in any way counts as one without the sensor. Once `stop` (when given)
// says so, the pass tries no further candidate and returns 0: the program is ending. Throws
// std::filesystem::filesystem_error when the device directory cannot be listed.
int scan_serial_ports(const std::string &device_dir = kDeviceDir,
                      const std::function<bool()> &stop = {});

// A sensor that answered a pass of find_all_sensors(): the candidate's name and the link left
// open on it with the link's settings.
struct FoundSensor {
    std::string port;
    std::unique_ptr<SerialPort> link;
};

// One discovery pass that keeps every candidate answering the probe, each on a link of its own,
// for setting up several sensors at once; the device link `s` is left alone. The candidates in
// `skip` are not opened, nor their devices' other names; of two names of one device, only the
// first listed is tried. A candidate that fails in any way counts as one without a sensor; how
// many of the candidates tried did not answer goes to `not_answered` when given; a name that
// leads to no device (most of Windows' COM1 to COM256) is none of them. Throws
// std::filesystem::filesystem_error when the device directory cannot be listed.
std::vector<FoundSensor> find_all_sensors(const std::string &device_dir = kDeviceDir,
                                          const std::set<std::string> &skip = {},
                                          std::size_t *not_answered = nullptr);
