// The link to the sensor: the line settings and time-outs every exchange with it is made on, and
// the program-wide port `s` that a discovery pass leaves open on the sensor.
#pragma once

#include "device_link/serial_port.h"

#include <chrono>

constexpr unsigned kLinkSpeed = 115200;
constexpr std::chrono::milliseconds kWriteTimeout{10};
constexpr std::chrono::milliseconds kReadTimeout{100};

// The device link: the port being probed during a pass, the sensor's port once one answered.
extern SerialPort s;

// Gives the open `port` the link's speed and time-outs.
void use_link_settings(SerialPort &port);
