/*
 * Builds the text about one attempt to configure a sensor that a user can pass on. attempt_on()
 * starts the record with the program, the port and the adapter; the network, period, times and
 * answer are filled in by the caller, and attempt_details() can describe the record at whatever
 * stage it has reached. Only the password's length enters it, and trame_without_password() puts
 * that count where the bytes would stand in the frame.
 */
#include "support_details/support_details.h"

#include "device_link/protocol.h"
#include "name_text/name_text.h"
#include "port_help/adapter.h"

#include <QDateTime>
#include <QSysInfo>

namespace {

// Local time with its offset from UTC and milliseconds, so that support can set it beside the
// sensor's own log: "2026-12-16T07:12:03.120+01:00".
std::string time_text(std::chrono::system_clock::time_point time) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // Qt writes a local time in ISO form without its offset. Converting it to its own fixed offset
    // keeps the clock reading and adds the `+01:00`. The offset is the one in force at that
    // moment, so summer time is accounted for.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string system_text() {
    return QSysInfo::prettyProductName().toStdString() + " (" +
           QSysInfo::kernelType().toStdString() + " " + QSysInfo::kernelVersion().toStdString() +
           ", " + QSysInfo::currentCpuArchitecture().toStdString() + ")";
}

// The answer byte as the details name it: "06 (ACK)", "15 (NAK)"; "none" for no answer.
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

} // namespace

std::string trame_without_password(const Bytes &ssid, std::size_t password_size,
                                   const Bytes &period) {
    // The frame of an empty password is the real frame less the password's bytes, which sat
    // between the two EOTs.
    const std::optional<Bytes> built = build_trame(ssid, Bytes(), period);
    if (!built)
        return "none: the frame cannot carry this network name or period";
    const Bytes &frame = *built;
    // The first byte, the name and the first EOT come before the password. For `Home` that is 1 +
    // 4 + 1 = 6: the cut falls after `01 48 6F 6D 65 04`, and the rest begins with the second EOT.
    const std::size_t password_at = 1 + ssid.size() + 1;
    return hex_bytes(frame.substr(0, password_at)) +
           " <password: " + std::to_string(password_size) +
           (password_size == 1 ? " byte> " : " bytes> ") + hex_bytes(frame.substr(password_at));
}

AttemptRecord attempt_on(const std::string &program, const std::string &port,
                         const std::string &sys_dir) {
    AttemptRecord attempt;
    attempt.program = program;
    attempt.port = port;
    // When no adapter is named the field stays empty, and attempt_details() says so in words.
    if (const std::optional<AdapterIdentity> adapter = adapter_of(port, sys_dir))
        attempt.adapter = adapter_description(*adapter);
    return attempt;
}

std::string attempt_details(const AttemptRecord &attempt) {
    std::string text = "Program: " + attempt.program + "\n";
    text += "System: " + system_text() + "\n";
    text += "Port: " + name_as_text(attempt.port) + "\n";
    text += "Adapter: " +
            (attempt.adapter ? name_as_text(*attempt.adapter)
                             : std::string("none that the system names")) +
            "\n";
    text += "Network: \"" + name_as_text(attempt.ssid) + "\"\n";
    text += "Period: \"" + name_as_text(attempt.period) + "\"\n";
    text +=
        "Frame: " + trame_without_password(attempt.ssid, attempt.password_size, attempt.period) +
        "\n";
    text += "Sent: " + (attempt.sent ? time_text(*attempt.sent) : std::string("not sent")) + "\n";
    text += "Answer: " + answer_byte_name(attempt.answer);
    // An answer with a time gets `at` and that time, and one without a time stands alone. With no
    // answer, the reason follows in brackets if there is one; an empty reason means that the wait
    // goes on.
    if (attempt.answer != Answer::none && attempt.answered)
        text += " at " + time_text(*attempt.answered);
    else if (attempt.answer == Answer::none && !attempt.no_answer.empty())
        text += " (" + attempt.no_answer + ")";
    else if (attempt.answer == Answer::none)
        text += " yet (still waiting)";
    return text + "\n";
}
