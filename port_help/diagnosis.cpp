#include "port_help/diagnosis.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// The sensor's port, under any of its names: it answered, now or to this program's link that
// holds it. Who holds it is the sensor's link, never a program to close.
bool sensor_port(const Diagnosis &diagnosis, const std::string &port) {
    const std::string device = device_name_of(port);
    return std::ranges::any_of(diagnosis.checks, [&](const PortCheck &check) {
        return check.outcome == PortOutcome::answered && device_name_of(check.port) == device;
    });
}

bool some_port_exists(const Diagnosis &diagnosis) {
    return std::ranges::any_of(diagnosis.checks, [](const PortCheck &check) {
        return check.outcome != PortOutcome::no_such_port;
    });
}

// Whether the finding belongs under the checks. "No serial device" is said from the list of
// ports shown, never beside a port that is there: the system's USB devices (none for a PC's own
// COM1, nor under Wine) do not count them all.
bool said_with(const Diagnosis &diagnosis, const Finding &finding) {
    switch (finding.kind) {
    case FindingKind::port_in_use:
        return !sensor_port(diagnosis, finding.port);
    case FindingKind::no_serial_device:
        return !some_port_exists(diagnosis);
    default:
        return true;
    }
}

// The adapters and the findings of the checks made.
void add_system_view(Diagnosis &diagnosis, const SystemView &view) {
    const std::vector<NamedAdapter> adapters = usb_serial_ports(view.dirs.sys);
    std::vector<std::string> candidates;
    for (const PortCheck &check : diagnosis.checks) {
        candidates.push_back(check.port);
        diagnosis.adapters.push_back(adapter_among(check.port, adapters));
    }
    for (Finding &finding : system_findings(candidates, view, adapters))
        if (said_with(diagnosis, finding))
            diagnosis.findings.push_back(finding);
}

} // namespace

namespace {

// The device's own name, without the directory: the system lists its ports in its own device
// directory, while a pass may look in another that links to them.
std::string device_file_name(const std::string &port) {
    return std::filesystem::path(device_name_of(port)).filename().string();
}

} // namespace

std::optional<AdapterIdentity> adapter_among(const std::string &port,
                                             const std::vector<NamedAdapter> &adapters) {
    const std::string device = device_file_name(port);
    for (const NamedAdapter &named : adapters)
        if (device_file_name(named.port) == device)
            return named.adapter;
    return std::nullopt;
}

Diagnosis diagnose(const SystemView &view, const std::string &own_port) {
    Diagnosis diagnosis;
    // Each device once, under the first of its names that a pass lists.
    std::set<std::string> devices;
    const std::string own_device = own_port.empty() ? std::string() : device_name_of(own_port);
    for (const std::string &port : candidate_ports(view.dirs.dev)) {
        const std::string device = device_name_of(port);
        if (!devices.insert(device).second)
            continue;
        if (device == own_device) {
            diagnosis.checks.push_back({port, PortOutcome::answered, 0, {}});
            diagnosis.held_here = port;
            continue;
        }
        if (std::optional<PortCheck> check = check_existing_port(port))
            diagnosis.checks.push_back(*check);
    }
    add_system_view(diagnosis, view);
    return diagnosis;
}

Diagnosis diagnose_port(const std::string &port, const SystemView &view) {
    Diagnosis diagnosis;
    diagnosis.checks.push_back(check_port(port));
    add_system_view(diagnosis, view);
    return diagnosis;
}
