// The configurator's window, looking for the sensor in a directory named on the command line
// instead of /dev: with the sensor simulator linked there, the set-up runs without a sensor.
#include "setup_window/language.h"
#include "setup_window/main_window.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv); // takes Qt's own options out of argv
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DEVICE_DIR\n", argv[0]);
        return 2;
    }
    install_translation(QLocale::system().uiLanguages());
    start_configurator(argv[1]);
    return app.exec();
}
