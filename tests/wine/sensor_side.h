// The sensor's side of the Wine suites: the protocol's bytes as the sensor sees them, and the wait
// for what the program under Wine sends on the pseudo-terminal.
#pragma once

#include "pty_sensor.h"

#include <chrono>
#include <thread>

namespace sensor_side {

constexpr char kProbe = 0x08;
constexpr char kFound = 0x09;
constexpr char kListRequest = 0x06;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kEtx = 0x03;

// What the program sends, up to and including `byte`; empty when `byte` has not come in time.
inline Bytes receive_through(PtySensor &sensor, char byte,
                             std::chrono::milliseconds give_up = std::chrono::seconds{15}) {
    Bytes got;
    auto deadline = std::chrono::steady_clock::now() + give_up;
    while (std::chrono::steady_clock::now() < deadline) {
        got += sensor.received(std::chrono::milliseconds{5});
        if (got.find(byte) != Bytes::npos)
            return got;
        // Until the program opens the port, the master side reports a hang-up at once.
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return {};
}

} // namespace sensor_side
