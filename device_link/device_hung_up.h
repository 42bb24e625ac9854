// Whether the device behind an open port has gone away (an adapter pulled out, the sensor
// unplugged), asked of the system without a byte written or read, so that a window at rest can
// notice it.
#pragma once

#include "device_link/serial_port.h"

// True when the system says that the device of the open `port` has gone; false while it is there,
// however silent, and for a port that is not open.
bool device_hung_up(const SerialPort &port);
