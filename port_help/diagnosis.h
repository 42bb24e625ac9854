// Why the sensor is not found, once for both front ends: each port that exists probed once, in
// a discovery pass's order, with the adapter behind it and what the system shows besides. The
// window's "Sensor not found" dialog and `quenlor-setup ports` only present it.
#pragma once

#include "device_link/port_check.h"
#include "port_help/adapter.h"
#include "port_help/system_findings.h"

#include <optional>
#include <string>
#include <vector>

struct Diagnosis {
    std::vector<PortCheck> checks;                        // the ports that exist, in pass order
    // The port among `checks` that this program's own link to the sensor holds, under the name
    // a pass lists, or empty. It is not probed again: its check is the answer that link got.
    std::string held_here;
    std::vector<std::optional<AdapterIdentity>> adapters; // one a check
    std::vector<Finding> findings;
};

// Every candidate of a pass in the view's device directory, each device once (device_name_of()),
// under the first of its names listed. The names that lead to no device are left out, never
// counted or explained; `own_port`, the port this program's link to the sensor holds, is
// Diagnosis::held_here and not opened. The system's adapters are listed once for the whole
// diagnosis. A program that holds the sensor's port (the check answered, now or to the link
// that holds it) is not named as its holder: it is this program, the sensor, or plays it. Throws
// std::filesystem::filesystem_error when the directory cannot be listed.
Diagnosis diagnose(const SystemView &view = {}, const std::string &own_port = {});

// The same for the one port a user named, which is kept even when it leads to no device.
Diagnosis diagnose_port(const std::string &port, const SystemView &view = {});

// The adapter behind `port` among `adapters` (usb_serial_ports()): the one whose port is the
// same device (device_name_of()), by its name in the device directory.
std::optional<AdapterIdentity> adapter_among(const std::string &port,
                                             const std::vector<NamedAdapter> &adapters);
