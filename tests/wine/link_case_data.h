// What the Windows side (link_cases.exe, under Wine) and the Linux side that plays the sensor on
// pseudo-terminals (wine_link_suite) agree on: the port of the one-port cases, the byte that
// tells the sensor to go on, and the sensor's messages.
#pragma once

#include <cstddef>
#include <string>

namespace link_case {

// The port of every case with one sensor.
constexpr int kPort = 1;
constexpr const char *kPortName = "COM1";

// The Windows side sends this when the sensor may send what the case needs: input that comes
// before the port is open would be dropped by the open itself.
constexpr char kGo = 0x08;

// Sent on the sensor's port once discovery has found it, to show that the link stayed there.
constexpr char kStillHere = 0x06;

// The port that tells the sensor's side when a case is about to write on a busy line.
constexpr int kSignalPort = 2;
constexpr const char *kSignalPortName = "COM2";

// Filler that keeps the line busy, and the bytes of a write that times out on it.
constexpr char kFiller = 'x';
constexpr char kStuck = 'y';

// A sensor past COM256 and a port the system lists as a Bluetooth modem.
constexpr int kHighPort = 300;
constexpr int kBluetoothPort = 4;

// Noise before the list's start byte, then names with bytes that are not ASCII, an empty name
// and a name with a NUL, as a sensor may send them.
inline const std::string kListSent = std::string("\x15noise") + "\x02" + "Home\n" + "Caf\xE9\n" +
                                     "\n" + std::string("a\0b", 3) + "\n" + "\x03";

// Every byte value once, in order: the link must carry each unchanged both ways.
inline std::string all_byte_values() {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    return all;
}

inline const std::string kSsid = "Caf\xE9 5G";
inline const std::string kPassword = "p\xC3\xA4ss word";
inline const std::string kPeriod = "5 min";
// The frame as the sensor reads it: SOH, name, EOT, password, EOT, period, ETX.
inline const std::string kFrame = "\x01"
                                  "Caf\xE9 5G"
                                  "\x04"
                                  "p\xC3\xA4ss word"
                                  "\x04"
                                  "5 min"
                                  "\x03";

// A frame of 1,100 bytes: the longest name, and a long password such as the window accepts.
inline const std::string kLongSsid(32, 'n');
inline const std::string kLongPassword(1056, 'p');
inline const std::string kLongPeriod = "1440 min";

} // namespace link_case
