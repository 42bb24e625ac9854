// A byte string exactly as it travels between the host and the sensor: a network name, a
// password, a frame. Its own header, so that what only draws or checks such bytes needs nothing of
// the serial port.
#pragma once

#include <string>

using Bytes = std::string;

// "01 48 6F", upper case, a space between bytes: how messages and details show bytes.
inline std::string hex_bytes(const Bytes &bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}
