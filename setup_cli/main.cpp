// quenlor-setup: sets up Quenlor sensors from a shell or a script, on the same device link as the
// window. Progress and errors go to standard error, results to standard output, and the exit
// status says how the run ended.
#include "device_link/serial_port.h"
#include "setup_cli/command_line.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/terminal.h"

#include <QCoreApplication>
#include <iostream>

namespace {

int run(const QStringList &arguments) {
    std::optional<Request> request = read_command_line(arguments);
    if (!request)
        return kDone;
    return request->command(*request);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenlor-setup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENLOR_SETUP_VERSION));
    prepare_console_output();
    try {
        return run(QCoreApplication::arguments());
    } catch (const RunError &e) {
        std::cerr << e.what() << std::endl;
        return e.status();
    } catch (const SerialError &e) {
        std::cerr << "Lost the link to the sensor (" << e.what()
                  << "). Check that it is still plugged in, then run the command again."
                  << std::endl;
        return kLinkLost;
    }
}
