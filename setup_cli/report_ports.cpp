#include "setup_cli/report_ports.h"

#include "device_link/bytes.h"
#include "device_link/line_settings.h"
#include "name_text/name_text.h"
#include "port_help/diagnosis.h"
#include "setup_cli/enum_table.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"
#include "setup_cli/finding_lines.h"
#include "setup_cli/system_terms.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

const char *const kCloseTheHolder =
    "close the program that holds it: a terminal program, an IDE's serial monitor, another "
    "copy of the set-up window or of quenlor-setup";

// Who may open a serial port differs between systems; on Windows a refusal is always "in use".
std::string what_grants_access() {
#if defined(__linux__)
    return "with the quenlor-configurator package installed, its udev rule lets the user at the "
           "computer open USB serial adapters; otherwise join the group dialout (sudo usermod "
           "-aG dialout $USER, then log in again)";
#else
    return "ask the computer's administrator for the right to open it";
#endif
}

std::string hex_of(std::uint8_t byte) { return hex_bytes(Bytes(1, static_cast<char>(byte))); }

// Each outcome as a script reads it in JSON; described() says it to a person, with its details.
constexpr JsonName<PortOutcome> kOutcomeNames[] = {
    {PortOutcome::answered, "answered"},
    {PortOutcome::silent, "silent"},
    {PortOutcome::other_answer, "other-answer"},
    {PortOutcome::in_use, "in-use"},
    {PortOutcome::permission_denied, "permission-denied"},
    {PortOutcome::not_serial, "not-serial"},
    {PortOutcome::not_opened, "not-opened"},
    {PortOutcome::failed, "failed"},
    {PortOutcome::no_such_port, "no-such-port"},
};
static_assert(table_of(kOutcomeNames, PortOutcome::no_such_port));

// What to do about a port that refused, or nothing.
std::string advice_for(PortOutcome outcome) {
    if (outcome == PortOutcome::in_use)
        return kCloseTheHolder;
    if (outcome == PortOutcome::permission_denied)
        return what_grants_access();
    return {};
}

std::string described(const PortCheck &check) {
    switch (check.outcome) {
    case PortOutcome::silent:
        return "silent: no answer within " + std::to_string(kReadTimeout.count()) + " ms";
    case PortOutcome::answered:
        return "the sensor answered";
    case PortOutcome::other_answer:
        return "another answer: the byte 0x" + hex_of(check.byte) + ", not the sensor's";
    case PortOutcome::in_use:
        return "in use by another program (" + check.system_text +
               "): " + advice_for(check.outcome);
    case PortOutcome::permission_denied:
        return "permission denied (" + check.system_text + "): " + advice_for(check.outcome);
    case PortOutcome::not_serial:
        return "not a serial port (" + check.system_text + ")";
    case PortOutcome::not_opened:
        return "could not be opened: " + check.system_text;
    case PortOutcome::no_such_port:
        return "no such port (" + check.system_text + ")";
    case PortOutcome::failed:
        break;
    }
    return "failed during the probe: " + check.system_text;
}

QJsonObject json_of(const PortCheck &check) {
    QJsonObject row{{"port", QString::fromStdString(name_as_text(check.port))},
                    {"outcome", QLatin1String(row_of(kOutcomeNames, check.outcome).json)},
                    {"text", QString::fromStdString(described(check))}};
    if (check.outcome == PortOutcome::other_answer)
        row["byte"] = QString::fromStdString(hex_of(check.byte));
    if (!check.system_text.empty())
        row["error"] = QString::fromStdString(check.system_text);
    if (!advice_for(check.outcome).empty())
        row["advice"] = QString::fromStdString(advice_for(check.outcome));
    return row;
}

Diagnosis diagnosis_for(const Request &request) {
    SystemView view;
    view.dirs = request.dirs;
    if (request.port)
        return diagnose_port(QFile::encodeName(*request.port).toStdString(), view);
    try {
        return diagnose(view);
    } catch (const std::filesystem::filesystem_error &e) {
        throw device_dir_error(request, e);
    }
}

// The finding about `port` that says what would grant access to it, if any.
const Finding *permission_finding(const Diagnosis &report, const std::string &port) {
    for (const Finding &finding : report.findings)
        if (finding.kind == FindingKind::no_permission && finding.port == port)
            return &finding;
    return nullptr;
}

// What to do about a check; for a refusal of permission, what would grant access where the
// system says it.
std::string advice_in(const Diagnosis &report, const PortCheck &check) {
    if (check.outcome == PortOutcome::permission_denied)
        if (const Finding *permission = permission_finding(report, check.port))
            return permission_line(*permission);
    return advice_for(check.outcome);
}

std::string line_of(const Diagnosis &report, const PortCheck &check) {
    if (check.outcome == PortOutcome::permission_denied)
        return "permission denied (" + check.system_text + "): " + advice_in(report, check);
    return described(check);
}

