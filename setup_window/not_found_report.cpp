#include "setup_window/not_found_report.h"

#include "name_text/name_text.h"

namespace {

QString byte_text(std::uint8_t byte) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Who may open a serial port differs between systems.
QString what_grants_access() {
#if defined(__linux__)
    return kDialoutAdvice.shown();
#else
    return kAdministratorAdvice.shown();
#endif
}

QString outcome_text(const PortCheck &check) {
    const QString system_text = QString::fromLocal8Bit(check.system_text.c_str());
    switch (check.outcome) {
    case PortOutcome::answered:
        return kAnsweredText.shown();
    case PortOutcome::silent:
        return kSilentText.shown();
    case PortOutcome::other_answer:
        return kOtherAnswerText.shown().arg(byte_text(check.byte));
    case PortOutcome::in_use:
        return kInUseText.shown();
    case PortOutcome::permission_denied:
        return kPermissionText.shown() + ' ' + what_grants_access();
    case PortOutcome::not_serial:
        return kNotSerialText.shown();
    case PortOutcome::not_opened:
        return kNotOpenedText.shown().arg(system_text);
    case PortOutcome::failed:
        break;
    }
    return kFailedText.shown().arg(system_text);
}

} // namespace

QString report_text(const std::vector<PortCheck> &checks) {
    if (checks.empty())
        return kNoPortText.shown() + '\n';
    QString text = kReportIntro.shown() + '\n';
    for (const PortCheck &check : checks) {
        text += '\n' + QString::fromStdString(name_as_text(check.port)) + '\n';
        text += QStringLiteral("  ") + outcome_text(check) + '\n';
    }
    return text;
}
