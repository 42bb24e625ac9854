// A byte string exactly as it travels between the host and the sensor: a network name, a
// password, a frame. Its own header, so that what only draws or checks such bytes needs nothing of
// the serial port.
#pragma once

#include <string>

using Bytes = std::string;
