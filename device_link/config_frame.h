// The one message that configures the sensor, and the meaning of its one-byte answer.
#pragma once

#include "device_link/bytes.h"
#include "device_link/serial_port.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The first byte of `field` that would end its field of the frame early, EOT or ETX: the sensor
// would then read the rest as the next field. Nothing when the field is safe to send.
std::optional<std::uint8_t> frame_breaking_byte(const Bytes &field);

// Why the frame cannot carry its fields as they stand. The frame has no escaping: a byte that
// ends a field (EOT, ETX) inside any field would move the rest into the next one (a password
// into the period), so it is refused in all three; and the sensor joins no network of an empty
// name.
struct TrameRefusal {
    enum class Field { network_name, password, period };
    Field field;
    // The byte that would end the field early; none for an empty network name.
    std::optional<std::uint8_t> byte;
};

// What keeps the frame from carrying these fields, the network name first, or nothing.
std::optional<TrameRefusal> trame_refusal(const Bytes &ssid, const Bytes &password,
                                          const Bytes &period);

// SOH, network name, EOT, password, EOT, period, ETX: every field verbatim, with no length,
// checksum or escaping, exactly as the sensor reads it. The password and period are UTF-8.
// Nothing when trame_refusal() refuses the fields: no frame that the sensor would read otherwise
// is ever built.
std::optional<Bytes> build_trame(const Bytes &ssid, const Bytes &password, const Bytes &period);

// A byte that frame_breaking_byte() found, as messages name it: "0x04 (EOT)", "0x03 (ETX)".
std::string frame_breaking_byte_name(std::uint8_t byte);

// A frame that did not go out whole: the link's error, and whether part of the frame may have
// reached the sensor (its write had begun) or none of it did (the drop before it failed).
class TrameNotSent : public SerialError {
  public:
    TrameNotSent(const SerialError &error, bool part_may_have_gone)
        : SerialError(error), part_may_have_gone_(part_may_have_gone) {}
    bool part_may_have_gone() const { return part_may_have_gone_; }

  private:
    bool part_may_have_gone_;
};

// Sends `trame` on `link`: first drops what is waiting there (a late answer, a byte the sensor
// sent at rest), so that only a byte that comes after the frame can be taken for its answer. Throws
// TrameNotSent when the link fails.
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
