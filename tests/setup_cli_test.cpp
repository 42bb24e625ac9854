// quenlor-setup run as its own program, the way scripts run it: against the sensor simulator, and
// against sensors played by the test on pseudo-terminals, reading its exit status and output.
#include "name_text/name_text.h"
#include "pty_sensor.h"
#include "tools/simulator_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QStringList kNetworks = {"--network", "Home=s3cret",      "--network", "Café Wi-Fi=croissant",
                               "--network", "Caf\\xE9=latin-1", "--network", "back\\\\slash=x"};
const QList<QByteArray> kNetworkBytes = {"Home", "Caf\xC3\xA9 Wi-Fi", "Caf\xE9", "back\\slash"};
const QStringList kQuick = {"--scan-delay-ms", "200", "--join-delay-ms", "300"};

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts quenlor-setup with `input` as its whole standard input.
void start(QProcess &cli, const QStringList &arguments, const QByteArray &input = {}) {
    cli.start(QUENLOR_SETUP, arguments);
    QVERIFY(cli.waitForStarted());
    // Written out now: the test may play the sensor before it lets QProcess run again.
    cli.write(input);
    while (cli.bytesToWrite() > 0 && cli.waitForBytesWritten()) {
    }
    cli.closeWriteChannel();
}

Run finish(QProcess &cli) {
    Run run;
    if (!cli.waitForFinished(30000))
        return run;
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = cli.readAllStandardOutput();
    run.err = cli.readAllStandardError();
    return run;
}

// A pseudo-terminal for quenlor-setup's standard input; the test types on its master side.
struct Terminal {
    int master = -1;
    int slave = -1;
    char name[256] = "";

    Terminal() {
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        fcntl(master, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    ~Terminal() {
        ::close(slave);
        ::close(master);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool echo_on() const {
        termios now{};
        tcgetattr(slave, &now);
        return (now.c_lflag & ECHO) != 0;
    }
};

const QByteArray kPrompt = "Password for \"Home\": ";

// The state letter of /proc/PID/stat: T while stopped.
char process_state(pid_t pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    QByteArray line = stat.readAll();
    qsizetype after_name = line.lastIndexOf(')');
    return after_name >= 0 && after_name + 2 < line.size() ? line.at(after_name + 2) : '?';
}

Run run_cli(const QStringList &arguments, const QByteArray &input = {}) {
    QProcess cli;
    start(cli, arguments, input);
    return finish(cli);
}

QByteArray drawn(const QByteArray &name) {
    return QByteArray::fromStdString(name_as_text(name.toStdString()));
}

// What the program sent up to and including the frame's end byte.
Bytes frame_from(PtySensor &sensor) {
    Bytes got;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.find('\x03') == Bytes::npos && std::chrono::steady_clock::now() < deadline)
        got += sensor.received(100ms);
    return got;
}

Bytes frame(const Bytes &name, const Bytes &password, const Bytes &period) {
    return "\x01" + name + "\x04" + password + "\x04" + period + "\x03";
}

} // namespace

class SetupCliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimulatorProcess> sim;

    void start_simulator(const QStringList &options = {}) {
        sim = std::make_unique<SimulatorProcess>(SENSOR_SIM, dir->path(),
                                                 kNetworks + kQuick + options);
        QVERIFY2(sim->start(), qPrintable(sim->output()));
    }

    QString sim_link() const { return dir->filePath("tty.quenlor-sim"); }