// The findings about no port in particular, or about a port the pass does not try: the port
// lines say the others.
bool said_apart(const Diagnosis &report, const Finding &finding) {
    if (finding.kind == FindingKind::no_permission)
        return false;
    return std::none_of(report.checks.begin(), report.checks.end(),
                        [&](const PortCheck &check) { return check.port == finding.port; });
}

QJsonObject json_of_adapter(const AdapterIdentity &adapter) {
    QJsonObject object{{"text", QString::fromStdString(adapter_line(adapter))}};
    if (adapter.vendor_id)
        object["vendor_id"] = QString::asprintf("%04x", *adapter.vendor_id);
    if (adapter.product_id)
        object["product_id"] = QString::asprintf("%04x", *adapter.product_id);
    if (!adapter.serial.empty())
        object["serial"] = QString::fromStdString(name_as_text(adapter.serial));
    if (!adapter.chip_name.empty())
        object["chip"] = QString::fromStdString(adapter.chip_name);
    return object;
}

// Scripts read one object a port, with its adapter and what the system shows about it; the
// person reads a line a port, its adapter under it, and the rest of what the system shows on
// standard error with the summing up.
void print(const Diagnosis &report, bool json) {
    if (json) {
        QJsonArray rows;
        for (std::size_t i = 0; i < report.checks.size(); ++i) {
            const PortCheck &check = report.checks[i];
            QJsonObject row = json_of(check);
            row["text"] = QString::fromStdString(line_of(report, check));
            if (const std::string advice = advice_in(report, check); !advice.empty())
                row["advice"] = QString::fromStdString(advice);
            if (report.adapters[i])
                row["adapter"] = json_of_adapter(*report.adapters[i]);
            QJsonArray system;
            for (const Finding &finding : report.findings)
                if (finding.port == check.port && finding.kind != FindingKind::no_permission)
                    system.append(
                        QJsonObject{{"finding", QLatin1String(finding_name(finding.kind))},
                                    {"text", QString::fromStdString(finding_line(finding))}});
            if (!system.isEmpty())
                row["system"] = system;
            rows.append(row);
        }
        std::cout << QJsonDocument(rows).toJson().toStdString();
    } else {
        for (std::size_t i = 0; i < report.checks.size(); ++i) {
            const PortCheck &check = report.checks[i];
            std::cout << name_as_text(check.port) << ": " << line_of(report, check) << "\n";
            if (report.adapters[i])
                std::cout << "  adapter: " << adapter_line(*report.adapters[i]) << "\n";
        }
        std::cout.flush();
    }
    std::vector<std::string> apart;
    for (const Finding &finding : report.findings)
        if (json ? said_apart(report, finding) : finding.kind != FindingKind::no_permission)
            apart.push_back(finding_line(finding));
    if (apart.empty())
        return;
    std::cerr << "What the system shows besides the ports:\n";
    for (const std::string &line : apart)
        std::cerr << "- " << line << "\n";
    std::cerr.flush();
}

bool sensor_answered(const PortCheck &check) { return check.outcome == PortOutcome::answered; }

void sum_up(const std::vector<PortCheck> &checks, const Request &request) {
    std::vector<std::string> answered;
    for (const PortCheck &check : checks)
        if (sensor_answered(check))
            answered.push_back(name_as_text(check.port));
    if (answered.size() == 1) {
        std::cerr << "The sensor answered on " << answered.front() << "." << std::endl;
        return;
    }
    if (!answered.empty()) {
        std::cerr << "Sensors answered on " << listed(answered)
                  << ". A command sets up the first it finds: name another with --port, or set "
                     "them all up with join --all."
                  << std::endl;
        return;
    }
    if (checks.empty()) {
#if defined(_WIN32)
        std::cerr << "No serial port to try: none of the COM ports exists. Plug the sensor in; "
                     "its adapter's port appears once the adapter's driver is installed."
                  << std::endl;
#else
        std::cerr << "No serial port to try: no entry of " << request.dirs.dev
                  << " that begins with tty. or cu. leads to a device. Plug the sensor in; on "
                     "Linux without the "
                     "quenlor-configurator package, name its port with --port, such as --port "
                     "/dev/ttyUSB0."
                  << std::endl;
#endif
        return;
    }
    std::cerr << "The sensor answered on none of these ports. See \"Sensor not found?\" in "
              << system_terms(kThisSystem).not_found_help << "." << std::endl;
}

} // namespace

int report_ports(const Request &request) {
    std::cerr << "Trying each serial port once..." << std::endl;
    const Diagnosis report = diagnosis_for(request);
    print(report, request.json);
    const std::vector<PortCheck> &checks = report.checks;
    sum_up(checks, request);
    return std::any_of(checks.begin(), checks.end(), sensor_answered) ? kDone : kNoSensor;
}
