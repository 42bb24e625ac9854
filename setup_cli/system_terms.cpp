#include "setup_cli/system_terms.h"

namespace {

// The installer puts README.txt beside the programs' folder, with a Start-menu entry.
const SystemTerms kWindows{
    "COM7",
    "  quenlor-setup list\n"
    "  quenlor-setup join \"Café Wi-Fi\" --period \"15 min\"\n"
    "  quenlor-setup --port COM7 join Office --password-file office.pw\n"
    "  quenlor-setup join Office --all --watch --password-file office.pw\n"
    "  quenlor-setup ports\n"
    "The password from a file, in the Command Prompt:\n"
    "  type office.pw | quenlor-setup join Office\n"
    "and from a variable, in PowerShell:\n"
    "  $env:PASSWORD | quenlor-setup join Office\n",
    false,
    "See README.txt in the program's folder (Start menu: Quenlor wifi configurator) for more.",
    "README.txt in the program's folder",
};

const SystemTerms kLinux{
    "/dev/ttyUSB0",
    "  quenlor-setup list\n"
    "  printf '%s\\n' \"$PASSWORD\" | quenlor-setup join \"Café Wi-Fi\" --period \"15 min\"\n"
    "  quenlor-setup --port /dev/ttyUSB0 join Office --password-file office.pw\n"
    "  quenlor-setup join Office --all --watch --password-file office.pw\n"
    "  quenlor-setup ports\n",
    true,
    "See quenlor-setup(1) for more.",
    "the README",
};

// The application bundle carries the program; no manual page is installed.
const SystemTerms kMacos{
    "/dev/cu.usbserial-10",
    "  quenlor-setup list\n"
    "  printf '%s\\n' \"$PASSWORD\" | quenlor-setup join \"Café Wi-Fi\" --period \"15 min\"\n"
    "  quenlor-setup --port /dev/cu.usbserial-10 join Office --password-file office.pw\n"
    "  quenlor-setup join Office --all --watch --password-file office.pw\n"
    "  quenlor-setup ports\n",
    true,
    "See the README for more.",
    "the README",
};

} // namespace

const SystemTerms &system_terms(TermsSystem system) {
    switch (system) {
    case TermsSystem::windows:
        return kWindows;
    case TermsSystem::macos:
        return kMacos;
    case TermsSystem::gnu_linux:
        break;
    }
    return kLinux;
}

std::string help_epilog(const SystemTerms &terms) {
    return std::string("\n"
                       "Exit status:\n"
                       "  0   the sensor joined the network, or the whole list was printed; ports: "
                       "the\n"
                       "      sensor answered on one of the ports\n"
                       "  1   the sensor could not join the network (password, network out of "
                       "reach)\n") +
           (terms.device_dirs ? "  2   no sensor found, --port is not a serial port, or "
                                "--device-dir cannot be\n"
                                "      listed\n"
                              : "  2   no sensor found, or --port is not a serial port\n") +
           "  3   the sensor did not answer in time, or its list of networks was cut\n"
           "  4   the link to the sensor failed (unplugged)\n"
           "  64  the command line or the password input was wrong\n"
           "\n"
           "With join --all: 0 every sensor found joined, 1 at least one did not, 2 no\n"
           "sensor was found within --find-timeout or before Ctrl+C, 3 Ctrl+C twice ended\n"
           "the run before the answers of the sensors sent the settings came.\n"
           "\n"
           "Examples:\n" +
           terms.examples + "\n" + terms.more_help + "\n";
}
