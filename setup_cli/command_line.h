// The command line of quenlor-setup, read with Qt's QCommandLineParser: the command with its
// network, and every option with its default. Usage errors are thrown as RunError(kUsage).
#pragma once

#include "device_link/bytes.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <string>

enum class Command { list, join, ports };

struct Request {
    Command command = Command::list;
    std::optional<QString> port; // only this port, instead of looking among all of them
    QString device_dir = QStringLiteral("/dev");
    std::chrono::milliseconds find_timeout{10000};
    bool json = false;
    Bytes network; // exactly the bytes the frame carries
    Bytes period;  // UTF-8
    std::optional<QString> password_file;
    std::chrono::milliseconds answer_timeout{60000};
};

// Nothing when the arguments asked for --help or --version, which have then been printed.
std::optional<Request> read_command_line(const QStringList &arguments);

// A time as the messages write it, in the command line's unit: "10 s", "0.5 s".
std::string seconds_text(std::chrono::milliseconds time);
