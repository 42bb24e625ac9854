#include "device_link/discovery.h"

#include "device_link/protocol.h"

namespace {

// True when the port answered the probe; the port is then left open.
bool probe(const std::string &port) {
    s.open(port);
    use_link_settings(s);
    if (probe_answer(s) == kFound)
        return true;
    s.close();
    return false;
}

} // namespace

int probe_serial_port(const std::string &port) {
    try {
        return probe(port) ? 1 : 0;
    } catch (const SerialError &) {
        try {
            s.close();
        } catch (const SerialError &) {
            // Closing is tried once; the port is given up either way.
        }
        throw;
    }
}

int scan_serial_ports(const std::string &device_dir) {
    for (const auto &port : candidate_ports(device_dir)) {
        try {
            if (probe_serial_port(port))
                return 1;
        } catch (const SerialError &) {
            // A candidate that fails counts as one without the sensor; the pass goes on.
        }
    }
    return 0;
}