    QString write_file(const QString &name, const QByteArray &content) {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

    // Starts join Home with `terminal` as standard input; what it wrote on standard error up to
    // its password prompt, or within five seconds.
    QByteArray start_at_password_prompt(QProcess &cli, const Terminal &terminal) {
        cli.setStandardInputFile(QString::fromLocal8Bit(terminal.name));
        cli.start(QUENLOR_SETUP, {"--device-dir", dir->path(), "join", "Home"});
        QByteArray err;
        QDeadlineTimer prompt_bound(5000);
        while (!err.contains(kPrompt) && !prompt_bound.hasExpired()) {
            cli.waitForReadyRead(50);
            err += cli.readAllStandardError();
        }
        return err;
    }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { sim.reset(); }

    void listPrintsEachNameAsTheWindowDrawsIt() {
        start_simulator();
        Run run = run_cli({"--device-dir", dir->path(), "list"});
        QCOMPARE(run.status, 0);
        QByteArray expected;
        for (const QByteArray &name : kNetworkBytes)
            expected += drawn(name) + "\n";
        QCOMPARE(run.out, expected);
        QVERIFY(run.out.contains("Caf\\xE9\n"));
    }

    void listJsonKeepsTheExactBytes() {
        start_simulator();
        Run run = run_cli({"--port", sim_link(), "list", "--json"});
        QCOMPARE(run.status, 0);
        QJsonParseError error;
        QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QJsonArray rows = json.array();
        QCOMPARE(rows.size(), kNetworkBytes.size());
        for (int i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            QCOMPARE(QByteArray::fromHex(row["hex"].toString().toLatin1()), kNetworkBytes[i]);
            QCOMPARE(row["text"].toString().toUtf8(), drawn(kNetworkBytes[i]));
        }
    }

    void aListedNameThatIsNotTextJoinsThroughItsHex() {
        start_simulator();
        Run list = run_cli({"--device-dir", dir->path(), "list", "--json"});
        QCOMPARE(list.status, 0);
        QString hex;
        for (const QJsonValue &row : QJsonDocument::fromJson(list.out).array())
            if (row.toObject()["text"].toString() == QLatin1String("Caf\\xE9"))
                hex = row.toObject()["hex"].toString();
        QVERIFY(!hex.isEmpty());
        Run join = run_cli({"--device-dir", dir->path(), "join", "--hex", hex}, "latin-1\n");
        QCOMPARE(join.status, 0);
        QTRY_VERIFY2_WITH_TIMEOUT(
            sim->output().contains("configuration frame: name \"Caf\\xE9\" [43 61 66 E9]"),
            qPrintable(sim->output()), 5000);
    }

    void joinWithTheSimulator_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("frameLog");

        const QString cafe = "name \"Café Wi-Fi\" [43 61 66 C3 A9 20 57 69 2D 46 69], password "
                             "(hidden), period \"1 min\"";
        QTest::newRow("UTF-8 name, password piped")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\n") << QByteArray() << 0
            << cafe;
        QTest::newRow("wrong password") << QStringList{"join", "Café Wi-Fi"}
                                        << QByteArray("baguette\n") << QByteArray() << 1 << cafe;
        QTest::newRow("password line ends in CR LF")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\r\n") << QByteArray() << 0
            << cafe;
        QTest::newRow("password without a line end")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant") << QByteArray() << 0
            << cafe;
        QTest::newRow("only the first line is the password")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\nsomething else\n")
            << QByteArray() << 0 << cafe;
        QTest::newRow("password from a file, not from standard input")
            << QStringList{"join", "Home", "--period", "15 min"} << QByteArray("wrong\n")
            << QByteArray("s3cret\n") << 0
            << "name \"Home\" [48 6F 6D 65], password (hidden), period \"15 min\"";
        QTest::newRow("name that is not UTF-8, in hex with spaces and capitals")
            << QStringList{"join", "--hex", "43 61 66 E9"} << QByteArray("latin-1\n")
            << QByteArray() << 0
            << "name \"Caf\\xE9\" [43 61 66 E9], password (hidden), period \"1 min\"";
    }

