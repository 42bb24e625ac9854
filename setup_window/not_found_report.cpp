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
    const QString system_text = system_message(check.system_text);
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
    // The report lists only the ports that are there.
    case PortOutcome::no_such_port:
    case PortOutcome::failed:
        break;
    }
    return kFailedText.shown().arg(system_text);
}

// A port's or a program's name as the system gives it, drawn as names are.
QString drawn(const std::string &text) { return QString::fromStdString(name_as_text(text)); }

QString permission_text(const Finding &finding) {
    const QString port = drawn(finding.port);
    const QString group = drawn(finding.group);
    switch (finding.advice) {
    case PermissionAdvice::join_group:
        return kJoinGroupAdvice.shown().arg(port, group);
    case PermissionAdvice::log_in_again:
        return kLogInAgainAdvice.shown().arg(port, group);
    case PermissionAdvice::install_rule:
        return kInstallRuleAdvice.shown().arg(port);
    case PermissionAdvice::replug_adapter:
        return kReplugAdvice.shown().arg(port);
    case PermissionAdvice::ask_administrator:
    case PermissionAdvice::has_access:
        break;
    }
    return kAskAdministratorFor.shown().arg(port);
}

// What the finding says, or nothing for one the report says elsewhere.
QString finding_text(const Finding &finding) {
    const QString adapter = adapter_text(finding.adapter);
    switch (finding.kind) {
    case FindingKind::no_serial_device:
        return kNoPortText.shown();
    case FindingKind::converter_without_port:
        return kConverterWithoutPort.shown().arg(adapter);
    case FindingKind::braille_driver_took_it:
        return kBrailleDriverTookIt.shown().arg(adapter);
    case FindingKind::port_in_use:
        return kPortHeldBy.shown().arg(drawn(finding.port), drawn(finding.holder_name),
                                       QString::number(finding.holder_pid));
    case FindingKind::modem_manager_running:
        return kModemManagerRunning.shown().arg(drawn(finding.port));
    case FindingKind::no_permission:
        return permission_text(finding);
    case FindingKind::port_not_named:
        return kPortNotNamed.shown().arg(drawn(finding.port), adapter);
    case FindingKind::converter_driver_missing:
        return kDriverMissing.shown().arg(adapter);
    case FindingKind::converter_driver_failed:
        break;
    }
    return kDriverFailed.shown().arg(adapter, QString::number(finding.problem_code));
}

} // namespace

QString adapter_text(const AdapterIdentity &adapter) {
    return QString::fromStdString(name_as_text(adapter_description(adapter)));
}

QString system_message(const std::string &text) { return QString::fromUtf8(text); }

QString report_text(const Diagnosis &diagnosis) {
    QString text;
    const bool only_no_device =
        diagnosis.findings.size() == 1 &&
        diagnosis.findings.front().kind == FindingKind::no_serial_device;
    if (diagnosis.checks.empty() && (diagnosis.findings.empty() || only_no_device))
        return kNoPortText.shown() + '\n';
    if (!diagnosis.checks.empty()) {
        text += kReportIntro.shown() + '\n';
        for (std::size_t i = 0; i < diagnosis.checks.size(); ++i) {
            const PortCheck &check = diagnosis.checks[i];
            text += '\n' + QString::fromStdString(name_as_text(check.port)) + '\n';
            text += QStringLiteral("  ") +
                    (check.port == diagnosis.held_here ? kHeldHereText.shown()
                                                       : outcome_text(check)) +
                    '\n';
            if (i < diagnosis.adapters.size() && diagnosis.adapters[i])
                text += QStringLiteral("  ") +
                        kAdapterText.shown().arg(adapter_text(*diagnosis.adapters[i])) + '\n';
        }
    }
    QStringList findings;
    for (const Finding &finding : diagnosis.findings)
        if (finding.kind != FindingKind::no_serial_device || !diagnosis.checks.empty())
            findings << QStringLiteral("- ") + finding_text(finding);
    if (!findings.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + kFindingsIntro.shown() +
                '\n' + findings.join('\n') + '\n';
    return text;
}
