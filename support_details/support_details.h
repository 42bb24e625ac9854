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
    // The port's adapter as the system described it when the attempt began
    // (adapter_description()); nothing when it named none. Read then, since after an unplug
    // the system names no adapter there, or another one.
    std::optional<std::string> adapter;
    Bytes ssid; // the frame's bytes, as the sensor sent them
    std::size_t password_size = 0;
    Bytes period;                                                  // UTF-8, as sent
    std::optional<std::chrono::system_clock::time_point> sent;     // the frame went out
    std::optional<std::chrono::system_clock::time_point> answered; // the answer came
    Answer answer = Answer::none;
    // Without an answer, why the wait ended, in words: "no answer within 60 s", "the sensor was
    // disconnected"; empty while it goes on.
    std::string no_answer;
};

// The frame as it may be shown to someone helping the user: each byte in hex, but the password's
// bytes replaced by their count, "01 48 6F 6D 65 04 <password: 8 bytes> 04 31 20 6D 69 6E 03".
// It is built without the password, so that no form of it can leak. For a name or a period the
// frame cannot carry, it says there is no frame.
std::string trame_without_password(const Bytes &ssid, std::size_t password_size,
                                   const Bytes &period);

// The record of an attempt that `program` begins on the sensor's `port`, with what the system
// says of the port now: its adapter. `sys_dir` is where Linux's sysfs names it (a window's or a
// command line's SystemView); the other systems ignore it.
AttemptRecord attempt_on(const std::string &program, const std::string &port,
                         const std::string &sys_dir = kSysDir);

// Plain English lines, the same from every front end, for a support desk to read; what a device
// reported is drawn as names are, so that no byte of it reaches a terminal as a control.
std::string attempt_details(const AttemptRecord &attempt);
