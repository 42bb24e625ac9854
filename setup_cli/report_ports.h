// The ports command: when the sensor is not found, every port the search would try, tried once
// in the search's order, with what the probe got there and what to do about it; one line a port,
// or JSON for scripts.
#pragma once

#include "setup_cli/command_line.h"

// Probes and closes every port; returns kDone when the sensor answered on one of them, else
// kNoSensor. Throws RunError when the ports cannot be listed.
int report_ports(const Request &request);
