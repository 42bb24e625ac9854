// The Wi-Fi networks the simulated sensor "sees": each name is listed on a scan, and joining it
// succeeds only with its password. An entry reads NAME=PASSWORD, both with the escapes of
// byte_escapes.h; a file holds one entry a line, with blank lines and '#' comments skipped.
#pragma once

#include <string>
#include <vector>

struct Network {
    std::string name;     // the exact bytes the sensor lists and expects back
    std::string password; // the exact bytes a configuration frame must carry
};

// Throws std::invalid_argument when the entry has no '=', a bad escape, or a byte the line
// cannot carry (a name with LF, ETX or EOT would end the list entry or a frame field early).
Network parse_network(const std::string &entry);

// Throws std::runtime_error naming the file and line at fault.
std::vector<Network> read_network_file(const std::string &path);
