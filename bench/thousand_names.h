// The list the benchmarks' sensor sends: 1,000 names of 19 bytes, each with a two-byte UTF-8
// character, so that a byte lost, added or changed anywhere shows in the names that come back.
#pragma once

#include "device_link/serial_port.h"

#include <cstdio>
#include <vector>

inline constexpr int kThousandNames = 1000;

// The names, in the sensor's order.
inline std::vector<Bytes> thousand_names() {
    std::vector<Bytes> names;
    char name[32];
    for (int i = 0; i < kThousandNames; ++i) {
        std::snprintf(name, sizeof name, "Network-%04d-Caf\xC3\xA9", i);
        names.emplace_back(name);
    }
    return names;
}

// The block that carries them: STX, each name and its LF, ETX.
inline Bytes thousand_names_block() {
    Bytes block = "\x02";
    for (const Bytes &name : thousand_names())
        block += name + "\n";
    return block + "\x03";
}
