// Finding the sensor for one run of quenlor-setup: a discovery pass over the serial ports, or a
// probe of the one port named, again every half second until the sensor answers or the time given
// has passed.
#pragma once

#include "setup_cli/command_line.h"
#include "setup_cli/exit_status.h"

#include <filesystem>

// Returns with the device link `s` open on the sensor; throws RunError(kNoSensor) otherwise.
void find_sensor(const Request &request);

// The error for a device directory that could not be listed: a sentence naming the directory and
// what is wrong with it, rather than the library's own text; ends the run with kNoSensor.
RunError device_dir_error(const Request &request, const std::filesystem::filesystem_error &e);
