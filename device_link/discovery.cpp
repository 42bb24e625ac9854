#include "device_link/discovery.h"

#include "device_link/line_settings.h"
#include "device_link/protocol.h"

namespace {

// True when the port answered the probe on `link`, which is then left open.
bool probe(SerialPort &link, const std::string &port) {
    link.open(port);
    use_link_settings(link);
    if (probe_answer(link) == kFound)
        return true;
    link.close();
    return false;
}

} // namespace

int probe_serial_port(const std::string &port) {
    try {
        return probe(s, port) ? 1 : 0;
    } catch (const SerialError &) {
        try {
            s.close();
        } catch (const SerialError &) {
            // Closing is tried once; the port is given up either way.
        }
        throw;
    }
}

int scan_serial_ports(const std::string &device_dir, const std::function<bool()> &stop) {
    std::set<std::string> tried;
    for (const auto &port : candidate_ports(device_dir)) {
        if (stop && stop())
            return 0;
        if (!tried.insert(device_name_of(port)).second)
            continue;
        try {
            if (probe_serial_port(port))
                return 1;
        } catch (const SerialError &) {
            // A candidate that fails counts as one without the sensor; the pass goes on.
        }
    }
    return 0;
}

std::vector<FoundSensor> find_all_sensors(const std::string &device_dir,
                                          const std::set<std::string> &skip,
                                          std::size_t *not_answered) {
    // The skipped devices, and those tried in this pass, by either of their names.
    std::set<std::string> tried;
    for (const std::string &port : skip)
        tried.insert(device_name_of(port));
    std::vector<FoundSensor> found;
    std::size_t silent = 0;
    for (const auto &port : candidate_ports(device_dir)) {
        if (!tried.insert(device_name_of(port)).second)
            continue;
        auto link = std::make_unique<SerialPort>();
        try {
            if (probe(*link, port)) {
                found.push_back({port, std::move(link)});
                continue;
            }
        } catch (const SerialError &e) {
            // A candidate that fails counts as one without a sensor, and a name that leads to no
            // device as none; its link closes as it goes.
            if (e.no_such_port())
                continue;
        }
        ++silent;
    }
    if (not_answered)
        *not_answered = silent;
    return found;
}
