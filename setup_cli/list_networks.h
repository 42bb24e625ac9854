// The list command: the networks the sensor sees, one drawn name per line, or as JSON for
// scripts with each name's exact bytes beside its drawing.
#pragma once

#include "setup_cli/command_line.h"

// Finds the sensor and asks it; returns the exit status, throws RunError or SerialError.
int list_networks(const Request &request);
