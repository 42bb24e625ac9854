// The line settings and time-outs every exchange with the sensor is made on.
#pragma once

#include "device_link/serial_port.h"

#include <chrono>

constexpr unsigned kLinkSpeed = 115200;
constexpr std::chrono::milliseconds kWriteTimeout{10};
constexpr std::chrono::milliseconds kReadTimeout{100};

// Gives the open `port` the link's speed and time-outs.
void use_link_settings(SerialPort &port);
