// The device link: the program-wide port `s` that a discovery pass leaves open on the sensor, on
// which every later exchange with it is made.
#pragma once

#include "device_link/serial_port.h"

// The port being probed during a pass, the sensor's port once one answered.
extern SerialPort s;
