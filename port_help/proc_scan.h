// The running programs as Linux's /proc shows them: which hold a port open, and whether one of a
// name runs (brltty, which takes some converters for braille displays; ModemManager, which
// probes new modem ports). The proc root is a parameter, so that tests read trees of their own;
// where there is no such tree, as on Windows and macOS, nothing is found.
#pragma once

#include "device_link/system_dirs.h"

#include <string>
#include <vector>

struct RunningProgram {
    long pid = 0;
    std::string name; // as the kernel keeps it (comm): at most 15 bytes of the program's name

    bool operator==(const RunningProgram &) const = default;
};

// The programs that have `device_path` (/dev/ttyUSB0 as the kernel names it, not a link to it)
// open, in process number order. Only where this user may look: the open files of another
// user's programs are hidden unless this one is root.
std::vector<RunningProgram> programs_holding(const std::string &device_path,
                                             const std::string &proc_dir = kProcDir);

// True when a program of exactly `name` runs.
bool program_running(const std::string &name, const std::string &proc_dir = kProcDir);