    void joinWithTheSimulator() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, passwordFile);
        QFETCH(int, status);
        QFETCH(QString, frameLog);
        start_simulator();
        QStringList options = {"--device-dir", dir->path()};
        if (!passwordFile.isNull())
            options << "--password-file" << write_file("password", passwordFile);
        Run run = run_cli(options + arguments, input);
        QCOMPARE(run.status, status);
        QTRY_VERIFY2_WITH_TIMEOUT(sim->output().contains("configuration frame: " + frameLog),
                                  qPrintable(sim->output()), 5000);
        QVERIFY(run.out.startsWith(status == 0 ? "Success!" : "Not joined"));
        for (const char *password : {"croissant", "s3cret", "latin-1", "baguette"}) {
            QVERIFY(!run.out.contains(password));
            QVERIFY(!run.err.contains(password));
        }
    }

    void joinSendsTheFrameAndReportsTheAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("ACK") << QByteArray("\x06") << 0;
        QTest::newRow("NAK") << QByteArray("\x15") << 1;
        QTest::newRow("noise, then ACK") << QByteArray("dhcp\x0A\x06") << 0;
        QTest::newRow("noise, then NAK") << QByteArray("\x09\x02\x15") << 1;
    }

    void joinSendsTheFrameAndReportsTheAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        // A port of any name, as a USB adapter's /dev/ttyUSB0 would be.
        PtySensor sensor(*dir, "quenlor on usb");
        QProcess cli;
        start(cli, {"--port", QString::fromStdString(sensor.link_path()), "join", "Home"},
              "s3cret\n");
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send(answer.toStdString());
        Run run = finish(cli);
        QCOMPARE(run.status, status);
    }

    void noAnswerInTimeEndsWithStatus3() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "--timeout", "1", "join", "Home"}, "s3cret\n");
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        auto sent = std::chrono::steady_clock::now();
        Run run = finish(cli);
        auto waited = std::chrono::steady_clock::now() - sent;
        QCOMPARE(run.status, 3);
        QVERIFY(run.err.contains("did not answer within 1 s"));
        QVERIFY(waited >= 900ms);
        QVERIFY(waited < 10s);
    }

    void aSensorUnpluggedWhileWaitingEndsWithStatus4() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "join", "Home"}, "s3cret\n");
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.unplug();
        Run run = finish(cli);
        QCOMPARE(run.status, 4);
        QVERIFY(run.err.contains("Lost the link to the sensor"));
        QVERIFY(run.out.isEmpty());
    }

    void noSensorEndsWithStatus2_data() {
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QByteArray>("probeAnswer");
        QTest::addColumn<bool>("namePort");
        QTest::addColumn<QByteArray>("advice");
        QTest::newRow("no port at all")
            << QString() << QByteArray() << false << QByteArray("No sensor found within 0.5 s");
        QTest::newRow("a port that answers wrongly") << "tty.other" << QByteArray("\x08") << false
                                                     << QByteArray("No sensor found within 0.5 s");
        QTest::newRow("the named port stays silent")
            << "ttyUSB0" << QByteArray() << true << QByteArray("No sensor answered on");
        QTest::newRow("the named port does not exist")
            << QString() << QByteArray() << true << QByteArray("The port said: open");
    }

    void noSensorEndsWithStatus2() {
        QFETCH(QString, linkName);
        QFETCH(QByteArray, probeAnswer);
        QFETCH(bool, namePort);
        QFETCH(QByteArray, advice);
        std::unique_ptr<PtySensor> sensor;
        std::thread answering;
        if (!linkName.isEmpty())
            sensor = std::make_unique<PtySensor>(*dir, linkName.toStdString());
        if (!probeAnswer.isEmpty())
            answering = answer_probe_later(*sensor, probeAnswer[0]);
        QStringList where = {"--device-dir", dir->path()};
        if (namePort)
            where = {"--port", dir->filePath(linkName.isEmpty() ? "missing" : linkName)};
        Run run = run_cli(where + QStringList{"--find-timeout", "0.5", "list"});
        if (answering.joinable())
            answering.join();
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(advice), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    void theSensorIsLookedForAgainEveryHalfSecond() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "--find-timeout", "5", "list"});
        QVERIFY(sensor.await_probe());
        auto first = std::chrono::steady_clock::now();
        QVERIFY(sensor.answer_probe('\x09'));
        auto second = std::chrono::steady_clock::now();
        QCOMPARE(sensor.received(2s), Bytes("\x06"));
        sensor.send("\x02Home\x0A\x03");
        Run run = finish(cli);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("Home\n"));
        QVERIFY(second - first >= 450ms);
    }

    void listShowsTheRowsTheWindowShows_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("no networks") << QByteArray("\x02\x03") << QByteArray();
        QTest::newRow("an empty name between two")
            << QByteArray("\x02\x61\x0A\x0A\x62\x0A\x03") << QByteArray("a\n\nb\n");
        QTest::newRow("noise before the start")
            << QByteArray("boot\x0D\x0A\x02Home\x0A\x03") << QByteArray("Home\n");
        QTest::newRow("end byte right after the last name")
            << QByteArray("\x02\x61\x0A\x62\x03") << QByteArray("a\nb\\x03\n");
    }

    void listShowsTheRowsTheWindowShows() {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, printed);
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "list"});
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(sensor.received(2s), Bytes("\x06"));
        sensor.send(block.toStdString());
        Run run = finish(cli);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, printed);
    }

    void noListInTimeEndsWithStatus3() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "list"});
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(sensor.received(2s), Bytes("\x06"));
        sensor.send("boot v1\x0D\x0A");
        Run run = finish(cli);
        QCOMPARE(run.status, 3);
        QVERIFY(run.err.contains("did not send its list of networks"));
        QVERIFY(run.out.isEmpty());
    }

    void thePasswordTypedOnTheTerminalIsNotEchoed() {
        Terminal terminal;
        QVERIFY(terminal.master >= 0);
        QVERIFY(terminal.echo_on());
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        QByteArray err = start_at_password_prompt(cli, terminal);
        QVERIFY2(err.contains(kPrompt), err.constData());
        QCOMPARE(::write(terminal.master, "s3cret\n", 7), ssize_t{7});
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send("\x06");
        Run run = finish(cli);
        QCOMPARE(run.status, 0);

        char echoed[256];
        ssize_t n = ::read(terminal.master, echoed, sizeof echoed);
        QVERIFY(n > 0); // the line end is shown, so that the next output starts a new line
        QVERIFY(!QByteArray(echoed, static_cast<qsizetype>(n)).contains("s3cret"));
        QVERIFY(!(err + run.err + run.out).contains("s3cret"));
        QVERIFY(terminal.echo_on());
    }

    // Ctrl+Z at the prompt gives the shell its echo back; fg turns it off again for the prompt.
    void aStopAtThePromptGivesTheShellItsEchoBack() {
        Terminal terminal;
        QVERIFY(terminal.master >= 0);
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        // A process group of its own, as a shell gives each job: the system does not stop a
        // process group that no shell could start again (the test's may be such a group).
        cli.setChildProcessModifier([] { ::setpgid(0, 0); });
        QByteArray err = start_at_password_prompt(cli, terminal);
        QVERIFY2(err.contains(kPrompt), err.constData());
        QVERIFY(!terminal.echo_on());
        auto pid = static_cast<pid_t>(cli.processId());
        QCOMPARE(::kill(pid, SIGTSTP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(process_state(pid) == 'T', 5000);
        QVERIFY(terminal.echo_on());
        QCOMPARE(::kill(pid, SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.echo_on(), 5000);
        QCOMPARE(::write(terminal.master, "s3cret\n", 7), ssize_t{7});
        QVERIFY(sensor.answer_probe('\x09'));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send("\x06");
        QCOMPARE(finish(cli).status, 0);
        QVERIFY(terminal.echo_on());
    }

    void passwordInputThatCannotServe_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<QByteArray>("advice");
        QTest::newRow("empty standard input")
            << QByteArray() << QByteArray() << QByteArray("Standard input has no line");
        QTest::newRow("empty password file")
            << QByteArray() << QByteArray("") << QByteArray("has no line for the password");
        QTest::newRow("a first line far too long")
            << QByteArray(5000, 'x') << QByteArray() << QByteArray("is longer than 1024 bytes");
    }

    void passwordInputThatCannotServe() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, passwordFile);
        QFETCH(QByteArray, advice);
        QStringList arguments = {"--device-dir", dir->path(), "join", "Home"};
        if (!passwordFile.isNull())
            arguments << "--password-file" << write_file("password", passwordFile);
        Run run = run_cli(arguments, input);
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains(advice), run.err.constData());
        QVERIFY(!run.err.contains("Looking for the sensor"));
    }

    void aMissingPasswordFileIsAUsageError() {
        Run run = run_cli({"--device-dir", dir->path(), "--password-file", dir->filePath("none"),
                           "join", "Home"});
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains("Cannot read the password file"), run.err.constData());
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("advice");
        QTest::newRow("no command") << QStringList{} << QByteArray("Say what to do");
        QTest::newRow("unknown command")
            << QStringList{"scan"} << QByteArray("no command \"scan\"");
        QTest::newRow("join without a network")
            << QStringList{"join"} << QByteArray("join NETWORK");
        QTest::newRow("join with two networks")
            << QStringList{"join", "My", "Wi-Fi"} << QByteArray("in quotes");
        QTest::newRow("list with a network") << QStringList{"list", "Home"} << QByteArray("list");
        QTest::newRow("unknown option") << QStringList{"--bogus", "list"} << QByteArray("bogus");
        QTest::newRow("password on the command line")
            << QStringList{"--password", "s3cret", "join", "Home"}
            << QByteArray("never taken from the command line");
        QTest::newRow("--json with join")
            << QStringList{"join", "Home", "--json"} << QByteArray("--json does not go with join");
        QTest::newRow("--hex with list")
            << QStringList{"list", "--hex"} << QByteArray("--hex does not go with list");
        QTest::newRow("--period with list")
            << QStringList{"list", "--period", "5 min"} << QByteArray("--period does not go");
        QTest::newRow("odd number of hex digits")
            << QStringList{"join", "--hex", "436"} << QByteArray("pairs of hex digits");
        QTest::newRow("not hex") << QStringList{"join", "--hex", "Home"}
                                 << QByteArray("pairs of hex digits");
        QTest::newRow("time-out that is not a number")
            << QStringList{"join", "Home", "--timeout", "soon"} << QByteArray("number of seconds");
        QTest::newRow("negative find time-out")
            << QStringList{"--find-timeout", "-1", "list"} << QByteArray("number of seconds");
        QTest::newRow("a port and a directory to look in")
            << QStringList{"--port", "/dev/ttyUSB0", "list"} << QByteArray("do not go together");
        QTest::newRow("option without its value")
            << QStringList{"list", "--port"} << QByteArray("port");
        QTest::newRow("name the system could not decode")
            << QStringList{"join", QString("Caf") + QChar::ReplacementCharacter}
            << QByteArray("--hex");
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, advice);
        Run run = run_cli(QStringList{"--device-dir", dir->path()} + arguments, "s3cret\n");
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains(advice), run.err.constData());
        QVERIFY(run.err.contains("quenlor-setup --help"));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.contains("s3cret"));
    }

    void helpAndVersionPrintAndEndWell() {
        Run help = run_cli({"--help"});
        QCOMPARE(help.status, 0);
        for (const char *part : {"list | join NETWORK", "--password-file", "Exit status:", "64"})
            QVERIFY2(help.out.contains(part), part);
        Run version = run_cli({"--version"});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith("quenlor-setup "));
    }
};

QTEST_GUILESS_MAIN(SetupCliTest)
#include "setup_cli_test.moc"
