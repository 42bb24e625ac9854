#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/startup_options.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[]) {
    if (std::optional<int> status = answer_startup_options(argc, argv))
        return *status;
    QApplication app(argc, argv);
    install_translation(QLocale::system().uiLanguages());
    if (!start_configurator())
        return 0;
    return app.exec();
}
