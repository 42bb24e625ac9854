// macOS and Linux: the ports are entries of the device directory, under the names macOS gives
// serial devices; on Linux the package's udev rule gives USB serial adapters such names too.
#include "device_link/port_candidates.h"

#include <filesystem>

namespace {

bool is_candidate_name(const std::string &name) {
    return name.starts_with("tty.") || name.starts_with("cu.");
}

// More links than any device name is made of: the rest is a loop.
constexpr int kMostLinks = 40;

// macOS's callout name of a device, cu.X, as its dial-in name tty.X; any other name as it is.
std::filesystem::path dial_in_name(const std::filesystem::path &port) {
    const std::string name = port.filename().string();
    if (!name.starts_with("cu."))
        return port;
    return port.parent_path() / ("tty." + name.substr(3));
}

} // namespace

std::filesystem::path follow_links(const std::filesystem::path &path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    std::error_code error;
    for (int links = 0; links < kMostLinks && fs::is_symlink(current, error); ++links) {
        fs::path target = fs::read_symlink(current, error);
        if (error)
            break;
        current =
            (target.is_absolute() ? target : current.parent_path() / target).lexically_normal();
    }
    return current;
}

std::string device_name_of(const std::string &port) {
    return dial_in_name(follow_links(dial_in_name(port))).string();
}

std::vector<std::string> candidate_ports(const std::string &device_dir) {
    std::vector<std::string> ports;
    for (const auto &entry : std::filesystem::directory_iterator(device_dir)) {
        std::string name = entry.path().filename().string();
        if (is_candidate_name(name))
            ports.push_back(device_dir + "/" + name);
    }
    return ports;
}
