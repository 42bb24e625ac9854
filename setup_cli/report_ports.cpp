#include "setup_cli/report_ports.h"

#include "device_link/port_check.h"
#include "device_link/sensor_link.h"
#include "name_text/name_text.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

const char *const kCloseTheHolder =
    "close the program that holds it: a terminal program, an IDE's serial monitor, another "
    "copy of the set-up window or of quenlor-setup";

// Who may open a serial port differs between systems; on Windows a refusal is always "in use".
std::string what_grants_access() {
#if defined(__linux__)
    return "with the quenlor-configurator package installed, its udev rule lets the user at the "
           "computer open USB serial adapters; otherwise join the group dialout (sudo adduser "
           "$USER dialout, then log in again)";
#else
    return "ask the computer's administrator for the right to open it";
#endif
}

std::string hex_of(std::uint8_t byte) {
    const char *digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

const char *outcome_name(PortOutcome outcome) {
    switch (outcome) {
    case PortOutcome::answered:
        return "answered";
    case PortOutcome::silent:
        return "silent";
    case PortOutcome::other_answer:
        return "other-answer";
    case PortOutcome::in_use:
        return "in-use";
    case PortOutcome::permission_denied:
        return "permission-denied";
    case PortOutcome::not_serial:
        return "not-serial";
    case PortOutcome::not_opened:
        return "not-opened";
    case PortOutcome::failed:
        break;
    }
    return "failed";
}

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
    case PortOutcome::failed:
        break;
    }
    return "failed during the probe: " + check.system_text;
}

QJsonObject json_of(const PortCheck &check) {
    QJsonObject row{{"port", QString::fromStdString(name_as_text(check.port))},
                    {"outcome", QLatin1String(outcome_name(check.outcome))},
                    {"text", QString::fromStdString(described(check))}};
    if (check.outcome == PortOutcome::other_answer)
        row["byte"] = QString::fromStdString(hex_of(check.byte));
    if (!check.system_text.empty())
        row["error"] = QString::fromStdString(check.system_text);
    if (!advice_for(check.outcome).empty())
        row["advice"] = QString::fromStdString(advice_for(check.outcome));
    return row;
}

std::vector<PortCheck> checks_for(const Request &request) {
    if (request.port)
        return {check_port(QFile::encodeName(*request.port).toStdString())};
    try {
        return check_ports(QFile::encodeName(request.device_dir).toStdString());
    } catch (const std::filesystem::filesystem_error &e) {
        throw device_dir_error(request, e);
    }
}

void print(const std::vector<PortCheck> &checks, bool json) {
    if (json) {
        QJsonArray rows;
        for (const PortCheck &check : checks)
            rows.append(json_of(check));
        std::cout << QJsonDocument(rows).toJson().toStdString();
        return;
    }
    for (const PortCheck &check : checks)
        std::cout << name_as_text(check.port) << ": " << described(check) << "\n";
    std::cout.flush();
}

bool sensor_answered(const PortCheck &check) { return check.outcome == PortOutcome::answered; }

void sum_up(const std::vector<PortCheck> &checks, const Request &request) {
    auto sensor = std::find_if(checks.begin(), checks.end(), sensor_answered);
    if (sensor != checks.end()) {
        std::cerr << "The sensor answered on " << name_as_text(sensor->port) << "." << std::endl;
        return;
    }
    if (checks.empty()) {
        std::cerr << "No serial port to try: no entry of " << request.device_dir.toStdString()
                  << " begins with tty. or cu. Plug the sensor in; on Linux without the "
                     "quenlor-configurator package, name its port with --port, such as --port "
                     "/dev/ttyUSB0."
                  << std::endl;
        return;
    }
    std::cerr << "The sensor answered on none of these ports. See \"Sensor not found?\" in the "
                 "README."
              << std::endl;
}

} // namespace

int report_ports(const Request &request) {
    std::cerr << "Trying each serial port once..." << std::endl;
    const std::vector<PortCheck> checks = checks_for(request);
    print(checks, request.json);
    sum_up(checks, request);
    return std::any_of(checks.begin(), checks.end(), sensor_answered) ? kDone : kNoSensor;
}
