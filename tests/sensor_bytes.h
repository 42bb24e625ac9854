// The protocol's bytes as the sensor sees them, written here from the sensor's side rather than
// taken from the program's own names (device_link/protocol.h), so that a wrong byte there makes
// the tests fail instead of agreeing with it.
#pragma once

namespace sensor_bytes {

constexpr char kSoh = 0x01;   // the host's configuration frame starts
constexpr char kStx = 0x02;   // the sensor's list of networks starts
constexpr char kEtx = 0x03;   // the list ends; the frame's period ends
constexpr char kEot = 0x04;   // the frame's network name and password end
constexpr char kAck = 0x06;   // the host asks for the list; the sensor joined
constexpr char kProbe = 0x08; // the host asks whether the sensor is there (BS)
constexpr char kFound = 0x09; // the sensor answers the probe (HT)
constexpr char kLf = 0x0A;    // each name of the list ends
constexpr char kNak = 0x15;   // the sensor could not join

} // namespace sensor_bytes
