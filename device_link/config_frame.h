// The one message that configures the sensor, and the meaning of its one-byte answer.
#pragma once

#include "device_link/bytes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class SerialPort;

// SOH, network name, EOT, password, EOT, period, ETX: every field verbatim, with no length,
// checksum or escaping, exactly as the sensor reads it. The password and period are UTF-8.
Bytes build_trame(const Bytes &ssid, const Bytes &password, const Bytes &period);

// The first byte of `field` that would end its field of the frame early, EOT or ETX: the sensor
// would then read the rest as the next field. Nothing when the field is safe to send. The front
// ends refuse a password or period holding one; a network name goes back as the sensor sent it.
std::optional<std::uint8_t> frame_breaking_byte(const Bytes &field);

// A byte that frame_breaking_byte() found, as messages name it: "0x04 (EOT)", "0x03 (ETX)".
std::string frame_breaking_byte_name(std::uint8_t byte);

// True for a password no Wi-Fi network takes: 1 to 7 bytes, or more than 63 without being 64
// hexadecimal digits (WPA's passphrase and raw key). An empty password is an open network's. The
// front ends warn about it and still send it.
bool passphrase_no_network_takes(const Bytes &password);

// True for a network name no Wi-Fi network has: more than 32 bytes, the limit of the name in
// Wi-Fi's own frames. A name the user typed is warned about and still sent.
bool network_name_too_long(const Bytes &ssid);

// Sends `trame` on `link`: first drops what is waiting there (a late answer, a byte the sensor
// sent at rest), so that only a byte that comes after the frame can be taken for its answer. Throws
// SerialError when the link fails.
void send_trame(SerialPort &link, const Bytes &trame);

enum class Answer { success, failure, none };

// ACK is success and NAK failure; any other byte, or nothing, means no answer yet.
Answer classify_answer(std::optional<std::uint8_t> byte);

// How long the front ends wait for the answer after the frame went out, unless told otherwise.
constexpr std::chrono::milliseconds kAnswerTimeout{60000};

// One step of the wait for the answer: one read on `link`, which waits at most its read
// time-out, and what it means; a byte that is no answer is dropped. Throws SerialError when the
// link fails. The window takes one step at a time between its events; await_answer() loops.
Answer poll_answer(SerialPort &link);

// Steps until the sensor answers, `timeout` has passed, or `stop` (when given) is set: Answer::none
// then. Each step waits at most the link's read time-out, so that a stop is seen soon, without
// spinning. Throws SerialError when the link fails.
Answer await_answer(SerialPort &link, std::chrono::milliseconds timeout,
                    const std::atomic<bool> *stop = nullptr);

// The frame as it may be shown to someone helping the user: each byte in hex, but the password's
// bytes replaced by their count, "01 48 6F 6D 65 04 <password: 8 bytes> 04 31 20 6D 69 6E 03".
// It is built without the password, so that no form of it can leak.
std::string trame_without_password(const Bytes &ssid, std::size_t password_size,
                                   const Bytes &period);

// The answer byte as such a text names it: "06 (ACK)", "15 (NAK)"; "none" for no answer.
std::string answer_byte_name(Answer answer);
