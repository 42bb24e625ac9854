// The join command: reads the password, finds the sensor, sends it the network, its password and
// the update period in one frame, then waits, within a time-out, for the sensor's answer.
#pragma once

#include "setup_cli/command_line.h"

// Returns the exit status; throws RunError or SerialError.
int join_network(const Request &request);
