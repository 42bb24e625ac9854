// quenlor-setup: sets up Quenlor sensors from a shell or a script, on the same device link as the
// window. Progress and errors go to standard error, results to standard output, and the exit
// status says how the run ended.
#include "device_link/serial_port.h"
#include "setup_cli/command_line.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"
#include "setup_cli/frame_fields.h"
#include "setup_cli/join_network.h"
#include "setup_cli/list_networks.h"
#include "setup_cli/password.h"
#include "setup_cli/report_ports.h"
#include "setup_cli/terminal.h"

#include <QCoreApplication>
#include <iostream>

namespace {

int run(const QStringList &arguments) {
    std::optional<Request> request = read_command_line(arguments);
    if (!request)
        return kDone;
    if (request->command == Command::ports)
        return report_ports(*request);
    if (request->command == Command::list) {
        find_sensor(*request);
        return list_networks(*request);
    }
    // Asked for before the sensor is looked for, so that the time-outs do not run while the
    // installer types.
    Bytes password = read_password(request->password_file, request->network);
    refuse_frame_breaking_bytes(password, "The password");
    find_sensor(*request);
    return join_network(*request, password);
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
