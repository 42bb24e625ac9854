// The window program's own options, --help and --version, answered before Qt starts: they need
// no display, and Qt without one ends the program before it could answer.
#pragma once

#include <optional>

// The exit status when the arguments asked for the help or the version, which has then been
// printed on standard output; nothing when the window is to start.
std::optional<int> answer_startup_options(int argc, char *argv[]);
