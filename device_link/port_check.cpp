#include "device_link/port_check.h"

#include "device_link/line_settings.h"
#include "device_link/protocol.h"

namespace {

// Why the system refused the port, as the link classified its error.
PortOutcome outcome_of_refusal(const SerialError &error) {
    switch (error.cause()) {
    case ErrorCause::in_use:
        return PortOutcome::in_use;
    case ErrorCause::permission_denied:
        return PortOutcome::permission_denied;
    case ErrorCause::not_serial:
        return PortOutcome::not_serial;
    case ErrorCause::no_such_port:
        return PortOutcome::no_such_port;
    case ErrorCause::device_gone:
    case ErrorCause::other:
        break;
    }
    return PortOutcome::not_opened;
}

PortCheck probe_open_port(SerialPort &link, const std::string &port) {
    use_link_settings(link);
    std::optional<std::uint8_t> byte = probe_answer(link);
    if (!byte)
        return {port, PortOutcome::silent, 0, {}};
    if (*byte == kFound)
        return {port, PortOutcome::answered, 0, {}};
    return {port, PortOutcome::other_answer, *byte, {}};
}

} // namespace

PortCheck check_port(const std::string &port) {
    // Its own link, not `s`: whatever happens, the port is closed when `link` goes.
    SerialPort link;
    try {
        link.open(port);
    } catch (const SerialError &e) {
        return {port, outcome_of_refusal(e), 0, e.what()};
    }
    try {
        return probe_open_port(link, port);
    } catch (const SerialError &e) {
        return {port, PortOutcome::failed, 0, e.what()};
    }
}

std::optional<PortCheck> check_existing_port(const std::string &port) {
    PortCheck check = check_port(port);
    if (check.outcome == PortOutcome::no_such_port)
        return std::nullopt;
    return check;
}

std::vector<PortCheck> check_ports(const std::string &device_dir) {
    std::vector<PortCheck> checks;
    for (const std::string &port : candidate_ports(device_dir))
        if (std::optional<PortCheck> check = check_existing_port(port))
            checks.push_back(*check);
    return checks;
}
