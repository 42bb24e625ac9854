// macOS and Linux: the ports are entries of the device directory, under the names macOS gives
// serial devices; on Linux the package's udev rule gives USB serial adapters such names too.
#include "device_link/port_candidates.h"

#include <filesystem>

namespace {

bool is_candidate_name(const std::string &name) {
    return name.starts_with("tty.") || name.starts_with("cu.");
}

} // namespace

std::vector<std::string> candidate_ports(const std::string &device_dir) {
    std::vector<std::string> ports;
    for (const auto &entry : std::filesystem::directory_iterator(device_dir)) {
        std::string name = entry.path().filename().string();
        if (is_candidate_name(name))
            ports.push_back(device_dir + "/" + name);
    }
    return ports;
}
