// The window program's --help and --version, run as its own program where there is no display at
// all: they answer before Qt looks for one.
#include <QProcess>
#include <QtTest>

namespace {

QProcessEnvironment without_display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

struct Run {
    bool finished = false;
    bool normal_exit = false;
    int status = -1;
    QByteArray out;
};

Run run_window(const QStringList &arguments) {
    QProcess window;
    window.setProcessEnvironment(without_display());
    window.start(CONFIGURATOR, arguments);
    Run run;
    if (!window.waitForFinished(30000)) {
        window.kill();
        window.waitForFinished();
        return run;
    }
    run.finished = true;
    run.normal_exit = window.exitStatus() == QProcess::NormalExit;
    run.status = window.exitCode();
    run.out = window.readAllStandardOutput();
    return run;
}

} // namespace

class StartupOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    // Without an option the window needs a display, and Qt ends the program without one: the
    // environment of the next test is truly one without a display.
    void withoutADisplayTheWindowCannotStart() {
        Run run = run_window({});
        QVERIFY(run.finished);
        QVERIFY(!run.normal_exit || run.status != 0);
    }

    void answeredWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("--help") << QStringList{"--help"}
                                << QByteArray("Usage: quenlor-configurator [--help | --version]");
        QTest::newRow("-h") << QStringList{"-h"} << QByteArray("tty. or cu.");
        QTest::newRow("--version")
            << QStringList{"--version"} << QByteArray("quenlor-configurator " PROJECT_VERSION "\n");
        QTest::newRow("-v after one of Qt's own options")
            << QStringList{"-platform", "xcb", "-v"}
            << QByteArray("quenlor-configurator " PROJECT_VERSION "\n");
    }
    void answeredWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        Run run = run_window(arguments);
        QVERIFY(run.normal_exit);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(expected), run.out.constData());
    }
};

QTEST_GUILESS_MAIN(StartupOptionsTest)
#include "startup_options_test.moc"
