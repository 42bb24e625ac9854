// The configurator's window, looking for the sensor in a directory named on the command line
// instead of /dev: with the sensor simulator linked there, the set-up runs without a sensor.
#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QLocale>
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kUsageError = 64; // as quenlor-setup's

const char *const kUsage =
    "Usage: demo-configurator [Qt options] DEVICE_DIR\n"
    "\n"
    "Opens the Quenlor wifi configurator window, looking for the sensor among the entries of\n"
    "DEVICE_DIR whose names begin with tty. or cu. instead of /dev: with the sensor simulator\n"
    "started there first (sensor-sim DEVICE_DIR), the set-up runs without a sensor.\n"
    "\n"
    "Options:\n"
    "  -h, --help  Show this help and end.\n"
    "Qt's own options, such as -platform offscreen or -style fusion, go to Qt.\n";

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
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "testability",
                                         "nograb",  "dograb",      "sync"};

template <std::size_t n> bool among(std::string_view name, const std::string_view (&names)[n]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

struct Arguments {
    bool help = false;
    std::optional<std::string> unknown_option;
    std::vector<std::string> directories;
};

// Read before QApplication exists, which without a display would end the program before it could
// answer --help or refuse an unknown option.
Arguments read_arguments(int argc, char *argv[]) {
    Arguments read;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            read.help = true;
            continue;
        }
        if (!arg.starts_with('-')) {
            read.directories.emplace_back(arg);
            continue;
        }
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const bool joined_value = name.find('=') != std::string_view::npos;
        name = name.substr(0, name.find('='));
        if (among(name, kQtOptionsWithValue)) {
            if (!joined_value)
                ++i;
        } else if (joined_value || !among(name, kQtFlags)) {
            if (!read.unknown_option)
                read.unknown_option = arg;
        }
    }
    return read;
}

int usage_error(const std::string &problem) {
    std::cerr << "demo-configurator: " << problem << "\n\n" << kUsage;
    return kUsageError;
}

} // namespace

int main(int argc, char *argv[]) {
    const Arguments arguments = read_arguments(argc, argv);
    if (arguments.help) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.unknown_option)
        return usage_error("unknown option " + *arguments.unknown_option);
    if (arguments.directories.size() != 1)
        return usage_error(arguments.directories.empty() ? "the device directory is missing"
                                                         : "one device directory only");
    QApplication app(argc, argv);
    install_translation(QLocale::system().uiLanguages());
    if (!start_configurator(arguments.directories.front()))
        return 0;
    return app.exec();
}
