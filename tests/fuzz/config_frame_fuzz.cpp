// Fuzzes the configuration frame and the reading of the sensor's answer. The input is cut as
// [answer present][answer byte][network name length][password length] network name, password,
// and the rest is the period, so that any byte can land in any field, the frame's own control
// bytes included.
#include "device_link/config_frame.h"
#include "input_reader.h"
#include "require.h"

#include <cstddef>
#include <cstdint>

namespace {

bool holds_a_field_end(const Bytes &field) {
    return field.find('\x03') != Bytes::npos || field.find('\x04') != Bytes::npos;
}

// Nothing escapes a field's bytes: fields holding EOT or ETX, and an empty name, get no frame.
// Any other fields are carried verbatim between the control bytes, told apart by the offsets,
// which is what is checked.
void check_frame(const Bytes &ssid, const Bytes &password, const Bytes &period) {
    const std::optional<Bytes> built = build_trame(ssid, password, period);
    const bool refused = ssid.empty() || holds_a_field_end(ssid) || holds_a_field_end(password) ||
                         holds_a_field_end(period);
    require(refused == !built, "a frame is built exactly when no field breaks it");
    require(refused == trame_refusal(ssid, password, period).has_value(),
            "the refusal says so exactly when no frame is built");
    if (!built)
        return;
    const Bytes &frame = *built;
    require(frame.size() == ssid.size() + password.size() + period.size() + 4,
            "frame size is the fields' sizes plus four control bytes");

    std::size_t at = 0;
    require(frame[at] == '\x01', "frame starts with SOH");
    at += 1;
    require(frame.compare(at, ssid.size(), ssid) == 0, "network name follows SOH verbatim");
    at += ssid.size();
    require(frame[at] == '\x04', "EOT after the network name");
    at += 1;
    require(frame.compare(at, password.size(), password) == 0,
            "password follows the first EOT verbatim");
    at += password.size();
    require(frame[at] == '\x04', "EOT after the password");
    at += 1;
    require(frame.compare(at, period.size(), period) == 0,
            "period follows the second EOT verbatim");
    at += period.size();
    require(frame[at] == '\x03', "ETX after the period");
    require(at + 1 == frame.size(), "ETX is the frame's last byte");
}

void check_answer(std::optional<std::uint8_t> byte) {
    const Answer answer = classify_answer(byte);
    if (!byte) {
        require(answer == Answer::none, "no byte is no answer");
    } else if (*byte == 0x06) {
        require(answer == Answer::success, "ACK is success");
    } else if (*byte == 0x15) {
        require(answer == Answer::failure, "NAK is failure");
    } else {
        require(answer == Answer::none, "a byte other than ACK or NAK is no answer");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    InputReader input(data, size);
    const bool answer_present = input.byte() & 1;
    const std::uint8_t answer_byte = input.byte();
    const std::size_t ssid_size = input.byte();
    const std::size_t password_size = input.byte();
    const Bytes ssid = input.take(ssid_size);
    const Bytes password = input.take(password_size);
    const Bytes period = input.rest();

    check_answer(answer_present ? std::optional<std::uint8_t>(answer_byte) : std::nullopt);
    check_frame(ssid, password, period);
    return 0;
}
