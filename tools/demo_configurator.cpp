// The configurator's window, looking for the sensor in a directory named on the command line
// instead of /dev: with the sensor simulator linked there, the set-up runs without a sensor.
#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/startup_options.h"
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

int usage_error(const std::string &problem) {
    std::cerr << "demo-configurator: " << problem << "\n\n" << kUsage;
    return kUsageError;
}

} // namespace

int main(int argc, char *argv[]) {
    const StartupArguments arguments = read_startup_arguments(argc, argv);
    if (arguments.help) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.version)
        return usage_error("unknown option --version");
    if (arguments.unknown_option)
        return usage_error("unknown option " + *arguments.unknown_option);
    if (arguments.operands.size() != 1)
        return usage_error(arguments.operands.empty() ? "the device directory is missing"
                                                      : "one device directory only");
    QApplication app(argc, argv);
    install_translation(QLocale::system().uiLanguages());
    if (!start_configurator(arguments.operands.front()))
        return 0;
    return app.exec();
}
