// How the simulated sensor's replies go out on its line: as the line takes them, and when to wake
// for the next one. Shared by the simulator and the sensor that the USB suite plays on a gadget's
// serial port.
#pragma once

#include "sensor_sim/exchange_log.h"
#include "sensor_sim/sensor.h"

#include <optional>
#include <string>
#include <sys/time.h>

// A pseudo-terminal takes a few kilobytes at once; a sensor's UART sends its whole reply while the
// host reads it. What the line has not taken goes out as it takes it, unless it takes nothing for
// this long: nobody reads the line, and a real sensor's bytes would be lost as well.
constexpr std::chrono::seconds kUnreadLine{2};

// The bytes still to go out, and when the line last took some.
struct Outgoing {
    std::string bytes;
    Clock::time_point taken;
};

// Writes what the non-blocking `fd` takes now; drops the rest once the line has taken nothing
// for kUnreadLine.
void write_out(int fd, Outgoing &out, ExchangeLog &log);

// Queues `reply` behind what is still going out, writes what the line takes and logs it.
void send(int fd, const Reply &reply, Outgoing &out, ExchangeLog &log);

// The time until `due`, rounded up so that we never wake just before it and spin; nothing waits
// for input alone.
std::optional<timeval> wait_time(std::optional<Clock::time_point> due);

// When to wake next: the sensor's next reply, or the moment a line that takes nothing is given up.
std::optional<Clock::time_point> next_wake(const Sensor &sensor, const Outgoing &out);
