/*
 * Decides from the command line and the environment whether the program ends before its window
 * opens, and with which exit status. answer_startup_options() has read_startup_arguments() sort
 * argv into help, version, operands and the first unknown option, answers these in a fixed order,
 * and asks no_display_named() last. All three read argv and leave it unchanged, so QApplication
 * can still take its own options from it afterwards.
 */
#include "setup_window/startup_options.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string_view>

namespace {

constexpr int kUsageError = 64; // as quenlor-setup's
// Differs from the usage status, so a calling script can tell a missing display from a mistyped
// command line.
constexpr int kNoDisplay = 1;

// English only, like quenlor-setup: no QApplication exists yet, so no translation could be loaded.
const char *const kHelp =
    "Usage: quenlor-configurator [--help | --version]\n"
    "\n"
    "Opens the Quenlor wifi configurator window. It waits for a Quenlor "
    "air-quality sensor on a serial port, lists the Wi-Fi networks the sensor "
    "sees, and sends it the chosen network, its password and the data update "
    "period.\n"
    "\n"
    "It looks for the sensor among the entries of /dev whose names begin with "
    "tty. or cu. (COM1 to COM256 on Windows). From a shell, quenlor-setup does "
    "the same; when the sensor is not found, quenlor-setup ports says why.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and end.\n"
    "  -v, --version  Show the version and end.\n";

// Qt's own options, which QApplication takes out of argv, with one dash or two; the first ones
// take the next argument as their value, or one joined by '='.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowtitle",
                                                    "title",
                                                    "qwindowicon",
                                                    "icon",
                                                    "session",
                                                    "display",
                                                    "name",
                                                    "visual",
                                                    "style",
                                                    "stylesheet"};
// These take no value: `-reverse` is accepted, while `-reverse=1` is reported as an unknown
// option.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "testability",
                                         "nograb",  "dograb",      "sync"};

// The array's size is deduced, so either list can grow without a change here. Only a whole name
// matches: `plat` is not taken for `platform`.
template <std::size_t n> bool among(std::string_view name, const std::string_view (&names)[n]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Windows and macOS always have their desktop; elsewhere the window needs X11's or Wayland's.
constexpr bool kDisplayNamedInTheEnvironment =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    false;
#else
    true;
#endif

// A variable that is set but empty counts as not set: `DISPLAY=` names no display.
bool set(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

StartupArguments read_startup_arguments(int argc, char *argv[]) {
    StartupArguments read;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            read.help = true;
            continue;
        }
        if (arg == "-v" || arg == "--version") {
            read.version = true;
            continue;
        }
        // A lone `-` has no name after its dash, so it counts as an operand, as an empty argument
        // does.
        if (!arg.starts_with('-') || arg == "-") {
            read.operands.emplace_back(arg);
            continue;
        }
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const bool joined_value = name.find('=') != std::string_view::npos;
        // `--style=fusion` leaves `style`. Without an '=', find() gives npos and substr() keeps
        // the whole name.
        name = name.substr(0, name.find('='));
        if (among(name, kQtOptionsWithValue)) {
            // The value is skipped unread: in `-title --help`, `--help` is the title and asks for
            // no help. When the option comes last, the index passes argc and the loop ends.
            if (!joined_value)
                ++i;
        } else if (joined_value || !among(name, kQtFlags)) {
            // Kept with its dashes and any joined value, so that the message quotes what the user
            // typed.
            if (!read.unknown_option)
                read.unknown_option = arg;
        }
    }
    return read;
}

bool no_display_named(int argc, char *argv[]) {
    if (!kDisplayNamedInTheEnvironment)
        return false;
    // One of them is enough. QT_QPA_PLATFORM counts too, since the platform it names, such as
    // offscreen, may need no display.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"))
        return false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        arg = arg.substr(arg.starts_with("--") ? 2 : 1);
        // The name must end there or at an '=', so that `-platformtheme` is not taken for
        // `-platform`.
        if (arg == "platform" || arg.starts_with("platform=") || arg == "display" ||
            arg.starts_with("display="))
            return false;
    }
    return true;
}

std::optional<int> answer_startup_options(int argc, char *argv[]) {
    const StartupArguments arguments = read_startup_arguments(argc, argv);
    // Help comes before the version, and both before any refusal: `--help --bogus` prints the help
    // and returns 0.
    if (arguments.help) {
        std::cout << kHelp;
        return 0;
    }
    if (arguments.version) {
        std::cout << "quenlor-configurator " << QUENLOR_VERSION << "\n";
        return 0;
    }
    // When both kinds of mistake are present, only the option is named. front() is reached only
    // without an unknown option, and this condition then guarantees an operand.
    if (arguments.unknown_option || !arguments.operands.empty()) {
        std::cerr << "quenlor-configurator: "
                  << (arguments.unknown_option ? "unknown option " + *arguments.unknown_option
                                               : "it takes no argument, and was given \"" +
                                                     arguments.operands.front() + "\"")
                  << "\n\n"
                  << kHelp;
        return kUsageError;
    }
    if (no_display_named(argc, argv)) {
        std::cerr << "quenlor-configurator: there is no display to open the window on (neither "
                     "DISPLAY nor WAYLAND_DISPLAY is set); from a shell, quenlor-setup sets up "
                     "the sensor without one.\n";
        return kNoDisplay;
    }
    return std::nullopt;
}
