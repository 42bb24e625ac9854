#include "port_help/diagnosis.h"

#include "device_link/discovery.h"
#include "device_link/windows_ports.h"
#if !defined(_WIN32) && !defined(__APPLE__)
#include "port_help/sysfs_usb.h"
#endif

#include <algorithm>

namespace {

// The name that tells a port apart on this system.
std::string port_key(const std::string &port) {
#if defined(_WIN32)
    return windows_port_name(port);
#elif defined(__APPLE__)
    // The dial-in and the callout device of one port, /dev/tty.x and /dev/cu.x, are one.
    return device_name_of(port);
#else
    // The kernel's name of the tty: the last target of the port's links (tty.x -> ttyUSB0).
    return sysfs::follow_links(port).filename().string();
#endif
}

bool answered(const Diagnosis &diagnosis, const std::string &port) {
    return std::ranges::any_of(diagnosis.checks, [&](const PortCheck &check) {
        return check.port == port && check.outcome == PortOutcome::answered;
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
        return !answered(diagnosis, finding.port);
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

bool same_port(const std::string &a, const std::string &b) {
    return a == b || port_key(a) == port_key(b);
}

std::optional<AdapterIdentity> adapter_among(const std::string &port,
                                             const std::vector<NamedAdapter> &adapters) {
    const std::string key = port_key(port);
    for (const NamedAdapter &named : adapters)
        if (port_key(named.port) == key)
            return named.adapter;
    return std::nullopt;
}

Diagnosis diagnose(const SystemView &view, const std::string &own_port) {
    Diagnosis diagnosis;
    for (const std::string &port : candidate_ports(view.dirs.dev)) {
        if (!own_port.empty() && same_port(port, own_port)) {
            diagnosis.checks.push_back({port, PortOutcome::held_here, 0, {}});
            continue;
        }
        if (PortCheck check = check_port(port); check.outcome != PortOutcome::no_such_port)
            diagnosis.checks.push_back(check);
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
