#include "device_link/windows_ports.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr int kEveryPcPorts = 256; // COM1 to COM256, tried whatever the list says
const std::string kBluetoothDevice = "\\device\\bthmodem";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The number of a name "COMn" (any case, as the kernel's names are), else nothing.
std::optional<int> com_number(const std::string &name) {
    if (name.size() < 4 || name.size() > 9 || lower(name.substr(0, 3)) != "com")
        return std::nullopt;
    int number = 0;
    for (char c : name.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number > 0 ? std::optional(number) : std::nullopt;
}

bool is_bluetooth(const ListedPort &port) {
    return lower(port.device).starts_with(kBluetoothDevice);
}

std::string com_name(int number) { return "COM" + std::to_string(number); }

// \\.\ or \\?\: the name is a path of the device namespace already.
bool has_device_prefix(const std::string &name) {
    return name.starts_with("\\\\.\\") || name.starts_with("\\\\?\\");
}

} // namespace

std::string windows_device_path(const std::string &name) {
    if (has_device_prefix(name))
        return name;
    return "\\\\.\\" + name;
}

std::string windows_port_name(const std::string &name) {
    std::string bare = has_device_prefix(name) ? name.substr(4) : name;
    std::ranges::transform(bare, bare.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
    });
    return bare;
}

std::vector<std::string> windows_candidates(const std::optional<std::vector<ListedPort>> &listed) {
    std::set<int> bluetooth;
    std::set<int> past_every_pc;
    for (const ListedPort &port : listed.value_or(std::vector<ListedPort>{})) {
        auto number = com_number(port.port);
        if (!number)
            continue;
        if (is_bluetooth(port))
            bluetooth.insert(*number);
        else if (*number > kEveryPcPorts)
            past_every_pc.insert(*number);
    }
    std::vector<std::string> candidates;
    for (int n = 1; n <= kEveryPcPorts; ++n) {
        if (!bluetooth.contains(n))
            candidates.push_back(com_name(n));
    }
    for (int n : past_every_pc)
        candidates.push_back(com_name(n));
    return candidates;
}
