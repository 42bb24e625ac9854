#include "device_link/discovery.h"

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

std::string sensor_port;

int scan_serial_ports(const std::string &device_dir) {
    for (const auto &port : candidate_ports(device_dir)) {
        try {
            if (probe_serial_port(port)) {
                sensor_port = port;
                return 1;
            }
        } catch (const SerialError &) {
            // A candidate that fails counts as one without the sensor; the pass goes on.
        }
    }
    return 0;
}

std::vector<FoundSensor> find_all_sensors(const std::string &device_dir,
                                          const std::set<std::string> &skip) {
    std::vector<FoundSensor> found;
    for (const auto &port : candidate_ports(device_dir)) {
        if (skip.count(port))
            continue;
        auto link = std::make_unique<SerialPort>();
        try {
            if (probe(*link, port))
                found.push_back({port, std::move(link)});
        } catch (const SerialError &) {
            // A candidate that fails counts as one without a sensor; its link closes as it goes.
        }
    }
    return found;
}
