// The command line of quenlor-setup, read with Qt's QCommandLineParser: the command with its
// network, and every option with its default. The commands are the rows of one table in
// command_line.cpp, from which the help and the refusal of options a command does not take come.
// Usage errors are thrown as RunError(kUsage).
#pragma once

#include "device_link/bytes.h"
#include "device_link/config_frame.h"
#include "device_link/system_dirs.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <string>

struct Request;

// What a command does once its command line has been read: the exit status, or a thrown RunError
// or SerialError.
using CommandHandler = int (*)(const Request &);

struct Request {
    CommandHandler command = nullptr;
    std::optional<QString> port; // only this port, instead of looking among all of them
    // --device-dir, and for ports --sys-dir, as the system's bytes.
    SystemDirs dirs;
    std::chrono::milliseconds find_timeout{10000};
    bool json = false;
    bool json_lines = false; // join --all: one JSON object a line, as each answer comes
    Bytes network;           // exactly the bytes the frame carries
    Bytes period;            // UTF-8
    std::optional<QString> password_file;
    std::chrono::milliseconds answer_timeout = kAnswerTimeout;
    bool details = false; // join: what support needs to know, on standard error at the end
    bool all = false;     // join: every sensor that answers, each on its own link
    bool watch = false;   // join --all: keep looking, and set up each sensor as it comes
};

// Nothing when the arguments asked for --help or --version, which have then been printed.
std::optional<Request> read_command_line(const QStringList &arguments);

// A time as the messages write it, in the command line's unit: "10 s", "0.5 s".
std::string seconds_text(std::chrono::milliseconds time);
