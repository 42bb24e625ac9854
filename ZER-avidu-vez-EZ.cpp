#include "setup_window/language.h"
#include "setup_window/main_window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    install_translation(QLocale::system().uiLanguages());
    start_configurator();
    return app.exec();
}
