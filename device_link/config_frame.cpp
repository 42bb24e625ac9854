#include "device_link/config_frame.h"

#include "device_link/protocol.h"
#include "device_link/serial_port.h"

#include <algorithm>
#include <utility>

namespace {

// The bytes that end a field: EOT the name and the password, ETX the period.
constexpr char kFieldEnds[] = {kEot, kEtx, '\0'};

} // namespace

std::optional<std::uint8_t> frame_breaking_byte(const Bytes &field) {
    std::size_t at = field.find_first_of(kFieldEnds);
    if (at == Bytes::npos)
        return std::nullopt;
    return static_cast<std::uint8_t>(field[at]);
}

std::optional<TrameRefusal> trame_refusal(const Bytes &ssid, const Bytes &password,
                                          const Bytes &period) {
    using Field = TrameRefusal::Field;
    if (ssid.empty())
        return TrameRefusal{Field::network_name, std::nullopt};
    const std::pair<Field, const Bytes &> fields[] = {
        {Field::network_name, ssid}, {Field::password, password}, {Field::period, period}};
    for (const auto &[field, bytes] : fields)
        if (auto byte = frame_breaking_byte(bytes))
            return TrameRefusal{field, byte};
    return std::nullopt;
}

std::optional<Bytes> build_trame(const Bytes &ssid, const Bytes &password, const Bytes &period) {
    if (trame_refusal(ssid, password, period))
        return std::nullopt;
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

std::string frame_breaking_byte_name(std::uint8_t byte) {
    return byte == kEtx ? "0x03 (ETX)" : "0x04 (EOT)";
}

void send_trame(SerialPort &link, const Bytes &trame) {
    try {
        link.drop_input();
    } catch (const SerialError &e) {
        throw TrameNotSent(e, false);
    }
    try {
        link.write(trame);
    } catch (const SerialError &e) {
        throw TrameNotSent(e, true);
    }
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
