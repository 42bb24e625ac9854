// The sensor's protocol: every byte the host and the sensor exchange, named once, and the probe
// that tells the sensor's port from any other. The list of networks (network_list.h) and the
// configuration frame (config_frame.h) are built on these names; the sensor simulator plays the
// sensor with them.
#pragma once

#include <cstdint>
#include <optional>

class SerialPort;

constexpr char kSoh = 0x01;   // starts the configuration frame
constexpr char kStx = 0x02;   // starts the list of networks
constexpr char kEtx = 0x03;   // ends the list of networks, and the frame's last field, the period
constexpr char kEot = 0x04;   // ends the frame's network name and its password
constexpr char kAck = 0x06;   // from the host, asks for the list; from the sensor, it joined
constexpr char kProbe = 0x08; // BS: is the sensor on this port?
constexpr char kFound = 0x09; // HT: the sensor's answer to the probe
constexpr char kLf = 0x0A;    // ends each name of the list
constexpr char kNak = 0x15;   // from the sensor, it could not join the network

// Writes the probe on `port`, open with the link's settings (line_settings.h), and returns the
// first byte that comes back within the read time-out, kFound from the sensor; nothing when none
// came. Whatever follows that byte stays in the link for the next exchange. Throws SerialError
// when the port fails.
std::optional<std::uint8_t> probe_answer(SerialPort &port);
