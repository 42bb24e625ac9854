// A bare Qt window of the program's size: what any Qt Widgets program costs to start, against
// which the configurator's own start-up is measured.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(700, 400);
    window.show();
    return app.exec();
}
