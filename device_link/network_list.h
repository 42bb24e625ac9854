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

// Bounds the memory a block can take when the sensor never sends its end byte: far more than the
// longest list a sensor could hold (100,000 names of 32 bytes fit).
constexpr std::size_t kMaxBlockSize = 4 * 1024 * 1024;

// The block split at every LF: k separators give k + 1 pieces, empty ones included, nothing
// trimmed. For a well-formed block the last piece is the lone end byte.
std::vector<Bytes> split_network_block(const Bytes &block);

// Writes the list request, skips every byte before the list's start byte and reads the block up
// to and including its end byte. The block also ends, with what has arrived, when the sensor
// pauses for longer than the read time-out or once it reaches kMaxBlockSize. Nothing when the
// start byte has not come within `start_bound`; throws SerialError when the link fails.
std::optional<std::vector<Bytes>> request_network_list(SerialPort &port,
                                                       std::chrono::milliseconds start_bound =
                                                           kListStartBound);
