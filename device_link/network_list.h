// Asking the sensor for the Wi-Fi networks it sees. The names come back as the sensor's own
// bytes, never decoded, since the configuration frame sends them back byte for byte.
#pragma once

#include "device_link/serial_port.h"

#include <chrono>
#include <optional>
#include <vector>

// A Wi-Fi scan over all channels takes the sensor two to four seconds, longer among many access
// points; past six seconds it is not coming, and the window is frozen while we wait.
constexpr std::chrono::milliseconds kListStartBound{6000};

// A sensor that never ends its block must neither freeze the window for long nor fill memory, so
// the block is bounded in time, in bytes and in names. Each bound is far beyond a real list: a
// sensor sees a few dozen networks, and a name is at most 32 bytes.
constexpr std::chrono::milliseconds kListBlockBound{10000};
constexpr std::size_t kMaxBlockSize = 4 * 1024 * 1024;
constexpr std::size_t kMaxNames = 200000;

// The block split at every LF: k separators give k + 1 pieces, empty ones included, nothing
// trimmed. For a well-formed block the last piece is the lone end byte.
std::vector<Bytes> split_network_block(const Bytes &block);

// How the block ended. Only with the end byte is the list whole; otherwise the last name may be
// the start of one.
enum class ListEnd {
    end_byte,   // the end byte came
    pause,      // the sensor stopped sending for longer than the read time-out before it
    time_bound, // it was still sending when `block_bound` had passed
    size_bound, // kMaxBlockSize bytes came without it
    name_bound, // past kMaxNames names, the rest dropped; every piece kept is a whole name
};

struct NetworkList {
    // The names, in the sensor's order, each as the sensor sent it: split_network_block() of what
    // was kept, without the lone end byte that ends a whole list.
    std::vector<Bytes> names;
    ListEnd end = ListEnd::end_byte;
};

// Drops the input waiting on the link, writes the list request, skips every byte before the list's start byte and reads the block up
// to and including its end byte. The block also ends, with what has arrived, when the sensor
// pauses for longer than the read time-out or at one of the bounds above; past kMaxNames names the
// rest is dropped. Nothing when the start byte has not come within `start_bound`; throws
// SerialError when the link fails.
std::optional<NetworkList>
read_network_list(SerialPort &port, std::chrono::milliseconds start_bound = kListStartBound,
                  std::chrono::milliseconds block_bound = kListBlockBound);

// read_network_list() for a caller that shows whatever came: the names alone.
std::optional<std::vector<Bytes>>
request_network_list(SerialPort &port, std::chrono::milliseconds start_bound = kListStartBound,
                     std::chrono::milliseconds block_bound = kListBlockBound);
