// Finding the sensor for one run of quenlor-setup: a discovery pass over the serial ports, or a
// probe of the one port named, again every half second until the sensor answers or the time given
// has passed.
#pragma once

#include "setup_cli/command_line.h"
#include "setup_cli/exit_status.h"

#include <filesystem>
#include <string>
#include <vector>

// Returns with the device link `s` open on the sensor; throws RunError(kNoSensor) otherwise.
void find_sensor(const Request &request);

// After find_sensor() found the sensor among the ports, for a command that sets it up: every
// other port is probed once, and the sensors that answer there are named, with how to set them
// up. Says nothing when the port was named, or no other sensor answered.
void say_other_sensors(const Request &request);

// "COM7", "COM7 and COM8", "COM7, COM8 and COM9".
std::string listed(const std::vector<std::string> &items);

// The error for a device directory that could not be listed: a sentence naming the directory and
// what is wrong with it, rather than the library's own text; ends the run with kNoSensor.
RunError device_dir_error(const Request &request, const std::filesystem::filesystem_error &e);
