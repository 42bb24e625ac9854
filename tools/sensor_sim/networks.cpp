#include "sensor_sim/networks.h"

#include "device_link/protocol.h"
#include "sensor_sim/byte_escapes.h"

#include <fstream>
#include <stdexcept>

namespace {

void check_field(const std::string &field, const std::string &what, bool list_entry) {
    for (char c : field) {
        if (c == kEot || c == kEtx || (list_entry && c == kLf))
            throw std::invalid_argument(what + " holds a byte that ends a field on the line");
    }
}

} // namespace

Network parse_network(const std::string &entry) {
    std::size_t equals = unescaped_equals(entry);
    if (equals == std::string::npos)
        throw std::invalid_argument("\"" + entry + "\" is not NAME=PASSWORD");
    Network network{decode_escapes(entry.substr(0, equals)),
                    decode_escapes(entry.substr(equals + 1))};
    check_field(network.name, "network name", true);
    check_field(network.password, "password", false);
    return network;
}

std::vector<Network> read_network_file(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<Network> networks;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        try {
            networks.push_back(parse_network(line));
        } catch (const std::invalid_argument &e) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return networks;
}
