#include "port_help/diagnosis.h"

#include <algorithm>
#include <set>

namespace {

bool answered(const Diagnosis &diagnosis, const std::string &port) {
    return std::ranges::any_of(diagnosis.checks, [&](const PortCheck &check) {
        return check.port == port && check.outcome == PortOutcome::answered;
    });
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
        if (finding.kind != FindingKind::port_in_use || !answered(diagnosis, finding.port))
            diagnosis.findings.push_back(finding);
}

} // namespace

std::optional<AdapterIdentity> adapter_among(const std::string &port,
                                             const std::vector<NamedAdapter> &adapters) {
    const std::string device = device_name_of(port);
    for (const NamedAdapter &named : adapters)
        if (device_name_of(named.port) == device)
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
            diagnosis.checks.push_back({port, PortOutcome::held_here, 0, {}});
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
