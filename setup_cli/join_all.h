// join --all: every sensor that answers the probe is set up at once, each on its own link and
// its own thread, so that a table of sensors takes about as long as one; with --watch, each
// sensor is set up as it is plugged in, until none has come for a while.
#pragma once

#include "device_link/bytes.h"
#include "setup_cli/command_line.h"

// Sends `frame` to each sensor found and prints a line for each as its answer comes, then how
// many joined. Ctrl+C stops the looking; the answers due are still awaited unless it is pressed
// again. Returns kDone when every sensor found joined, kRefused otherwise; throws
// RunError(kNoSensor) when none was found, or none before Ctrl+C.
int join_all(const Request &request, const Bytes &frame);
