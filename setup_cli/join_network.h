// The join command: sends the network, its password and the update period to the sensor in one
// frame, then waits, within a time-out, for the sensor's answer.
#pragma once

#include "setup_cli/command_line.h"

// Uses the open device link; returns the exit status, throws RunError or SerialError.
int join_network(const Request &request, const Bytes &password);
