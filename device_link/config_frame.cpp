#include "device_link/config_frame.h"

#include "device_link/protocol.h"
#include "device_link/serial_port.h"

#include <algorithm>

namespace {

// The bytes that end a field: EOT the name and the password, ETX the period.
constexpr char kFieldEnds[] = {kEot, kEtx, '\0'};

} // namespace

Bytes build_trame(const Bytes &ssid, const Bytes &password, const Bytes &period) {
    Bytes trame;
    trame.reserve(ssid.size() + password.size() + period.size() + 4);
    trame += kSoh;
    trame += ssid;
    trame += kEot;
    trame += password;
    trame += kEot;
    trame += period;
    trame += kEtx;
    return trame;
}

std::optional<std::uint8_t> frame_breaking_byte(const Bytes &field) {
    std::size_t at = field.find_first_of(kFieldEnds);
    if (at == Bytes::npos)
        return std::nullopt;
    return static_cast<std::uint8_t>(field[at]);
}

std::string frame_breaking_byte_name(std::uint8_t byte) {
    return byte == kEtx ? "0x03 (ETX)" : "0x04 (EOT)";
}

Answer classify_answer(std::optional<std::uint8_t> byte) {
    if (byte == kAck)
        return Answer::success;
    if (byte == kNak)
        return Answer::failure;
    return Answer::none;
}

Answer poll_answer(SerialPort &link) { return classify_answer(link.read_byte()); }

Answer await_answer(SerialPort &link, std::chrono::milliseconds timeout,
                    const std::atomic<bool> *stop) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const Answer answer = poll_answer(link);
        if (answer != Answer::none || (stop && *stop) ||
            std::chrono::steady_clock::now() >= deadline)
            return answer;
    }
}

bool passphrase_no_network_takes(const Bytes &password) {
    const std::size_t size = password.size();
    if (size == 0)
        return false;
    if (size < 8)
        return true;
    if (size == 64)
        return !std::ranges::all_of(password, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    return size > 63;
}

bool network_name_too_long(const Bytes &ssid) {
    constexpr std::size_t kMaxSsidBytes = 32;
    return ssid.size() > kMaxSsidBytes;
}

std::string trame_without_password(const Bytes &ssid, std::size_t password_size,
                                   const Bytes &period) {
    // The frame of an empty password is the real frame less the password's bytes, which sat
    // between the two EOTs.
    const Bytes frame = build_trame(ssid, Bytes(), period);
    const std::size_t password_at = 1 + ssid.size() + 1;
    return hex_bytes(frame.substr(0, password_at)) +
           " <password: " + std::to_string(password_size) +
           (password_size == 1 ? " byte> " : " bytes> ") + hex_bytes(frame.substr(password_at));
}

std::string answer_byte_name(Answer answer) {
    switch (answer) {
    case Answer::success:
        return hex_bytes(Bytes(1, kAck)) + " (ACK)";
    case Answer::failure:
        return hex_bytes(Bytes(1, kNak)) + " (NAK)";
    case Answer::none:
        break;
    }
    return "none";
}
