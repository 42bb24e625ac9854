#include "setup_window/main_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    start_configurator();
    return app.exec();
}
