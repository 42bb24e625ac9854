// The window programs' --help and --version, and the demo window's refusal of a wrong command line,
// run as their own programs where there is no display at all: they answer before Qt looks for one.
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
    QByteArray err;
};

Run run_window(const QStringList &arguments, const QString &program = CONFIGURATOR) {
    QProcess window;
    window.setProcessEnvironment(without_display());
    window.start(program, arguments);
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
    run.err = window.readAllStandardError();
    return run;
}

} // namespace

class StartupOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    // Without an option the window needs a display: without one it says so in a sentence and
    // ends with 1, where Qt would abort with its own message.
    void withoutADisplayTheWindowSaysSo() {
        Run run = run_window({});
        QVERIFY(run.finished);
        QVERIFY(run.normal_exit);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("there is no display to open the window on"),
                 run.err.constData());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.out.isEmpty());
    }

    // What the window program does not take is refused with its usage, before the window and
    // whether or not there is a display.
    void aCommandLineItDoesNotTakeIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unknown option")
            << QStringList{"--device-dir", "/tmp"} << QByteArray("unknown option --device-dir");
        QTest::newRow("a stray argument")
            << QStringList{"/tmp"} << QByteArray("it takes no argument, and was given \"/tmp\"");
        QTest::newRow("unknown option after Qt's own")
            << QStringList{"-platform", "offscreen", "--bogus"}
            << QByteArray("unknown option --bogus");
    }
    void aCommandLineItDoesNotTakeIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        Run run = run_window(arguments);
        QVERIFY(run.normal_exit);
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains(expected), run.err.constData());
        QVERIFY(run.err.contains("Usage: quenlor-configurator"));
        QVERIFY(run.out.isEmpty());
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

    // The demo window on a directory of one's choosing: its help, and a command line it cannot
    // start with, which it refuses with the usage on standard error.
    void demoConfiguratorAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << QByteArray("Usage: demo-configurator [Qt options] DEVICE_DIR");
        QTest::newRow("-h after a directory")
            << QStringList{"/tmp", "-h"} << 0 << QByteArray("-h, --help");
        QTest::newRow("--help after one of Qt's own options")
            << QStringList{"-platform", "xcb", "--help"} << 0 << QByteArray("DEVICE_DIR");
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 64 << QByteArray("unknown option --bogus");
        QTest::newRow("unknown option beside a directory")
            << QStringList{"/tmp", "-x"} << 64 << QByteArray("unknown option -x");
        QTest::newRow("unknown option after Qt's own options")
            << QStringList{"-platform", "xcb", "--style=fusion", "-reverse", "--bogus", "/tmp"}
            << 64 << QByteArray("unknown option --bogus");
        QTest::newRow("no directory")
            << QStringList{} << 64 << QByteArray("the device directory is missing");
        QTest::newRow("the value of Qt's option is no directory")
            << QStringList{"-platform", "xcb"} << 64
            << QByteArray("the device directory is missing");
        QTest::newRow("two directories")
            << QStringList{"/tmp", "/dev"} << 64 << QByteArray("one device directory only");
    }
    void demoConfiguratorAnswersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, expected);
        Run run = run_window(arguments, DEMO_CONFIGURATOR);
        QVERIFY(run.normal_exit);
        QCOMPARE(run.status, status);
        const QByteArray &said = status == 0 ? run.out : run.err;
        QVERIFY2(said.contains(expected), said.constData());
        QVERIFY2(said.contains("Usage: demo-configurator"), said.constData());
        QVERIFY2((status == 0 ? run.err : run.out).isEmpty(), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(StartupOptionsTest)
#include "startup_options_test.moc"
