#include "setup_window/startup_options.h"

#include <iostream>
#include <string_view>

namespace {

// English only, like quenlor-setup: no QApplication exists yet, so no translation could be loaded.
void print_help() {
    std::cout << "Usage: quenlor-configurator [--help | --version]\n"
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
}

} // namespace

std::optional<int> answer_startup_options(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            print_help();
            return 0;
        }
        if (option == "--version" || option == "-v") {
            std::cout << "quenlor-configurator " << QUENLOR_VERSION << "\n";
            return 0;
        }
    }
    return std::nullopt;
}
