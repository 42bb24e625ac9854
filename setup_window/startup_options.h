// The window programs' command lines, read before Qt starts: --help and --version need no
// display, and Qt without one ends the program before it could answer or refuse anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A command line as the window programs read it: Qt's own options (-platform xcb, -style=fusion,
// -reverse, ...) are left to QApplication and counted as none of these.
struct StartupArguments {
    bool help = false;
    bool version = false;
    // The first option that is neither the program's nor Qt's.
    std::optional<std::string> unknown_option;
    // The arguments that are no option, in order.
    std::vector<std::string> operands;
};
StartupArguments read_startup_arguments(int argc, char *argv[]);

// True when the window can have no display to open on: a system whose windows need one named in
// the environment (X11, Wayland) where none is, and no platform is named either.
bool no_display_named(int argc, char *argv[]);

// The window program's answer to its command line, before its window: the exit status once the
// help or the version has been printed on standard output (0), or a command line it does not
// take has been refused with its usage on standard error (64), or it has said that there is no
// display to open on (1); nothing when the window is to start.
std::optional<int> answer_startup_options(int argc, char *argv[]);
