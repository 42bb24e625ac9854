// What quenlor-setup's help and advice say in each system's own terms: the name of a port, how a
// shell there passes a password on, the options that exist there, and where the longer help is.
// A pure table with every system's row, so that each row builds and is tested on every system;
// the program uses its own system's.
#pragma once

#include <string>

enum class TermsSystem { gnu_linux, macos, windows };

struct SystemTerms {
    // A port as a user there names it: "--port " and this.
    const char *port_example;
    // The help's examples, a line each, indented, in the shells of the system.
    const char *examples;
    // Whether --device-dir and --sys-dir are offered: only where ports are files in a directory.
    bool device_dirs;
    // Where the longer help is, as its own sentence: "See ... for more."
    const char *more_help;
    // Where "Sensor not found?" is explained.
    const char *not_found_help;
};

const SystemTerms &system_terms(TermsSystem system);

#if defined(_WIN32)
inline constexpr TermsSystem kThisSystem = TermsSystem::windows;
#elif defined(__APPLE__)
inline constexpr TermsSystem kThisSystem = TermsSystem::macos;
#else
inline constexpr TermsSystem kThisSystem = TermsSystem::gnu_linux;
#endif

// The help's text after the options: how it ends, then the examples and where to read more.
std::string help_epilog(const SystemTerms &terms);
