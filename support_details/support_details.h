// What a user can hand the seller's support when a sensor did not join: the program, the system,
// the port and its adapter, the network, the period, when the frame went out and what came back.
// The password is never handed to it, only the number of its bytes, so that it cannot appear in
// the text in any form.
#pragma once

#include "device_link/bytes.h"
#include "device_link/config_frame.h"
#include "device_link/system_dirs.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

struct AttemptRecord {
    std::string program; // name and version: "quenlor-setup 1.0.0"
    std::string port;    // as the discovery pass named it
    Bytes ssid;          // the frame's bytes, as the sensor sent them
    std::size_t password_size = 0;
    Bytes period;                                                  // UTF-8, as sent
    std::optional<std::chrono::system_clock::time_point> sent;     // the frame went out
    std::optional<std::chrono::system_clock::time_point> answered; // the answer came
    Answer answer = Answer::none;
    // Without an answer, why the wait ended, in words: "no answer within 60 s", "the sensor was
    // disconnected"; empty while it goes on.
    std::string no_answer;
};

// Plain English lines, the same from every front end, for a support desk to read. `sys_dir` is
// where Linux's sysfs names the port's adapter; the other systems ignore it.
std::string attempt_details(const AttemptRecord &attempt, const std::string &sys_dir = kSysDir);
