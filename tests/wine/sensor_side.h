// The sensor's side of the Wine suites: the protocol's bytes as the sensor sees them
// (sensor_bytes.h), and the wait for what the program under Wine sends on the pseudo-terminal.
#pragma once

#include "pty_sensor.h"
#include "sensor_bytes.h"

#include <chrono>
#include <thread>

namespace sensor_side {

using namespace sensor_bytes;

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
