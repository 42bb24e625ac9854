#include "device_link/discovery.h"
#include "device_link/windows_ports.h"

#include <filesystem>

namespace {

constexpr char kProbe = 0x08;         // BS
constexpr std::uint8_t kFound = 0x09; // HT: the sensor is on this port

bool is_candidate_name(const std::string &name) {
    return name.starts_with("tty.") || name.starts_with("cu.");
}

// True when the port answered the probe; the port is then left open.
bool probe(const std::string &port) {
    s.open(port);
    s.set_speed(kLinkSpeed);
    s.set_write_timeout(kWriteTimeout);
    s.set_read_timeout(kReadTimeout);
    s.write(Bytes(1, kProbe));
    // Only the first byte counts; whatever follows it stays in the link for the next exchange.
    if (s.read_byte() == kFound)
        return true;
    s.close();
    return false;
}

} // namespace

SerialPort s;

std::vector<std::string> candidate_ports(bool windows, const std::string &device_dir) {
    if (windows)
        return windows_candidates(system_serial_ports());
    std::vector<std::string> ports;
    for (const auto &entry : std::filesystem::directory_iterator(device_dir)) {
        std::string name = entry.path().filename().string();
        if (is_candidate_name(name))
            ports.push_back(device_dir + "/" + name);
    }
    return ports;
}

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

int scan_serial_ports(bool windows, const std::string &device_dir) {
    for (const auto &port : candidate_ports(windows, device_dir)) {
        try {
            if (probe_serial_port(port))
                return 1;
        } catch (const SerialError &) {
            // A candidate that fails counts as one without the sensor; the pass goes on.
        }
    }
    return 0;
}
