#include "device_link/port_check.h"

namespace {

constexpr char kProbe = 0x08;          // BS
constexpr std::uint8_t kAnswer = 0x09; // HT

PortOutcome outcome_of_refusal(const SerialError &error) {
    switch (open_failure_of(error)) {
    case OpenFailure::in_use:
        return PortOutcome::in_use;
    case OpenFailure::permission_denied:
        return PortOutcome::permission_denied;
    case OpenFailure::not_serial:
        return PortOutcome::not_serial;
    case OpenFailure::other:
        break;
    }
    return PortOutcome::not_opened;
}

PortCheck probe_open_port(SerialPort &link, const std::string &port) {
    link.set_speed(kLinkSpeed);
    link.set_write_timeout(kWriteTimeout);
    link.set_read_timeout(kReadTimeout);
    link.write(Bytes(1, kProbe));
    std::optional<std::uint8_t> byte = link.read_byte();
    if (!byte)
        return {port, PortOutcome::silent, 0, {}};
    if (*byte == kAnswer)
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

std::vector<PortCheck> check_ports(bool windows, const std::string &device_dir) {
    std::vector<PortCheck> checks;
    for (const std::string &port : candidate_ports(windows, device_dir))
        checks.push_back(check_port(port));
    return checks;
}
