#include "setup_cli/find_sensor.h"

#include "device_link/discovery.h"
#include "port_help/diagnosis.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/finding_lines.h"
#include "setup_cli/system_terms.h"

#include <QFile>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The system's message as the end of a sentence of ours: Windows' own texts end with a full stop.
std::string without_full_stop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A named port that another program holds, said at once rather than after the find time-out:
// the port stays held while that program runs. With the holder where the system names it.
RunError held_port_error(const Request &request, const SerialError &e) {
    const std::string port = request.port->toStdString();
    std::string message = port + " is in use by another program (" + without_full_stop(e.what()) +
                          "): close that program, then run the command again.";
    for (const Finding &finding : system_findings({port}, SystemView{request.dirs, "/", {}}))
        if (finding.kind == FindingKind::port_in_use)
            message += "\n" + finding_line(finding) + ".";
    return RunError(kNoSensor, message);
}

// One look: true when the sensor answered. `problem` says why the named port failed this time.
bool look_once(const Request &request, std::optional<SerialError> &problem) {
    problem.reset();
    if (!request.port)
        return scan_serial_ports(request.dirs.dev);
    try {
        return probe_serial_port(QFile::encodeName(*request.port).toStdString()) == 1;
    } catch (const SerialError &e) {
        // A port another program holds stays held while it runs, a file never becomes a port,
        // and a name that leads to no device is most often a wrong name, which waiting does not
        // cure: each is said at once.
        if (e.cause() == ErrorCause::in_use)
            throw held_port_error(request, e);
        if (e.cause() == ErrorCause::no_such_port)
            throw RunError(kNoSensor, request.port->toStdString() + " is no such port (" +
                                          without_full_stop(e.what()) +
                                          "). Check the port's name, and that the sensor is "
                                          "plugged in; quenlor-setup ports lists the ports "
                                          "there are.");
        if (e.cause() == ErrorCause::not_serial)
            throw RunError(kNoSensor, request.port->toStdString() + " is not a serial port (" +
                                          without_full_stop(e.what()) +
                                          "). Name the sensor's port, such as --port " +
                                          system_terms(kThisSystem).port_example +
                                          "; quenlor-setup ports shows the ports it looks at.");
        problem = e;
        return false;
    }
}

// "2 ports were in use by another program", or nothing when there were none.
std::string counted(std::size_t count, const char *what) {
    if (count == 0)
        return {};
    return std::to_string(count) + (count == 1 ? " port was " : " ports were ") + what;
}

// What one more look at every port shows of ports that refused: a sensor behind one of them is
// not found however long the search goes on. The names that lead to no port are no refusal.
std::string refusals_seen(const Request &request) {
    std::size_t in_use = 0, denied = 0, not_opened = 0;
    try {
        SystemView view;
        view.dirs = request.dirs;
        const Diagnosis diagnosis = diagnose(view);
        for (const PortCheck &check : diagnosis.checks) {
            in_use += check.outcome == PortOutcome::in_use;
            denied += check.outcome == PortOutcome::permission_denied;
            not_opened += check.outcome == PortOutcome::not_opened;
        }
    } catch (const std::filesystem::filesystem_error &) {
        return {};
    }
    std::vector<std::string> parts;
    for (const std::string &part :
         {counted(in_use, "in use by another program"),
          counted(denied, "refused to this user (permission denied)"),
          counted(not_opened, "refused by the system for another reason")})
        if (!part.empty())
            parts.push_back(part);
    if (parts.empty())
        return {};
    return " The last look saw that " + listed(parts) +
           ": quenlor-setup ports says which, and what to do.";
}

std::string not_found_message(const Request &request, const std::optional<SerialError> &problem) {
    const std::string waited = seconds_text(request.find_timeout);
    if (!request.port) {
        const std::string refusals = refusals_seen(request);
        if (!refusals.empty())
            return "No sensor found within " + waited + "." + refusals;
        return "No sensor found within " + waited +
               ". Check that the sensor is plugged in, then run the command again; or name its "
               "port with --port, such as --port " +
               system_terms(kThisSystem).port_example + ".";
    }
    std::string message = "No sensor answered on " + request.port->toStdString() + " within " +
                          waited +
                          ". Check that the sensor is plugged in there and that the "
                          "port's name is right, then run the command again.";
    if (!problem)
        return message;
    message += "\nThe port said: " + without_full_stop(problem->what()) + ".";
    if (problem->device_gone())
        message += " The port went away while it was in use: check the cable and the adapter.";
    if (problem->access_denied())
        message += " Close any other program that uses the port, or ask for access to the "
                   "serial ports: on Linux, membership of the group that owns the port, most "
                   "often dialout (then log in again).";
    return message;
}

} // namespace

void find_sensor(const Request &request) {
    std::cerr << "Looking for the sensor"
              << (request.port ? " on " + request.port->toStdString() : std::string()) << "..."
              << std::endl;
    auto deadline = Clock::now() + request.find_timeout;
    std::optional<SerialError> problem;
    try {
        while (!look_once(request, problem)) {
            auto now = Clock::now();
            if (now >= deadline)
                throw RunError(kNoSensor, not_found_message(request, problem));
            std::this_thread::sleep_for(std::min<Clock::duration>(kPassInterval, deadline - now));
        }
    } catch (const std::filesystem::filesystem_error &e) {
        throw device_dir_error(request, e);
    }
    // Among several sensors the first found is the one set up: the user must know which.
    std::cerr << "Found the sensor on " << s.name() << "." << std::endl;
}

void say_other_sensors(const Request &request) {
    if (request.port)
        return;
    std::vector<std::string> others;
    try {
        for (const FoundSensor &found : find_all_sensors(request.dirs.dev, {s.name()}))
            others.push_back(found.port);
    } catch (const std::filesystem::filesystem_error &) {
        return;
    }
    if (others.empty())
        return;
    std::cerr << (others.size() == 1 ? "Another sensor answered on " : "Other sensors answered on ")
              << listed(others) << ": this run sets up the one on " << s.name()
              << ". Set up another with --port " << others.front()
              << ", or every one at once with join --all." << std::endl;
}

std::string listed(const std::vector<std::string> &items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

RunError device_dir_error(const Request &request, const std::filesystem::filesystem_error &e) {
    std::string message = "The device directory " + request.dirs.dev;
    if (e.code() == std::errc::no_such_file_or_directory)
        message += " does not exist.";
    else if (e.code() == std::errc::not_a_directory)
        message += " is not a directory.";
    else
        message += " cannot be read: " + e.code().message() + ".";
    if (request.dirs.dev != kDeviceDir)
        message += " Give --device-dir the directory where the sensor's port is linked, such as "
                   "the sensor simulator's, or leave it out to look in " +
                   std::string(kDeviceDir) + ".";
    return RunError(kNoSensor, message);
}
