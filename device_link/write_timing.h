// How long a write may take: the link's write time-out bounds the wait for the port to take the
// bytes, and each byte is given its time on the wire on top, so that a long frame is never cut
// short by a time-out meant for the port being stuck. The same figures on every system.
#pragma once

#include <chrono>
#include <cstddef>

// The speed assumed while none has been set: the slowest the link offers, so that no write is
// given too little time.
constexpr unsigned kSlowestSpeed = 9600;

// Whole milliseconds a byte may take (start bit, 8 data bits, stop bit), never less than 1: 1 ms
// at 115200 bit/s, where a byte takes 87 µs.
std::chrono::milliseconds write_time_per_byte(unsigned bits_per_second);

// The whole bound of one write of `bytes` bytes: `timeout` plus each byte's time.
std::chrono::milliseconds write_time_limit(std::chrono::milliseconds timeout, std::size_t bytes,
                                           unsigned bits_per_second);
