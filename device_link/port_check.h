// Why the sensor is not found: every candidate port of a discovery pass probed once, in the
// pass's order, with what the probe got there. Unlike a pass it does not stop at the sensor and
// keeps nothing open, so that it can be run beside the program that will use the sensor.
#pragma once

#include "device_link/port_candidates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class PortOutcome {
    answered,          // the sensor's answer to the probe
    silent,            // nothing within the read time-out
    other_answer,      // a first byte that is not the sensor's answer
    in_use,            // another program holds the port
    permission_denied, // this user may not open it
    not_serial,        // it opened, but is no serial device
    not_opened,        // the system refused it for another reason
    failed,            // it opened, then a setting, the probe's write or the read failed
    no_such_port,      // the name leads to no device (most of Windows' COM1 to COM256)
};

struct PortCheck {
    std::string port;
    PortOutcome outcome = PortOutcome::silent;
    std::uint8_t byte = 0;   // for other_answer: the byte that came
    std::string system_text; // for the refusals and failures: what the system said
};

// Opens `port` with the link's settings, probes it as a pass does and closes it again, the
// sensor's port too. Never throws SerialError.
PortCheck check_port(const std::string &port);

// check_port() of a name that leads to a device; nothing for one that leads to none, which is no
// port to count or to explain.
std::optional<PortCheck> check_existing_port(const std::string &port);

// check_port() for each candidate of a pass, in the pass's order, less the names that lead to no
// device. Throws std::filesystem::filesystem_error when the directory cannot be listed.
std::vector<PortCheck> check_ports(const std::string &device_dir = kDeviceDir);
