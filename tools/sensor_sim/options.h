// The simulator's command line: where to put the link, which networks to offer, how long a scan
// and a join take, and the ways of misbehaving that real sensors have shown.
#pragma once

#include "device_link/protocol.h"
#include "sensor_sim/networks.h"

#include <chrono>
#include <string>
#include <vector>

struct Behaviour {
    std::chrono::milliseconds scan_delay{2000}; // a Wi-Fi scan over every channel
    std::chrono::milliseconds join_delay{3000}; // associating and getting an address
    bool silent = false;                        // reads and prints, never answers anything
    char probe_answer = kFound;                 // the right one
    std::string list_noise;                     // sent right away, before the list's STX
    bool send_etx = true;
    bool answer_frames = true;
    std::string answer_noise; // sent right away, before a frame's ACK or NAK
};

struct Options {
    std::string device_dir;
    std::string link_name = "quenlor-sim"; // the link is <device_dir>/tty.<link_name>
    std::vector<Network> networks;
    Behaviour behaviour;
    bool help = false;
};

// Throws std::invalid_argument (or std::runtime_error for a networks file) with a message for
// the user.
Options parse_options(int argc, char **argv);

std::string usage(const std::string &program);
