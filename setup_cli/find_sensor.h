// Finding the sensor for one run of quenlor-setup: a discovery pass over the serial ports, or a
// probe of the one port named, again every half second until the sensor answers or the time given
// has passed.
#pragma once

#include "setup_cli/command_line.h"

// Returns with the device link `s` open on the sensor; throws RunError(kNoSensor) otherwise.
void find_sensor(const Request &request);
