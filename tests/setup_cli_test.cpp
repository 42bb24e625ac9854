// quenlor-setup run as its own program, the way scripts run it: against the sensor simulator, and
// against sensors played by the test on pseudo-terminals, reading its exit status and output.
#include "cli_run.h"
#include "interactive_shell.h"
#include "name_text/name_text.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"
#include "sysfs_tree.h"
#include "tools/simulator_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <memory>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using namespace sensor_bytes;

// The simulator's networks as NAME=PASSWORD, with its backslash escapes. C++ halves the
// backslashes first, so the simulator reads Caf\xE9, which stands for the single byte E9, and
// back\\slash, which stands for one backslash. The order matters: the list tests compare the
// printed rows with kNetworkBytes by position.
const QStringList kNetworks = {"--network", "Home=s3cret",      "--network", "Café Wi-Fi=croissant",
                               "--network", "Caf\\xE9=latin-1", "--network", "back\\\\slash=x"};
// The same four names as raw bytes, in the order of kNetworks. The second is valid UTF-8 (C3 A9 is
// é) and the third is not, since a lone E9 starts a sequence that never ends. A name added to one
// list must be added to the other at the same place.
const QList<QByteArray> kNetworkBytes = {"Home", "Caf\xC3\xA9 Wi-Fi", "Caf\xE9", "back\\slash"};
// Given to the simulator at each start, so that a scan and a join take a fraction of a second
// while still not being instant.
const QStringList kQuick = {"--scan-delay-ms", "200", "--join-delay-ms", "300"};

// A pseudo-terminal for quenlor-setup's standard input; the test types on its master side.
struct Terminal {
    // Stays -1 when openpty fails; the constructor cannot report this itself, so tests check
    // master >= 0 before they use the terminal.
    int master = -1;
    // Held open by the test for the object's whole life. echo_on() asks through it, and on Linux a
    // read from the master fails with EIO once no slave is open, so the test could not read what
    // was echoed after the program has ended.
    int slave = -1;
    // The path of the slave side. The program under test gets this path as its standard input and
    // opens the terminal for itself.
    char name[256] = "";

    Terminal() {
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        // Without close-on-exec, both ends would be inherited by each program the test starts, and
        // would stay open there after the test has closed its own.
        fcntl(master, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    // After a failed openpty both descriptors are -1, and close(-1) merely returns an error.
    ~Terminal() {
        ::close(slave);
        ::close(master);
    }
    // The object owns two descriptors: a copy would close them a second time, by when the numbers
    // might belong to another file.
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Echo is a setting of the terminal, not of one descriptor, so the test's own slave descriptor
    // shows what the program changed through the one it opened. Should tcgetattr fail, the zeroed
    // structure reads as echo off.
    bool echo_on() const {
        termios now{};
        tcgetattr(slave, &now);
        return (now.c_lflag & ECHO) != 0;
    }
};

// The prompt for the network Home, byte for byte with its trailing space. The terminal tests wait
// for it before they type, because the program has echo off by the time the prompt can be read.
const QByteArray kPrompt = "Password for \"Home\": ";

// The expected printed form comes from name_as_text, so a test that compares with drawn() checks
// that the program uses the same drawing, not what the drawing looks like.
// listPrintsEachNameAsTheWindowDrawsIt therefore also looks for one form written out in full.
QByteArray drawn(const QByteArray &name) {
    return QByteArray::fromStdString(name_as_text(name.toStdString()));
}

// What the program sent up to and including the frame's end byte.
Bytes frame_from(PtySensor &sensor) {
    // Collects pieces of up to 100 ms each, since a frame may arrive in several reads. After five
    // seconds it returns whatever has come, so a missing or cut frame fails the caller's
    // comparison instead of hanging the test. Bytes that arrive in the same piece after the end
    // byte are returned too, and make the comparison fail.
    Bytes got;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.find(kEtx) == Bytes::npos && std::chrono::steady_clock::now() < deadline)
        got += sensor.received(100ms);
    return got;
}

// The expected frame: start byte, name, password and period with an EOT between them, then the end
// byte. For Home, s3cret and 1 min that is 01, "Home", 04, "s3cret", 04, "1 min", 03. Nothing is
// escaped, as the program refuses fields that hold 03 or 04.
Bytes frame(const Bytes &name, const Bytes &password, const Bytes &period) {
    return kSoh + name + kEot + password + kEot + period + kEtx;
}

// The same arguments run as the unprivileged user nobody, as a user without root would run them.
// The program is run from a copy in `dir`, since the build tree may lie where nobody cannot reach
// (a clone under /root); it links no library of the build tree.
Run run_as_nobody(const QTemporaryDir &dir, const QStringList &arguments) {
    // Copied once for each directory: a test that calls this several times runs the same copy
    // again. The directory must already be open to other users, which open_to_others sees to,
    // because QTemporaryDir makes it for its owner alone. If the copy cannot be made, a default
    // Run is returned.
    const QString copy = dir.filePath("quenlor-setup");
    if (!QFile::exists(copy) && !QFile::copy(QUENLOR_SETUP, copy))
        return {};
    // Owner and others may run the copy, the owning group gets nothing. The program started as
    // 65534 falls under "others", so those are the bits that count.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
    QProcess cli;
    // Changing the user id alone would keep root's supplementary groups, and one of them might
    // open a port that nobody may not. The "--" ends setpriv's own options, so those in the
    // arguments reach quenlor-setup.
    cli.start("setpriv",
              QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", copy} +
                  arguments);
    // Nothing is written to this program; closing the channel gives it an end of input instead of
    // a wait for more.
    cli.closeWriteChannel();
    return finish(cli);
}

// Lets the user nobody see what the test puts in `dir`, and open `path` when `mode` allows it.
bool open_to_others(const QTemporaryDir &dir, const std::string &path, mode_t mode) {
    // Two steps, both needed: 0755 on the directory lets another user list it and pass through it,
    // and the mode on the path decides whether the port itself opens. The callers pass the slave's
    // own path, whose mode the test varies: 0666, 0600 and later 0660.
    return chmod(dir.path().toLocal8Bit().constData(), 0755) == 0 && chmod(path.c_str(), mode) == 0;
}

// The text after "PORT: " in the first line that starts so, or an empty array if there is none.
// Matching the colon and space as well keeps tty.a from matching a line about tty.ab. For a port
// path of 8 characters the text starts at index 10.
QByteArray line_of(const QByteArray &out, const std::string &port) {
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith(QByteArray::fromStdString(port) + ": "))
            return line.mid(static_cast<qsizetype>(port.size()) + 2);
    return {};
}

// Finds a row by its port, so callers need not know the order of the rows. Output that is not a
// JSON array, or has no such row, gives an empty object, whose fields then read as empty strings
// and fail the comparison.
QJsonObject json_row_of(const QByteArray &out, const std::string &port) {
    for (const QJsonValue &row : QJsonDocument::fromJson(out).array())
        if (row.toObject()["port"].toString() == QString::fromStdString(port))
            return row.toObject();
    return {};
}

} // namespace

// Each test row works in a temporary directory of its own, which takes the place of /dev: the
// simulator or the PtySensor objects put their ports there, and the program is pointed at it with
// --device-dir or --port. Sensors, threads and processes are locals of a test, so those that
// outlast a check must be ended or joined inside it.
class SetupCliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Null unless the test called start_simulator(). Declared after dir, so that it is destroyed
    // first, while the directory it works in still exists.
    std::unique_ptr<SimulatorProcess> sim;

    void start_simulator(const QStringList &options = {}) {
        // A failed start marks the test as failed and prints the simulator's output. QVERIFY2
        // returns from this helper only, so the calling test still runs its next lines.
        sim = std::make_unique<SimulatorProcess>(SENSOR_SIM, dir->path(),
                                                 kNetworks + kQuick + options);
        QVERIFY2(sim->start(), qPrintable(sim->output()));
    }

    // The name under which the simulator's port is expected in the directory. Used where a test
    // names the port with --port instead of letting the program search.
    QString sim_link() const { return dir->filePath("tty.quenlor-sim"); }

    // Returns the file's full path, or an empty string if it could not be opened or written in
    // full. Empty content is no failure: 0 bytes written equals a size of 0, and the file exists.
    // The file is closed on return, so the program sees all of it.
    QString write_file(const QString &name, const QByteArray &content) {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

    // Starts join Home with `terminal` as standard input; what it wrote on standard error up to
    // its password prompt, or within five seconds.
    QByteArray start_at_password_prompt(QProcess &cli, const Terminal &terminal) {
        // The program must have a real terminal as its input, otherwise it reads a line without a
        // prompt and without touching echo. QProcess opens the file by name, which is why Terminal
        // keeps the path.
        cli.setStandardInputFile(QString::fromLocal8Bit(terminal.name));
        cli.start(QUENLOR_SETUP, {"--device-dir", dir->path(), "join", "Home"});
        QByteArray err;
        QDeadlineTimer prompt_bound(5000);
        // waitForReadyRead watches the current read channel, standard output by default, so the
        // prompt on standard error does not end the wait. Slices of 50 ms let the loop look for it
        // again and again until the bound. What is read here is gone from the process's buffer:
        // callers who check all of standard error must add this return value to run.err.
        while (!err.contains(kPrompt) && !prompt_bound.hasExpired()) {
            cli.waitForReadyRead(50);
            err += cli.readAllStandardError();
        }
        return err;
    }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    // Ends the simulator while its directory is still there; the next init() then replaces the
    // directory, which removes the old one.
    void cleanup() { sim.reset(); }

    void listPrintsEachNameAsTheWindowDrawsIt() {
        start_simulator();
        Run run = run_cli({"--device-dir", dir->path(), "list"});
        QCOMPARE(run.status, 0);
        QByteArray expected;
        for (const QByteArray &name : kNetworkBytes)
            expected += drawn(name) + "\n";
        QCOMPARE(run.out, expected);
        // The expected text above was made by the same drawing function, so this line pins one
        // result by hand: the byte E9 must come out as the four characters \xE9.
        QVERIFY(run.out.contains("Caf\\xE9\n"));
    }

    void listJsonKeepsTheExactBytes() {
        start_simulator();
        // Names the port instead of searching the directory, so that list is run in both ways
        // between this test and the one before.
        Run run = run_cli({"--port", sim_link(), "list", "--json"});
        QCOMPARE(run.status, 0);
        QJsonParseError error;
        QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QJsonArray rows = json.array();
        // Comes before the loop on purpose: a failed QCOMPARE leaves the test, so the index below
        // cannot run past the end of kNetworkBytes.
        QCOMPARE(rows.size(), kNetworkBytes.size());
        for (int i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            // JSON text is Unicode and cannot hold a lone byte E9, so the hex field is what
            // carries the name exactly. Here Caf and E9 must come back as the four bytes 43 61 66
            // E9.
            QCOMPARE(QByteArray::fromHex(row["hex"].toString().toLatin1()), kNetworkBytes[i]);
            QCOMPARE(row["text"].toString().toUtf8(), drawn(kNetworkBytes[i]));
        }
    }

    // The round trip a script would make: read the hex from list --json, hand it to join --hex
    // unchanged, and find the same four bytes in the simulator's log. The printed text could not
    // be used for this, as it shows E9 as the characters \xE9.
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
        // The simulator is another process, and its log may reach the test after join has already
        // ended. Hence a check repeated for up to five seconds instead of a single look.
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

        // What the simulator logs for the frame: é appears as its two UTF-8 bytes C3 A9, so the
        // name of 10 characters has 11 bytes. The period is "1 min" because these rows give no
        // --period, which also pins the default.
        const QString cafe = "name \"Café Wi-Fi\" [43 61 66 C3 A9 20 57 69 2D 46 69], password "
                             "(hidden), period \"1 min\"";
        QTest::newRow("UTF-8 name, password piped")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\n") << QByteArray() << 0
            << cafe;
        // The frame is as well formed as in the other rows and is logged the same way; only the
        // simulator's refusal makes the status 1. This tells "sent and refused" from "not sent".
        QTest::newRow("wrong password") << QStringList{"join", "Café Wi-Fi"}
                                        << QByteArray("baguette\n") << QByteArray() << 1 << cafe;
        QTest::newRow("password line ends in CR LF")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\r\n") << QByteArray() << 0
            << cafe;
        QTest::newRow("password without a line end")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant") << QByteArray() << 0
            << cafe;
        // Had the second line been sent too, or joined to the first, the simulator would refuse
        // the password and the status would be 1.
        QTest::newRow("only the first line is the password")
            << QStringList{"join", "Café Wi-Fi"} << QByteArray("croissant\nsomething else\n")
            << QByteArray() << 0 << cafe;
        // Standard input holds a wrong password here, so status 0 proves that the file was used.
        // The period of 15 min is checked in the same row through the logged frame.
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
        // A null array means no --password-file at all. QByteArray("") is not null and would make
        // an empty file, a difference that passwordInputThatCannotServe relies on.
        if (!passwordFile.isNull())
            options << "--password-file" << write_file("password", passwordFile);
        Run run = run_cli(options + arguments, input);
        QCOMPARE(run.status, status);
        QTRY_VERIFY2_WITH_TIMEOUT(sim->output().contains("configuration frame: " + frameLog),
                                  qPrintable(sim->output()), 5000);
        QVERIFY(run.out.startsWith(status == 0 ? "Success!" : "Not joined"));
        // All the passwords used in the rows are looked for in each run, on both streams, whether
        // the join was accepted or refused.
        for (const char *password : {"croissant", "s3cret", "latin-1", "baguette"}) {
            QVERIFY(!run.out.contains(password));
            QVERIFY(!run.err.contains(password));
        }
    }

    // The answer is what the sensor sends after the frame: bytes it sent before, with its answer
    // to the probe or at rest, are none.
    void joinSendsTheFrameAndReportsTheAnswer_data() {
        QTest::addColumn<QByteArray>("probe_answer");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        // The byte by which a sensor answers the probe. Each row sends it first, because the
        // program sends no frame until a port has answered so.
        const QByteArray found(1, kFound);
        QTest::newRow("ACK") << found << QByteArray(1, kAck) << 0;
        QTest::newRow("NAK") << found << QByteArray(1, kNak) << 1;
        // Status 0 needs the program to read past bytes that are neither ACK nor NAK instead of
        // judging by the first byte that arrives.
        QTest::newRow("noise, then ACK") << found << QByteArray("dhcp\n") + kAck << 0;
        QTest::newRow("noise, then NAK") << found << QByteArray(1, kFound) + kStx + kNak << 1;
        // The ACK comes along with the answer to the probe, before any frame. If it were taken as
        // the reply to the join, the status would be 0 although the sensor then refuses with NAK.
        // The next row is the mirror image, where an old NAK would turn a success into status 1.
        QTest::newRow("an ACK before the frame, then NAK")
            << found + kAck << QByteArray(1, kNak) << 1;
        QTest::newRow("a NAK before the frame, then ACK")
            << found + kNak << QByteArray(1, kAck) << 0;
    }

    void joinSendsTheFrameAndReportsTheAnswer() {
        QFETCH(QByteArray, probe_answer);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        // A port of any name, as a USB adapter's /dev/ttyUSB0 would be.
        PtySensor sensor(*dir, "quenlor on usb");
        QProcess cli;
        start(cli, {"--port", QString::fromStdString(sensor.link_path()), "join", "Home"},
              "s3cret\n");
        // The probe is awaited and answered in two steps, not with answer_probe, because some rows
        // answer with two bytes that must go out together.
        QVERIFY(sensor.await_probe());
        sensor.send(probe_answer.toStdString());
        // The answer may be sent only once the whole frame has been read. Sent earlier, it would
        // count among the bytes from before the frame, which the program is expected to ignore.
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send(answer.toStdString());
        Run run = finish(cli);
        QCOMPARE(run.status, status);
    }

    // Standard error names the port the sensor was found on, whether looked for or named, and
    // warns, as the window does, about a password no Wi-Fi network takes, which is still sent.
    void joinNamesThePortAndWarnsAboutThePassword_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("name_warned");
        const QByteArray home("Home");
        // Nine bytes, inside the range of 8 to 63, so neither warning is due. The two first rows
        // differ only in how the port is found.
        QTest::newRow("found among the ports")
            << false << home << QByteArray("s3cret-pw") << false << false;
        QTest::newRow("the port named")
            << true << home << QByteArray("s3cret-pw") << false << false;
        QTest::newRow("7 characters") << false << home << QByteArray("s3cret7") << true << false;
        QTest::newRow("64, not hexadecimal")
            << true << home << QByteArray(64, 'g') << true << false;
        // 64 hexadecimal digits are the written form of a 256-bit Wi-Fi key rather than a
        // passphrase, so no warning is expected, while the 64 letters g in the row above are too
        // long for a passphrase and are no key.
        QTest::newRow("64 hexadecimal digits")
            << true << home << QByteArray(64, 'F') << false << false;
        // The limit is in bytes: 40 Cyrillic letters are 80.
        QTest::newRow("40 Cyrillic letters")
            << false << home << QByteArray("\xD0\xB6").repeated(40) << true << false;
        // The input is then a lone line end: a line that is there but empty. This differs from
        // input with no line at all, which passwordInputThatCannotServe expects to be refused.
        QTest::newRow("empty: an open network")
            << false << home << QByteArray("") << false << false;
        // The name's limit is in bytes, not characters.
        QTest::newRow("a name of 32 bytes") << false << QByteArray("Caf\xC3\xA9").repeated(6) + "42"
                                            << QByteArray("s3cret-pw") << false << false;
        // Sixteen é of two bytes each and an x make 33 bytes, one too many, in 17 characters. A
        // check that counted characters would stay silent here. The row above has 6 times 5 bytes
        // and 2 more, exactly 32, and must not warn.
        QTest::newRow("a name of 33 bytes in 17 characters")
            << false << QByteArray("\xC3\xA9").repeated(16) + "x" << QByteArray("s3cret-pw")
            << false << true;
    }
    void joinNamesThePortAndWarnsAboutThePassword() {
        QFETCH(bool, named);
        QFETCH(QByteArray, network);
        QFETCH(QByteArray, password);
        QFETCH(bool, warned);
        QFETCH(bool, name_warned);
        PtySensor sensor(*dir, "tty.quenlor");
        const QString port = QString::fromStdString(sensor.link_path());
        QProcess cli;
        start(cli,
              (named ? QStringList{"--port", port} : QStringList{"--device-dir", dir->path()}) +
                  QStringList{"join", QString::fromUtf8(network)},
              password + "\n");
        QVERIFY(sensor.answer_probe(kFound));
        // The frame must hold the name and the password unchanged even in the rows that warn: a
        // warning neither stops the join nor shortens a field.
        QCOMPARE(frame_from(sensor), frame(network.toStdString(), password.toStdString(), "1 min"));
        sensor.send(Bytes(1, kAck));
        Run run = finish(cli);
        QCOMPARE(run.status, 0);
        // Compared with the expected flag instead of merely verified, so that a warning printed
        // where none is due fails as well.
        QCOMPARE(run.err.contains("Wi-Fi passwords have 8 to 63 bytes: the sensor will probably "
                                  "not join.\n"),
                 warned);
        QCOMPARE(run.err.contains("Wi-Fi network names have at most 32 bytes: the sensor will "
                                  "probably not find this one.\n"),
                 name_warned);
        QVERIFY2(run.err.contains("Found the sensor on " + port.toUtf8() + ".\n"),
                 run.err.constData());
    }

    // --details gives support every fact of the attempt but the password: the frame shows the
    // number of the password's bytes in their place, and no form of the password is printed,
    // even where it is a part of the network's name.
    void detailsForSupportHoldNoPassword_data() {
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("answerLine");
        QTest::newRow("refused") << QByteArray("Home") << QByteArray("hunter2024")
                                 << QByteArray(1, kNak) << QByteArray("Answer: 15 (NAK) at ");
        // ä takes two bytes, so this password has 9 characters and 10 bytes, and the details must
        // say 10.
        QTest::newRow("joined, UTF-8") << QByteArray("Home") << QByteArray("p\xC3\xA4sswort!")
                                       << QByteArray(1, kAck) << QByteArray("Answer: 06 (ACK) at ");
        // The hard case: the network's name contains the whole password. The name must be printed
        // in full, so the test has to remove it before it looks for the password.
        QTest::newRow("a part of the name")
            << QByteArray("HomeNet5G") << QByteArray("HomeNet5") << QByteArray(1, kNak)
            << QByteArray("Answer: 15 (NAK) at ");
        // An empty answer sends nothing. The program then runs into the --timeout of 0.5 s given
        // to each row, and the details must say so in place of an answer byte.
        QTest::newRow("no answer")
            << QByteArray("Home") << QByteArray("correct horse") << QByteArray()
            << QByteArray("Answer: none (no answer within 0.5 s)");
    }
    void detailsForSupportHoldNoPassword() {
        QFETCH(QByteArray, network);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, answerLine);
        PtySensor sensor(*dir, "tty.quenlor");
        const QString port = QString::fromStdString(sensor.link_path());
        QProcess cli;
        start(cli,
              {"--port", port, "join", QString::fromUtf8(network), "--period", "15 min",
               "--timeout", "0.5", "--details"},
              password + "\n");
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(frame_from(sensor),
                 frame(network.toStdString(), password.toStdString(), "15 min"));
        sensor.send(answer.toStdString());
        Run run = finish(cli);
        const qsizetype at =
            run.err.indexOf("Details for support (the password is not in them):\n");
        QVERIFY2(at >= 0, run.err.constData());
        const QList<QByteArray> lines = run.err.mid(at).split('\n');
        // Guards the fixed indexes below, the highest of which is 9. Index 0 is the heading, as
        // the text is cut at its start. The layout is part of what is tested: a line added or
        // moved in the details shifts these numbers.
        QVERIFY2(lines.size() > 9, run.err.constData());
        QVERIFY(lines[1].startsWith("Program: quenlor-setup "));
        QCOMPARE(lines[3], "Port: " + port.toUtf8());
        QCOMPARE(lines[5], "Network: \"" + network + "\"");
        QCOMPARE(lines[6], QByteArray("Period: \"15 min\""));
        // For Home and hunter2024 this is 01 48 6F 6D 65 04 <password: 10 bytes> 04 31 35 20 6D 69
        // 6E 03, the last bytes being "15 min" and the end byte. Only the password's place is
        // filled by words.
        QCOMPARE(lines[7], "Frame: 01 " + network.toHex(' ').toUpper() +
                               " 04 <password: " + QByteArray::number(password.size()) +
                               " bytes> 04 31 35 20 6D 69 6E 03");
        QVERIFY(lines[8].startsWith("Sent: "));
        QVERIFY2(lines[9].startsWith(answerLine), lines[9].constData());
        // Everything printed, less the name wherever it stands (as itself and in hex).
        QByteArray printed = run.out + run.err;
        // Without this the row whose name contains the password would fail on the name itself. The
        // name is removed as text and in the spaced capitals of the Frame line, the two forms in
        // which the details give it.
        printed.replace(network, "").replace(network.toHex(' ').toUpper(), "");
        // The password as itself, in hex with and without spaces and in both cases, and in base64.
        // A new way of printing bytes in the program should get its form added here.
        for (const QByteArray &form :
             {password, password.toHex(), password.toHex(' '), password.toHex().toUpper(),
              password.toHex(' ').toUpper(), password.toBase64()})
            QVERIFY2(!printed.contains(form), form.constData());
    }

    // The period goes as typed: the help does not make it look like a choice among twelve.
    void thePeriodsHelpSaysItIsSentAsTyped() {
        Run help = run_cli({"--help"});
        QCOMPARE(help.status, 0);
        // The help text is wrapped to the line width; simplified() turns the line breaks and
        // indents into single spaces, so the sentence is found wherever it is broken.
        QVERIFY2(help.out.simplified().contains("The text is sent as typed"), help.out.constData());
    }

    void noAnswerInTimeEndsWithStatus3() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "--timeout", "1", "join", "Home"}, "s3cret\n");
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        // Taken after the test has read the frame, a little later than the program began to wait.
        // The lower bound below is therefore 900 ms and not the full second; the upper one only
        // guards against a time-out that is ignored.
        auto sent = std::chrono::steady_clock::now();
        Run run = finish(cli);
        auto waited = std::chrono::steady_clock::now() - sent;
        QCOMPARE(run.status, 3);
        QVERIFY(run.err.contains("did not answer within 1 s"));
        // A run made now could take this frame's late answer for its own.
        QVERIFY2(run.err.simplified().contains("Unplug the sensor and plug it in again before you "
                                               "run the command again"),
                 run.err.constData());
        QVERIFY(waited >= 900ms);
        QVERIFY(waited < 10s);
    }

    void aSensorUnpluggedWhileWaitingEndsWithStatus4() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "join", "Home"}, "s3cret\n");
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        // Done after the frame has arrived, so the program is waiting for the answer when the port
        // goes away. It must report the lost link with status 4 instead of waiting for the
        // time-out and its status 3.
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
        // The port sends the probe byte back, as a device that echoes would. An answer alone must
        // not count: the byte has to be the sensor's.
        QTest::newRow("a port that answers wrongly")
            << "tty.other" << QByteArray(1, kProbe) << false
            << QByteArray("No sensor found within 0.5 s");
        QTest::newRow("the named port stays silent")
            << "ttyUSB0" << QByteArray() << true << QByteArray("No sensor answered on");
        // With no link name and namePort set, the test body asks for a path called "missing",
        // which nothing creates.
        QTest::newRow("the named port does not exist")
            << QString() << QByteArray() << true << QByteArray("is no such port");
    }

    void noSensorEndsWithStatus2() {
        QFETCH(QString, linkName);
        QFETCH(QByteArray, probeAnswer);
        QFETCH(bool, namePort);
        QFETCH(QByteArray, advice);
        std::unique_ptr<PtySensor> sensor;
        // Declared after the sensor that its thread uses, and empty in the rows where nothing
        // answers.
        std::thread answering;
        if (!linkName.isEmpty())
            sensor = std::make_unique<PtySensor>(*dir, linkName.toStdString());
        // run_cli returns only when the program has ended, so the answer to the probe has to come
        // from another thread. The row that has an answer also has a link name; the sensor is
        // dereferenced here without a check.
        if (!probeAnswer.isEmpty())
            answering = answer_probe_later(*sensor, probeAnswer[0]);
        QStringList where = {"--device-dir", dir->path()};
        if (namePort)
            where = {"--port", dir->filePath(linkName.isEmpty() ? "missing" : linkName)};
        Run run = run_cli(where + QStringList{"--find-timeout", "0.5", "list"});
        // Must happen before the first QCOMPARE: a failed check returns from the test, and
        // destroying a thread that is still joinable ends the whole test program through
        // std::terminate.
        if (answering.joinable())
            answering.join();
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(advice), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // Held by another program (this test): said at once and first, with the holder's name,
    // instead of after the find time-out with advice about access rights.
    void aNamedPortHeldByAnotherProgramIsSaidAtOnce() {
        PtySensor sensor(*dir, "tty.held");
        SerialPort holder;
        // The test's own process becomes the holder, which is why the message checked below must
        // name setup_cli_test.
        holder.open(sensor.link_path());
        QElapsedTimer timer;
        timer.start();
        Run run = run_cli(
            {"--port", QString::fromStdString(sensor.link_path()), "--find-timeout", "30", "list"});
        QCOMPARE(run.status, 2);
        QVERIFY2(timer.elapsed() < 15000, run.err.constData()); // far less than the 30 s
        const QByteArrayList lines = run.err.split('\n');
        // The first line is the one about looking for the sensor; the reason must come straight
        // after it, before any other advice. The size check keeps the index valid.
        QVERIFY2(lines.size() > 2 && lines[1].startsWith(QByteArray::fromStdString(
                                         sensor.link_path() + " is in use by another program")),
                 run.err.constData());
        QVERIFY2(run.err.contains("is held by setup_cli_test (process"), run.err.constData());
        QVERIFY(!run.err.contains("No sensor answered"));
        QVERIFY(!run.err.contains("dialout"));
    }

    // A name that leads to no device is said at once, not after the whole search: a port
    // named wrongly does not appear by waiting. The system's message keeps its own full stop.
    void aNamedPortThatDoesNotExistIsSaidAtOnce() {
        const auto start = std::chrono::steady_clock::now();
        Run run = run_cli({"--port", dir->filePath("missing"), "--find-timeout", "20", "list"});
        const auto took = std::chrono::steady_clock::now() - start;
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("missing is no such port"), run.err.constData());
        // value(1) gives an empty array if there is no second line, so the check below fails with
        // the output shown instead of reading out of range.
        const QByteArray said = run.err.split('\n').value(1); // after "Looking for..."
        // The system's message may end in a full stop of its own; two dots in a row would mean
        // that the program added another.
        QVERIFY2(said.contains("no such port") && !said.contains(".."), run.err.constData());
        QVERIFY2(took < 10s, run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    void theSensorIsLookedForAgainEveryHalfSecond() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "--find-timeout", "5", "list"});
        // Takes the first probe and leaves it unanswered, so the program has to try the port
        // again. The second probe is the one that gets the answer.
        QVERIFY(sensor.await_probe());
        auto first = std::chrono::steady_clock::now();
        QVERIFY(sensor.answer_probe(kFound));
        auto second = std::chrono::steady_clock::now();
        // Having found the sensor, the program asks for the list of networks with a single ACK
        // byte. The list may be sent only after this.
        QCOMPARE(sensor.received(2s), Bytes(1, kAck));
        sensor.send(kStx + Bytes("Home") + kLf + kEtx);
        Run run = finish(cli);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("Home\n"));
        // Half a second less 50 ms, because both times are taken when the test notices a probe,
        // not when the program sends it.
        QVERIFY(second - first >= 450ms);
    }

    void listShowsTheRowsTheWindowShows_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("no networks") << QByteArray(1, kStx) + kEtx << QByteArray();
        // Two LF in a row enclose a name of no bytes. It must stay as an empty line between a and
        // b and not be dropped, or the rows would no longer match what was sent.
        QTest::newRow("an empty name between two")
            << QByteArray(1, kStx) + "a" + kLf + kLf + "b" + kLf + kEtx << QByteArray("a\n\nb\n");
        QTest::newRow("noise before the start")
            << QByteArray("boot\r\n") + kStx + "Home" + kLf + kEtx << QByteArray("Home\n");
        // Without an LF before it the end byte belongs to the last name as well, so the row reads
        // b\x03. The list still counts as complete, with status 0.
        QTest::newRow("end byte right after the last name")
            << QByteArray(1, kStx) + "a" + kLf + "b" + kEtx << QByteArray("a\nb\\x03\n");
    }

    void listShowsTheRowsTheWindowShows() {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, printed);
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "list"});
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(sensor.received(2s), Bytes(1, kAck));
        sensor.send(block.toStdString());
        Run run = finish(cli);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, printed);
    }

    void noListInTimeEndsWithStatus3() {
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "list"});
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(sensor.received(2s), Bytes(1, kAck));
        // Text without the start byte: bytes arrive, but no list begins, so this must end as a
        // time-out and not as an empty or cut list.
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
        // Typed only after the prompt, when echo is off. Typed sooner, the terminal itself would
        // show the password, whatever the program does.
        QCOMPARE(::write(terminal.master, "s3cret\n", 7), ssize_t{7});
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send(Bytes(1, kAck));
        Run run = finish(cli);
        QCOMPARE(run.status, 0);

        char echoed[256];
        // The master delivers what the terminal displayed. Seven bytes were typed, but of these
        // only the line end may come back.
        ssize_t n = ::read(terminal.master, echoed, sizeof echoed);
        QVERIFY(n > 0); // the line end is shown, so that the next output starts a new line
        QVERIFY(!QByteArray(echoed, static_cast<qsizetype>(n)).contains("s3cret"));
        // err holds what start_at_password_prompt already took from standard error, and run.err
        // holds the rest; both are needed to cover all of it.
        QVERIFY(!(err + run.err + run.out).contains("s3cret"));
        QVERIFY(terminal.echo_on());
    }

    // The prompt in a person's terminal: a shell with job control starts join, and the person
    // stops it with Ctrl+Z (after typing part of the password or nothing), looks around in the
    // shell, brings it back with fg and types the whole password; or gives up with Ctrl+C.
    void aStopOrAnInterruptAtThePrompt_data() {
        // stops is how often the program is stopped and brought back before the end, and the typed
        // text is entered anew before each stop and before the interrupt. With 0 stops and
        // interrupted set, Ctrl+C comes at the first prompt.
        QTest::addColumn<QByteArray>("typedBeforeEachStop");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("interrupted");
        QTest::newRow("Ctrl+Z after part of the password") << QByteArray("s3c") << 1 << false;
        QTest::newRow("Ctrl+Z twice, nothing typed") << QByteArray() << 2 << false;
        QTest::newRow("Ctrl+C after part of the password") << QByteArray("s3c") << 0 << true;
        QTest::newRow("Ctrl+C after a stop") << QByteArray("s3") << 1 << true;
    }
    void aStopOrAnInterruptAtThePrompt() {
        QFETCH(QByteArray, typedBeforeEachStop);
        QFETCH(int, stops);
        QFETCH(bool, interrupted);
        PtySensor sensor(*dir, "tty.quenlor");
        InteractiveShell shell("shell> ");
        QVERIFY(shell.started());
        QVERIFY(shell.await_prompt());
        // The shell shows what is typed at its own prompt only while the terminal echoes: the
        // command line, with its "$?", is never the output of the command.
        auto shell_echoes_and_says = [&shell](const QByteArray &status) {
            // Three waits in order: the typed command line must be shown, which proves that echo
            // is back on; then the output with the expected number; then the prompt. The typed
            // line contains "status=$?" and cannot be mistaken for "status=148".
            shell.type("echo status=$?\n");
            return shell.await("echo status=$?") && shell.await("status=" + status) &&
                   shell.await_prompt();
        };
        shell.type(QByteArray(QUENLOR_SETUP) + " --device-dir '" + dir->path().toLocal8Bit() +
                   "' join Home\n");
        QVERIFY2(shell.await(kPrompt), shell.shown().constData());
        for (int stop = 1; stop <= stops; ++stop) {
            // 1A is what Ctrl+Z sends. The terminal turns it into a stop signal for the foreground
            // job, so signal, shell and echo work together here as they do for a person.
            shell.type(typedBeforeEachStop + "\x1A");
            QVERIFY2(shell.await_prompt(), shell.shown().constData());
            // 148: stopped by SIGTSTP.
            QVERIFY2(shell_echoes_and_says("148"), shell.shown().constData());
            shell.type("fg\n");
            // The prompt has to come a second time together with the notice. What was typed before
            // the stop is dropped, and the user could not know that without being told.
            QVERIFY2(
                shell.await("Typing starts over: type the whole password again.\r\n" + kPrompt),
                shell.shown().constData());
        }
        if (interrupted) {
            // 03 is Ctrl+C. The shell reports 130, which is 128 plus 2 for SIGINT, and shows its
            // prompt with echo on. No probe may follow, since the password is asked for before the
            // sensor is looked for.
            shell.type(typedBeforeEachStop + "\x03");
            QVERIFY2(shell.await_prompt(), shell.shown().constData());
            QVERIFY2(shell_echoes_and_says("130"), shell.shown().constData());
            QVERIFY(!sensor.await_probe(200ms));
            return;
        }
        shell.type("s3cret\n");
        QVERIFY(sensor.answer_probe(kFound));
        // Proves that the part typed before a stop is gone: had it been kept, the password field
        // would read s3cs3cret in the first row.
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        sensor.send(Bytes(1, kAck));
        QVERIFY2(shell.await("Success!") && shell.await_prompt(), shell.shown().constData());
        QVERIFY2(shell_echoes_and_says("0"), shell.shown().constData());
        // Looks for the first two characters only, so that even the parts typed before a stop
        // would be noticed if they had been shown.
        QVERIFY2(!shell.shown().contains("s3"), shell.shown().constData());
    }

    // A signal that ends the program at the prompt, as the standard passphrase reader catches
    // them: the terminal's echo is back on before the signal ends the program as it would have.
    void aSignalAtThePromptLeavesEchoOn_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGALRM, a time limit") << int{SIGALRM};
        QTest::newRow("SIGPIPE") << int{SIGPIPE};
        QTest::newRow("SIGTERM") << int{SIGTERM};
        QTest::newRow("SIGHUP") << int{SIGHUP};
    }
    void aSignalAtThePromptLeavesEchoOn() {
        QFETCH(int, signalNumber);
        Terminal terminal;
        QVERIFY(terminal.master >= 0);
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        QByteArray err = start_at_password_prompt(cli, terminal);
        QVERIFY2(err.contains(kPrompt), err.constData());
        // Makes sure that the signal meets the program with echo off. Without this check, the one
        // for echo at the end could pass without anything having been restored.
        QVERIFY(!terminal.echo_on());
        ::kill(static_cast<pid_t>(cli.processId()), signalNumber);
        QVERIFY(cli.waitForFinished(10000));
        // QProcess reports CrashExit, with the signal's number as the exit code, only for a
        // process that a signal ended. A program that caught the signal and then called exit would
        // fail here: it has to restore the terminal and then let the signal act.
        QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
        QCOMPARE(cli.exitCode(), signalNumber);
        QVERIFY(terminal.echo_on());
        QVERIFY(!sensor.await_probe(200ms));
    }

    // Standard error a pipe that nobody reads any more: writing the prompt brings SIGPIPE, which
    // must not end the program while echo is off.
    void aPromptToAClosedPipeLeavesEchoOn() {
        Terminal terminal;
        QVERIFY(terminal.master >= 0);
        int pipe_ends[2];
        // Close-on-exec keeps the started program from inheriting the pipe's descriptors under
        // their own numbers. The read end is closed before the start, so the very first write to
        // standard error raises SIGPIPE.
        QCOMPARE(::pipe2(pipe_ends, O_CLOEXEC), 0);
        ::close(pipe_ends[0]);
        const int write_end = pipe_ends[1];
        QProcess cli;
        cli.setStandardInputFile(QString::fromLocal8Bit(terminal.name));
        // Runs in the child before the program is loaded, after QProcess has set up the standard
        // streams, so it replaces the standard error QProcess had made. The descriptor that dup2
        // makes does not carry close-on-exec and survives into the program.
        cli.setChildProcessModifier([write_end] { ::dup2(write_end, STDERR_FILENO); });
        cli.start(QUENLOR_SETUP, {"--device-dir", dir->path(), "join", "Home"});
        QVERIFY(cli.waitForFinished(10000));
        ::close(write_end);
        QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
        QCOMPARE(cli.exitCode(), int{SIGPIPE});
        QVERIFY(terminal.echo_on());
    }

    // Ctrl+C and Ctrl+Z typed at once: every signal that came acts, in the order it came. The
    // interrupt ends the program; a prompt that let only the last signal act would stop instead
    // and, brought back with fg, wait for a password again with the interrupt lost. (Should the
    // stop come only once the prompt has put the terminal back, it stops the program, and fg lets
    // the interrupt end it.)
    void twoSignalsAtThePromptBothAct() {
        PtySensor sensor(*dir, "tty.quenlor");
        InteractiveShell shell("shell> ");
        QVERIFY(shell.started());
        QVERIFY(shell.await_prompt());
        // Returns the last command's exit status as digits. It takes the last "status=" on the
        // screen, skips its 7 characters and reads up to the carriage return: "status=130\r" gives
        // "130". An empty result means that one of the waits failed.
        auto status = [&shell]() -> QByteArray {
            shell.type("echo status=$?\n");
            if (!shell.await("echo status=$?") || !shell.await("status=") || !shell.await_prompt())
                return {};
            const QByteArray &shown = shell.shown();
            const qsizetype at = shown.lastIndexOf("status=") + 7;
            return shown.mid(at, shown.indexOf('\r', at) - at);
        };
        shell.type(QByteArray(QUENLOR_SETUP) + " --device-dir '" + dir->path().toLocal8Bit() +
                   "' join Home\n");
        QVERIFY2(shell.await(kPrompt), shell.shown().constData());
        // Both control characters go out in one piece, so the second signal can arrive while the
        // program is still dealing with the first.
        shell.type("s3\x03\x1A");
        QVERIFY2(shell.await_prompt(), shell.shown().constData());
        QByteArray said = status();
        // The stop may win the race, which is allowed as long as the interrupt is not lost: after
        // fg the program must end with 130 by itself. A program that asked for the password again
        // would never bring back the shell's prompt, and the wait below would fail.
        if (said == "148") {
            // Brought back, it is the interrupt that ends it, with nothing typed.
            shell.type("fg\n");
            QVERIFY2(shell.await_prompt(), shell.shown().constData());
            said = status();
        }
        QVERIFY2(said == "130", shell.shown().constData());
        QVERIFY(!sensor.await_probe(200ms));
    }

    void passwordInputThatCannotServe_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<QByteArray>("advice");
        QTest::newRow("empty standard input")
            << QByteArray() << QByteArray() << QByteArray("Standard input has no line");
        // QByteArray("") is not null, so a password file is made and passed, and it is empty. The
        // row above has neither input nor file.
        QTest::newRow("empty password file")
            << QByteArray() << QByteArray("") << QByteArray("has no line for the password");
        // 5000 characters and no line end: the program must give up at its limit of 1024 bytes
        // instead of cutting the line and sending a part of it.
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
        // The password is read and judged before any port is touched, so a mistake in it costs no
        // search.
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
        QTest::newRow("--json with join alone")
            << QStringList{"join", "Home", "--json"}
            << QByteArray("--json goes with join only with --all");
        // --jsonl is accepted as a second spelling, but the message names the option by its long
        // form, --json-lines.
        QTest::newRow("--json-lines with join alone")
            << QStringList{"join", "Home", "--jsonl"}
            << QByteArray("--json-lines goes with join --all");
        QTest::newRow("--json-lines with --json")
            << QStringList{"join", "Home", "--all", "--json", "--json-lines"}
            << QByteArray("--json and --json-lines do not go together");
        QTest::newRow("--json-lines with list") << QStringList{"list", "--json-lines"}
                                                << QByteArray("--json-lines does not go with list");
        QTest::newRow("--watch without --all")
            << QStringList{"join", "Home", "--watch"} << QByteArray("--watch goes with --all");
        QTest::newRow("--all with list")
            << QStringList{"list", "--all"} << QByteArray("--all does not go with list");
        QTest::newRow("--hex with list")
            << QStringList{"list", "--hex"} << QByteArray("--hex does not go with list");
        QTest::newRow("--period with list")
            << QStringList{"list", "--period", "5 min"} << QByteArray("--period does not go");
        QTest::newRow("odd number of hex digits")
            << QStringList{"join", "--hex", "436"} << QByteArray("pairs of hex digits");
        QTest::newRow("not hex") << QStringList{"join", "--hex", "Home"}
                                 << QByteArray("pairs of hex digits");
        // Digits of other scripts are digits to Qt, and would become other bytes.
        QTest::newRow("Arabic-Indic digits")
            << QStringList{"join", "--hex", QString::fromUtf8("\u0664\u0663\u0666\u0661")}
            << QByteArray("(U+0664) is not a hex digit");
        QTest::newRow("fullwidth digits")
            << QStringList{"join", "--hex", QString::fromUtf8("43 \uFF16\uFF11")}
            << QByteArray("(U+FF16) is not a hex digit");
        // These digits lie above U+FFFF and take two QChar each. The message must name the whole
        // character, U+1D7D2, and not one half of the pair.
        QTest::newRow("a digit beyond the 16-bit range")
            << QStringList{"join", "--hex", QString::fromUtf8("43\U0001D7D2\U0001D7D1")}
            << QByteArray("(U+1D7D2) is not a hex digit");
        QTest::newRow("time-out that is not a number")
            << QStringList{"join", "Home", "--timeout", "soon"} << QByteArray("number of seconds");
        QTest::newRow("negative find time-out")
            << QStringList{"--find-timeout", "-1", "list"} << QByteArray("number of seconds");
        // Sent, the frame would be reported unanswered at once.
        QTest::newRow("a time-out of 0")
            << QStringList{"join", "Home", "--timeout", "0"}
            << QByteArray("--timeout needs a number of seconds from 0.1");
        QTest::newRow("a time-out shorter than one read")
            << QStringList{"join", "Home", "--timeout", "0.05"}
            << QByteArray("no answer can come sooner");
        QTest::newRow("a find time-out of 0")
            << QStringList{"--find-timeout", "0", "list"}
            << QByteArray("--find-timeout needs a number of seconds from 0.1");
        // Only --port is written here, because the test body puts --device-dir before the
        // arguments of each row; together they make the conflict.
        QTest::newRow("a port and a directory to look in")
            << QStringList{"--port", "/dev/ttyUSB0", "list"} << QByteArray("do not go together");
        QTest::newRow("option without its value")
            << QStringList{"list", "--port"} << QByteArray("port");
        QTest::newRow("ports with a word after it")
            << QStringList{"ports", "all"} << QByteArray("ports takes nothing more");
        QTest::newRow("--find-timeout with ports")
            << QStringList{"--find-timeout", "5", "ports"}
            << QByteArray("--find-timeout does not go with ports");
        QTest::newRow("--period with ports")
            << QStringList{"ports", "--period", "5 min"} << QByteArray("--period does not go");
        // Qt puts U+FFFD where the bytes of an argument could not be decoded, and the original
        // bytes are lost by then. Sending the name would send the wrong one, so the advice must
        // lead to --hex.
        QTest::newRow("name the system could not decode")
            << QStringList{"join", QString("Caf") + QChar::ReplacementCharacter}
            << QByteArray("--hex");
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, advice);
        // A password is on standard input in each row, and one row has it on the command line too,
        // so the last check covers messages that might quote either.
        Run run = run_cli(QStringList{"--device-dir", dir->path()} + arguments, "s3cret\n");
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains(advice), run.err.constData());
        QVERIFY(run.err.contains("quenlor-setup --help"));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.contains("s3cret"));
    }

    // Every port the search would try, in its order, each with what its probe got; the exit
    // status says whether the sensor was among them.
    void portsSaysWhatEachPortDid_data() {
        QTest::addColumn<bool>("sensorAnswers");
        QTest::addColumn<int>("status");
        QTest::newRow("the sensor among them") << true << 0;
        QTest::newRow("no sensor") << false << 2;
    }
    void portsSaysWhatEachPortDid() {
        QFETCH(bool, sensorAnswers);
        QFETCH(int, status);
        // Three sensors for three outcomes: the first answers or not, depending on the row, the
        // second never does, and the third sends a wrong byte. The names start with tty. or cu.,
        // the two forms the search accepts.
        PtySensor sensor(*dir, "tty.sensor"), silent(*dir, "tty.silent"), other(*dir, "cu.other");
        const std::string gone = dir->filePath("tty.gone").toStdString();
        const std::string file = dir->filePath("cu.file").toStdString();
        // A link to nothing, as a name left behind by a device that is gone. It must not appear in
        // the output at all, unlike the plain file below, which is listed with a reason.
        QVERIFY(symlink(dir->filePath("nowhere").toLocal8Bit().constData(), gone.c_str()) == 0);
        QVERIFY(!write_file("cu.file", "not a port").isEmpty());
        std::thread answering;
        if (sensorAnswers)
            answering = answer_probe_later(sensor, kFound);
        std::thread echoing = answer_probe_later(other, kNak);
        Run run = run_cli({"--device-dir", dir->path(), "ports"});
        if (answering.joinable())
            answering.join();
        echoing.join();
        QCOMPARE(run.status, status);

        // The expected order is that in which the directory itself lists its entries, not an
        // alphabetical one. Entries without a dot in their name and the dead link are left out, as
        // the command should leave them out.
        QList<QByteArray> order;
        for (const auto &entry : std::filesystem::directory_iterator(dir->path().toStdString()))
            if (entry.path().filename().string().find('.') != std::string::npos &&
                entry.path().string() != gone)
                order << QByteArray::fromStdString(entry.path().string());
        QList<QByteArray> printed;
        for (const QByteArray &line : run.out.split('\n'))
            if (!line.isEmpty())
                printed << line.left(line.indexOf(": "));
        QCOMPARE(printed, order);

        QCOMPARE(line_of(run.out, sensor.link_path()),
                 sensorAnswers ? QByteArray("the sensor answered")
                               : QByteArray("silent: no answer within 100 ms"));
        QCOMPARE(line_of(run.out, silent.link_path()),
                 QByteArray("silent: no answer within 100 ms"));
        QCOMPARE(line_of(run.out, other.link_path()),
                 QByteArray("another answer: the byte 0x15, not the sensor's"));
        // A name that leads to no device is no port: neither listed nor counted.
        QVERIFY2(!run.out.contains(QByteArray::fromStdString(gone)), run.out.constData());
        QCOMPARE(line_of(run.out, file), "not a serial port (read settings of " +
                                             QByteArray::fromStdString(file) +
                                             ": Inappropriate ioctl for device)");
        QVERIFY2(run.err.contains(sensorAnswers ? "The sensor answered on" : "Sensor not found?"),
                 run.err.constData());
        // This test holds every pseudo-terminal open, as a program playing the sensor does: it is
        // named as the holder of the ports that did not answer, never of the sensor's.
        QVERIFY2(run.err.contains(silent.link_path() + " is held by "), run.err.constData());
        // The holder is named only for a port that gave no useful answer. In the row where the
        // sensor answers, its own port must not be mentioned, although the test holds it just the
        // same.
        QCOMPARE(run.err.contains(sensor.link_path() + " is held by "), !sensorAnswers);
    }

    // Two sensors: ports names both, and join says which one it set up and how to reach the
    // other.
    void portsNamesEverySensorThatAnswered() {
        PtySensor first(*dir, "tty.a"), second(*dir, "tty.b");
        std::thread answering = answer_probe_later(first, kFound);
        std::thread answering_too = answer_probe_later(second, kFound);
        Run run = run_cli({"--device-dir", dir->path(), "ports"});
        answering.join();
        answering_too.join();
        QCOMPARE(run.status, 0);
        // The closing line, which sums the ports up.
        const QByteArray summary = run.err.trimmed().split('\n').constLast();
        QVERIFY2(summary.contains(first.link_path().c_str()) &&
                     summary.contains(second.link_path().c_str()),
                 run.err.constData());
    }

    void joinAmongTwoSensorsSaysWhichAndHowToReachTheOther() {
        PtySensor first(*dir, "tty.a"), second(*dir, "tty.b");
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "join", "Home"}, "s3cret\n");
        QVERIFY(first.answer_probe(kFound));
        // Answers from a thread while this one reads the frame, so the test does not depend on
        // whether the second port is probed before or after the frame goes to the first.
        std::thread answering_too = answer_probe_later(second, kFound);
        QCOMPARE(frame_from(first), frame("Home", "s3cret", "1 min"));
        first.send(Bytes(1, kAck));
        Run run = finish(cli);
        answering_too.join();
        QCOMPARE(run.status, 0);
        const QByteArray said = run.err.simplified();
        QVERIFY2(said.contains(QByteArray("Found the sensor on ") + first.link_path().c_str()),
                 run.err.constData());
        QVERIFY2(
            said.contains(QByteArray("Another sensor answered on ") + second.link_path().c_str()),
            run.err.constData());
        QVERIFY2(said.contains(QByteArray("--port ") + second.link_path().c_str()) &&
                     said.contains("join --all"),
                 run.err.constData());
    }

    void portsJsonHasOneObjectAPort() {
        PtySensor sensor(*dir, "tty.sensor"), other(*dir, "tty.other");
        std::thread answering = answer_probe_later(sensor, kFound);
        // The second port sends the probe byte 0x08 back, so its row must say other-answer and
        // give the byte, in two hex digits. The sensor's row has no byte field at all.
        std::thread echoing = answer_probe_later(other, kProbe);
        Run run = run_cli({"--device-dir", dir->path(), "ports", "--json"});
        answering.join();
        echoing.join();
        QCOMPARE(run.status, 0);
        QJsonParseError error;
        QJsonArray rows = QJsonDocument::fromJson(run.out, &error).array();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(rows.size(), 2);
        QJsonObject found = json_row_of(run.out, sensor.link_path());
        QCOMPARE(found["outcome"].toString(), QString("answered"));
        QVERIFY(!found.contains("byte"));
        QJsonObject echo = json_row_of(run.out, other.link_path());
        QCOMPARE(echo["outcome"].toString(), QString("other-answer"));
        QCOMPARE(echo["byte"].toString(), QString("08"));
        QCOMPARE(echo["text"].toString(),
                 QString("another answer: the byte 0x08, not the sensor's"));
    }

    // Seen from outside, while the command runs: each port, the sensor's first, is closed
    // before the next is probed.
    void portsClosesEachPortBeforeTheNext() {
        PtySensor a(*dir, "tty.a"), b(*dir, "tty.b"), c(*dir, "tty.c");
        std::vector<PtySensor *> ptys;
        // Puts the sensors in the order in which the directory lists them, which is the order of
        // probing that portsSaysWhatEachPortDid checks. The watcher can then wait for each in
        // turn.
        for (const auto &entry : std::filesystem::directory_iterator(dir->path().toStdString()))
            for (PtySensor *pty : {&a, &b, &c})
                if (pty->link_path() == entry.path().string())
                    ptys.push_back(pty);
        QCOMPARE(ptys.size(), std::size_t{3});
        QProcess cli;
        start(cli, {"--device-dir", dir->path(), "ports"});
        const pid_t pid = static_cast<pid_t>(cli.processId());
        int open_while_probed = 0;
        int closed_before_next = 0;
        // Looks at each port at the moment its probe arrives: the port must be open in the program
        // then, and the one before it and the first one closed. If a probe does not come, the
        // thread ends early and the counts stay too low.
        std::thread watcher([&] {
            for (std::size_t i = 0; i < ptys.size(); ++i) {
                if (!ptys[i]->await_probe())
                    return;
                open_while_probed += ptys[i]->opened_by(pid);
                // Adds 0 for the first port, which has none before it, and 1 for each of the other
                // two, so 2 in all.
                closed_before_next +=
                    i > 0 && !ptys[i - 1]->opened_by(pid) && !ptys[0]->opened_by(pid);
                // Sent after the look at the port, so that the first port is still waiting for its
                // answer when it is examined. Its later closing is the interesting part: a sensor
                // that was found must not stay open during the other probes.
                if (i == 0)
                    ptys[0]->send(Bytes(1, kFound));
            }
        });
        Run run = finish(cli);
        // The counters are written by the watcher without a lock; they may be read only after this
        // join.
        watcher.join();
        QCOMPARE(run.status, 0);
        QCOMPARE(open_while_probed, 3);
        QCOMPARE(closed_before_next, 2);
    }

    // Here --json prints an empty array and keeps status 2, so a script can parse the output in
    // this case too.
    void portsWithoutAnyCandidateEndsWithStatus2() {
        Run run = run_cli({"--device-dir", dir->path(), "ports"});
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("No serial port to try"), run.err.constData());
        Run json = run_cli({"--device-dir", dir->path(), "ports", "--json"});
        QCOMPARE(json.status, 2);
        QCOMPARE(QJsonDocument::fromJson(json.out).array().size(), 0);
    }

    // A second copy of quenlor-setup holds the sensor while it waits for the join's answer. The
    // link locks the port (flock), which root meets too, and claims it (TIOCEXCL), which is what
    // other users meet first.
    void portsSeesAPortHeldByAnotherProgram_data() {
        QTest::addColumn<bool>("unprivileged");
        QTest::newRow("as root") << false;
        QTest::newRow("as a user without root") << true;
    }
    void portsSeesAPortHeldByAnotherProgram() {
        QFETCH(bool, unprivileged);
        // The test can take on another user's identity only if it runs as root itself; otherwise
        // the row is skipped and not failed.
        if (unprivileged && geteuid() != 0)
            QSKIP("running as another user through setpriv needs root");
        PtySensor sensor(*dir, "tty.sensor");
        // With 0666 the other user gets past the access rights, so that what stops him is the
        // claim on the port and not a "permission denied".
        QVERIFY(open_to_others(*dir, sensor.slave_path(), 0666));
        QProcess holder;
        start(holder, {"--port", QString::fromStdString(sensor.link_path()), "join", "Home"},
              "s3cret\n");
        QVERIFY(sensor.answer_probe(kFound));
        // Once the frame is here, the first program is waiting for the answer and holds the port.
        // This fixes the moment for the second program without any sleep.
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));

        const QStringList ports = {"--device-dir", dir->path(), "ports"};
        Run run = unprivileged ? run_as_nobody(*dir, ports) : run_cli(ports);
        QCOMPARE(run.status, 2);
        QByteArray line = line_of(run.out, sensor.link_path());
        QVERIFY2(line.startsWith("in use by another program ("), run.out.constData());
        // The two messages show which barrier was met: root is exempt from TIOCEXCL and runs into
        // the lock, with "Resource temporarily unavailable", while another user already fails to
        // open the port, with "Device or resource busy".
        QVERIFY(line.contains(unprivileged ? "Device or resource busy"
                                           : "Resource temporarily unavailable"));
        QVERIFY(line.contains("close the program that holds it"));
        // The second program must leave a held port alone: a stray probe byte could disturb the
        // join in progress.
        QVERIFY2(sensor.received(300ms).empty(), "the held port was probed");

        // Releases the first program and checks that its join ended well in spite of the second
        // one.
        sensor.send(Bytes(1, kAck));
        QCOMPARE(finish(holder).status, 0);
    }

    void portsSaysWhatGrantsAPortThatRefusesTheUser() {
        if (geteuid() != 0)
            QSKIP("running as another user through setpriv needs root");
        PtySensor sensor(*dir, "tty.sensor");
        QVERIFY(open_to_others(*dir, sensor.slave_path(), 0600));
        Run run = run_as_nobody(*dir, {"--device-dir", dir->path(), "ports"});
        QCOMPARE(run.status, 2);
        QByteArray line = line_of(run.out, sensor.link_path());
        QVERIFY2(line.startsWith("permission denied (open "), run.out.constData());
        QVERIFY(line.contains("Permission denied"));
        // Only root may open it (0600): joining a group would not help, the package's rule
        // would.
        QVERIFY2(line.contains("only root may open"), line.constData());
        QVERIFY(line.contains("udev rule gives USB serial adapters to the user at the computer"));
        QVERIFY(!line.contains("dialout"));
        Run json = run_as_nobody(*dir, {"--device-dir", dir->path(), "ports", "--json"});
        QJsonObject row = json_row_of(json.out, sensor.link_path());
        QCOMPARE(row["outcome"].toString(), QString("permission-denied"));
        QVERIFY(row["advice"].toString().contains("only root may open"));
        // Given to a group, the port asks that the user join it.
        const group *dialout = getgrnam("dialout");
        QVERIFY(dialout);
        // Changes the slave device itself, not the link: from here on it belongs to root and the
        // group dialout with mode 0660, and the same refusal must lead to other advice, namely to
        // join that group.
        QVERIFY(chown(sensor.slave_path().c_str(), 0, dialout->gr_gid) == 0);
        QVERIFY(chmod(sensor.slave_path().c_str(), 0660) == 0);
        Run group = run_as_nobody(*dir, {"--device-dir", dir->path(), "ports"});
        QByteArray group_line = line_of(group.out, sensor.link_path());
        QVERIFY2(group_line.contains("belongs to the group dialout: join it (sudo usermod -aG "
                                     "dialout $USER)"),
                 group_line.constData());
        // The refused user must not have sent anything to the sensor in any of the three runs.
        QVERIFY(sensor.received(100ms).empty());
    }

    // The adapter behind a port is printed under its line and carried in its JSON object; what
    // the system shows besides the ports follows on standard error, here a converter that got
    // no port. The sysfs is the test's own.
    void portsNamesTheAdapterAndWhatTheSystemShows() {
        // A directory of its own for the imitated sysfs, so that its entries are not taken for
        // ports in the device directory.
        QTemporaryDir system;
        SysfsTree sys(system.filePath("sys"));
        const QString ch340 = sys.addUsbDevice(2, "1a86", "7523", "QinHeng", "USB Serial", "A1B2");
        // The port is matched to its adapter through the name ttyUSB0, which the file made below
        // and this tree have in common. The link tty.usb leads to that file, so the program has to
        // follow it before it can look up the name.
        sys.addSerialTty(sys.addInterface(ch340, 0, "ch341"), "ttyUSB0");
        // The second converter has an interface bound to usbfs and no serial port. It cannot show
        // up in the list of ports, and so must be reported on standard error.
        sys.addInterface(sys.addUsbDevice(3, "10c4", "ea60"), 0, "usbfs");
        // The link leads to a device node of the test's own, which is no terminal.
        const QString port = dir->filePath("tty.usb");
        QVERIFY(!write_file("ttyUSB0", "not a port").isEmpty());
        QVERIFY(symlink(dir->filePath("ttyUSB0").toLocal8Bit().constData(),
                        port.toLocal8Bit().constData()) == 0);
        const QStringList ports = {"--device-dir", dir->path(), "--sys-dir", system.filePath("sys"),
                                   "ports"};
        Run run = run_cli(ports);
        QCOMPARE(run.status, 2);
        const QList<QByteArray> lines = run.out.split('\n');
        const qsizetype at =
            lines.indexOf(port.toLocal8Bit() + ": not a serial port (read settings of " +
                          port.toLocal8Bit() + ": Inappropriate ioctl for device)");
        // Makes sure that the port's line was found and that another follows, as the adapter is
        // expected directly below it.
        QVERIFY2(at >= 0 && at + 1 < lines.size(), run.out.constData());
        QCOMPARE(lines[at + 1],
                 QByteArray("  adapter: WCH CH340 (QinHeng), USB 1a86:7523, serial A1B2"));
        QVERIFY2(run.err.contains("What the system shows besides the ports:\n"),
                 run.err.constData());
        QVERIFY2(run.err.contains("- Silicon Labs CP210x, USB 10c4:ea60 is plugged in but has no "
                                  "serial port"),
                 run.err.constData());

        Run json = run_cli(ports + QStringList{"--json"});
        QJsonObject adapter = json_row_of(json.out, port.toStdString())["adapter"].toObject();
        QCOMPARE(adapter["vendor_id"].toString(), QString("1a86"));
        QCOMPARE(adapter["product_id"].toString(), QString("7523"));
        QCOMPARE(adapter["serial"].toString(), QString("A1B2"));
        QCOMPARE(adapter["chip"].toString(), QString("WCH CH340"));
        QVERIFY(json.err.contains("Silicon Labs CP210x"));
    }

    // What a device reports is drawn as names are, on standard output and on standard error: an
    // adapter that sends an escape sequence does not reach the terminal with it.
    void portsDrawsWhatADeviceReports() {
        QTemporaryDir system;
        SysfsTree sys(system.filePath("sys"));
        // The maker holds the sequence that clears a terminal's screen, the serial number one that
        // sets the window's title. Printed raw, both would act on the terminal of whoever runs
        // ports.
        const QString evil =
            sys.addUsbDevice(2, "1a86", "7523", "Maker\x1b[2J", "USB Serial", "S\x1b]0;x\x07");
        sys.addSerialTty(sys.addInterface(evil, 0, "ch341"), "ttyUSB0");
        sys.addInterface(sys.addUsbDevice(3, "10c4", "ea60", "Claimed\x1b[31m"), 0, "usbfs");
        QVERIFY(!write_file("ttyUSB0", "not a port").isEmpty());
        const QString port = dir->filePath("tty.usb");
        QVERIFY(symlink(dir->filePath("ttyUSB0").toLocal8Bit().constData(),
                        port.toLocal8Bit().constData()) == 0);
        const QStringList ports = {"--device-dir", dir->path(), "--sys-dir", system.filePath("sys"),
                                   "ports"};
        Run run = run_cli(ports);
        QVERIFY2(run.out.contains("  adapter: WCH CH340 (Maker\\x1B[2J), USB 1a86:7523, serial "
                                  "S\\x1B]0;x\\x07\n"),
                 run.out.constData());
        QVERIFY2(run.err.contains("(Claimed\\x1B[31m)"), run.err.constData());
        // Besides the exact forms checked above, no escape byte at all may be on either stream,
        // wherever a reported text might be printed.
        QVERIFY(!run.out.contains('\x1b'));
        QVERIFY(!run.err.contains('\x1b'));
        Run json = run_cli(ports + QStringList{"--json"});
        QJsonObject adapter = json_row_of(json.out, port.toStdString())["adapter"].toObject();
        QVERIFY2(!adapter["text"].toString().contains(QChar(0x1b)), json.out.constData());
        QVERIFY(!json.err.contains('\x1b'));
    }

    // A search that finds no sensor says what the last look saw of ports that refused, rather
    // than only asking whether the sensor is plugged in.
    void aSearchThatMetRefusalsSaysSo() {
        PtySensor sensor(*dir, "tty.sensor");
        QProcess holder;
        start(holder, {"--port", QString::fromStdString(sensor.link_path()), "join", "Home"},
              "s3cret\n");
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(frame_from(sensor), frame("Home", "s3cret", "1 min"));
        // A second program searches while the first still waits for its answer, so the only port
        // in the directory refuses in each look until the one second is over.
        Run run = run_cli({"--device-dir", dir->path(), "--find-timeout", "1", "list"});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("The last look saw that 1 port was in use by another program: "
                                  "quenlor-setup ports says which, and what to do."),
                 run.err.constData());
        sensor.send(Bytes(1, kAck));
        QCOMPARE(finish(holder).status, 0);
    }

    // Names that lead to no device (most of Windows' COM1 to COM256 on a PC; here links to
    // nothing) are no ports: a search that found no sensor asks for it to be plugged in, and
    // counts none of them as refused.
    void aSearchAmongAbsentPortsSaysToPlugTheSensorIn() {
        PtySensor silent(*dir, "tty.silent");
        // Two name forms and three links to nothing, so that a count of refused ports would be
        // visible in the message if they were included.
        for (const char *name : {"tty.gone1", "tty.gone2", "cu.gone3"})
            QVERIFY(symlink(dir->filePath("nowhere").toLocal8Bit().constData(),
                            dir->filePath(name).toLocal8Bit().constData()) == 0);
        for (const char *command : {"list", "join"}) {
            QStringList arguments{"--device-dir", dir->path(), "--find-timeout", "1", command};
            if (QString(command) == "join")
                arguments << "Home";
            Run run = run_cli(arguments, "s3cret\n");
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains("Check that the sensor is plugged in"), run.err.constData());
            QVERIFY2(!run.err.contains("The last look saw"), run.err.constData());
        }
        Run ports = run_cli({"--device-dir", dir->path(), "ports"});
        // Compared as a whole: the one live port makes the only line, and the three dead links
        // leave no trace.
        QCOMPARE(ports.out, QByteArray::fromStdString(silent.link_path()) +
                                ": silent: no answer within 100 ms\n");
    }

    // Only that port, whatever its name.
    void portsWithANamedPort() {
        PtySensor sensor(*dir, "quenlor on usb"), other(*dir, "tty.other");
        std::thread answering = answer_probe_later(sensor, kFound);
        Run run = run_cli({"--port", QString::fromStdString(sensor.link_path()), "ports"});
        answering.join();
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out,
                 QByteArray::fromStdString(sensor.link_path()) + ": the sensor answered\n");
        // The other port is in the same directory and would be found by a search, but with --port
        // it must not receive even a probe.
        QVERIFY(other.received(100ms).empty());
    }

    // A file never becomes a serial port: list and join say so at once instead of trying it
    // again until --find-timeout.
    void aPortThatIsNoSerialDeviceIsToldAtOnce_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("command");
        QTest::newRow("plain file, list") << "plain file"
                                          << "list";
        QTest::newRow("plain file, join") << "plain file"
                                          << "join";
        QTest::newRow("/dev/null, list") << "/dev/null"
                                         << "list";
        QTest::newRow("/dev/null, join") << "/dev/null"
                                         << "join";
    }
    void aPortThatIsNoSerialDeviceIsToldAtOnce() {
        QFETCH(QString, port);
        QFETCH(QString, command);
        // The words "plain file" only stand for a path in the data rows, because the directory of
        // this row did not exist yet when they were made.
        if (port == "plain file")
            port = write_file("plain", "not a port");
        QStringList arguments = {"--port", port, "--find-timeout", "30", command};
        if (command == "join")
            arguments << "Home";
        QElapsedTimer took;
        took.start();
        Run run = run_cli(arguments, "s3cret\n");
        // One second against a --find-timeout of 30: any second look at the port after a longer
        // wait would show here.
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(port.toUtf8() + " is not a serial port"), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // The frame has no escaping: such a byte would end its field early. Refused before the
    // sensor is looked for, so nothing at all reaches it; the password is never shown.
    void framebreakingBytesAreRefused_data() {
        QTest::addColumn<QStringList>("network");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("passwordFile");
        QTest::addColumn<QByteArray>("named");
        const QStringList home{"Home"};
        // The control byte is joined on as a piece of its own. Written as "\x04cret" in one
        // literal, the hex escape would take in the c as a further digit and give another byte.
        QTest::newRow("EOT in the password")
            << home << QStringList{} << QByteArray("se") + kEot + "cret\n"
            << QByteArray()
            << QByteArray("password holds the "
                          "control byte 0x04 (EOT)");
        QTest::newRow("ETX in the password")
            << home << QStringList{} << QByteArray("se") + kEtx + "cret\n"
            << QByteArray()
            << QByteArray("password holds the "
                          "control byte 0x03 (ETX)");
        QTest::newRow("EOT in the password file")
            << home << QStringList{} << QByteArray() << QByteArray("se") + kEot + "cret\n"
            << QByteArray("password holds the control byte 0x04 (EOT)");
        QTest::newRow("EOT in the period")
            << home << QStringList{"--period", QString("1") + QChar(4) + "5 min"}
            << QByteArray("secret\n") << QByteArray()
            << QByteArray("period holds the control byte 0x04 (EOT)");
        QTest::newRow("ETX in the period")
            << home << QStringList{"--period", QString("15 min") + QChar(3)}
            << QByteArray("secret\n") << QByteArray()
            << QByteArray("period holds the control byte 0x03 (ETX)");
        // A name holding one would move the password into the period field.
        QTest::newRow("EOT in the name")
            << QStringList{QString("Net") + QChar(4) + "Work"} << QStringList{}
            << QByteArray("pass1234\n") << QByteArray()
            << QByteArray("network name holds the control byte 0x04 (EOT)");
        // The end byte inside the name would finish the frame after "Ho", and the rest, password
        // included, would arrive as loose bytes outside any frame.
        QTest::newRow("ETX in the name")
            << QStringList{QString("Ho") + QChar(3) + "me"} << QStringList{}
            << QByteArray("pass1234\n") << QByteArray()
            << QByteArray("network name holds the control byte 0x03 (ETX)");
        QTest::newRow("EOT in a name given in hex")
            << QStringList{"--hex", "48 04 49"} << QStringList{} << QByteArray("pass1234\n")
            << QByteArray() << QByteArray("network name holds the control byte 0x04 (EOT)");
        QTest::newRow("an empty name")
            << QStringList{""} << QStringList{} << QByteArray("pass1234\n") << QByteArray()
            << QByteArray("network name is empty");
        QTest::newRow("an empty name given in hex")
            << QStringList{"--hex", ""} << QStringList{} << QByteArray("pass1234\n") << QByteArray()
            << QByteArray("network name is empty");
    }
    void framebreakingBytesAreRefused() {
        QFETCH(QStringList, network);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, passwordFile);
        QFETCH(QByteArray, named);
        PtySensor sensor(*dir, "tty.sensor");
        if (!passwordFile.isNull())
            options << "--password-file" << write_file("password", passwordFile);
        Run run =
            run_cli(QStringList{"--device-dir", dir->path(), "join"} + network + options, input);
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains(named), run.err.constData());
        // "cret" is the part after the control byte in the split passwords, so it is found even if
        // the message stops or changes at that byte; the rows with "secret" are covered by it as
        // well.
        QVERIFY(!run.err.contains("cret"));
        QVERIFY(!run.err.contains("pass1234"));
        QVERIFY(!run.err.contains("Looking for the sensor"));
        QVERIFY(run.out.isEmpty());
        // Not even a probe may have reached the sensor, which shows that the check comes before
        // the search and not merely before the frame.
        QVERIFY(sensor.received(300ms).empty());
    }

    void helpAndVersionPrintAndEndWell() {
        Run help = run_cli({"--help"});
        QCOMPARE(help.status, 0);
        for (const char *part :
             {"list | join NETWORK | ports", "--password-file", "Exit status:", "64", "ports  "})
            QVERIFY2(help.out.contains(part), part);
        Run version = run_cli({"--version"});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith("quenlor-setup "));
    }

    // Each name stands whole in the rows of its section, never cut over two lines.
    void helpShowsEveryNameWhole_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("usage line")
            << QByteArray("Usage:") << QByteArray("list | join NETWORK | ports");
        // Commands appear in two sections of the help, and both are checked: one row for each pair
        // of section and command.
        for (const char *command : {"list", "join NETWORK", "ports"}) {
            for (const char *section : {"Commands:", "Arguments:"})
                QTest::addRow("%s in %s", command, section)
                    << QByteArray(section) << QByteArray(command);
        }
        for (const char *option :
             {"--help", "--version", "--port", "--find-timeout", "--device-dir", "--json", "--hex",
              "--period", "--password-file", "--timeout", "--all", "--watch"})
            QTest::addRow("%s", option) << QByteArray("Options:") << QByteArray(option);
    }
    void helpShowsEveryNameWhole() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, name);
        Run help = run_cli({"--help"});
        QCOMPARE(help.status, 0);
        // A section runs from its heading to the next line that starts with no space.
        QByteArrayList lines;
        bool inside = false;
        // A blank line leaves the state as it is, so a section may contain blank lines. The
        // heading line belongs to its section, which the usage row needs, as the names stand on
        // the same line as "Usage:".
        for (const QByteArray &line : help.out.split('\n')) {
            if (!line.isEmpty() && line[0] != ' ')
                inside = line.startsWith(section);
            if (inside)
                lines << line;
        }
        QVERIFY2(!lines.isEmpty(), help.out.constData());
        // The name may not touch a word character or a hyphen on either side: --json is not found
        // in --json-lines, nor --port in a longer option. The name is escaped because the usage
        // line contains |, which would otherwise mean "or".
        const QRegularExpression whole(
            "(^|[^\\w-])" + QRegularExpression::escape(QString::fromUtf8(name)) + "($|[^\\w-])");
        bool found = false;
        // Each line is matched by itself, so a name broken over two lines is not found. All lines
        // are joined only for the message of a failure.
        for (const QByteArray &line : lines)
            found = found || whole.match(QString::fromUtf8(line)).hasMatch();
        QVERIFY2(found, lines.join('\n').constData());
    }

    // A list whose end byte never came: the names that came whole are printed, and the status
    // and standard error say that the list was cut.
    void aCutListEndsWithStatus3_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QByteArrayList>("names");
        // "one" was closed by its LF and is printed. "tw" was not, and may be the start of a
        // longer name, so it must be left out.
        QTest::newRow("cut in the middle of a name")
            << QByteArray(1, kStx) + "one" + kLf + "tw" << false << QByteArrayList{"one"};
        QTest::newRow("cut after a line end") << QByteArray(1, kStx) + "one" + kLf + "two" + kLf
                                              << false << QByteArrayList{"one", "two"};
        QTest::newRow("cut before any name came whole")
            << QByteArray(1, kStx) + "tw" << false << QByteArrayList{};
        QTest::newRow("cut straight after the start byte")
            << QByteArray(1, kStx) << false << QByteArrayList{};
        // Names that are not UTF-8, so this row also shows that a cut list keeps the exact bytes
        // in its hex field.
        QTest::newRow("cut, as JSON")
            << QByteArray(1, kStx) + "one" + kLf + "\xE9t\xE9" + kLf + "tw" << true
            << QByteArrayList{"one", "\xE9t\xE9"};
    }
    void aCutListEndsWithStatus3() {
        QFETCH(QByteArray, sent);
        QFETCH(bool, json);
        QFETCH(QByteArrayList, names);
        PtySensor sensor(*dir, "tty.quenlor");
        QProcess cli;
        start(cli, QStringList{"--device-dir", dir->path(), "list"} +
                       (json ? QStringList{"--json"} : QStringList{}));
        QVERIFY(sensor.answer_probe(kFound));
        QCOMPARE(sensor.received(2s), Bytes(1, kAck));
        sensor.send(sent.toStdString());
        // Nothing more is sent and the port stays open, so the program has to notice the cut by
        // the silence alone.
        Run run = finish(cli);
        QCOMPARE(run.status, 3);
        QVERIFY2(run.err.contains("The list of networks was cut: the sensor stopped sending"),
                 run.err.constData());
        QVERIFY2(run.err.contains(names.isEmpty() ? "No name came whole" : "came whole"),
                 run.err.constData());
        // A list cut before its first whole name has no rows, like a complete but empty one. Only
        // the latter may be reported as a sensor that sees no network.
        QVERIFY(!run.err.contains("sees no Wi-Fi network"));
        if (json) {
            QByteArrayList got;
            for (const QJsonValue &row : QJsonDocument::fromJson(run.out).array())
                got << QByteArray::fromHex(row.toObject()["hex"].toString().toLatin1());
            QCOMPARE(got, names);
            return;
        }
        QByteArray printed;
        for (const QByteArray &name : names)
            printed += drawn(name) + "\n";
        QCOMPARE(run.out, printed);
    }

    // Told at once in a sentence, not in the library's words, and not looked at again until
    // --find-timeout.
    void aDeviceDirThatCannotBeListed_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("aFile");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("list") << QStringList{"list"} << false << QByteArray(" does not exist.");
        QTest::newRow("join") << QStringList{"join", "Home"} << false
                              << QByteArray(" does not exist.");
        QTest::newRow("ports") << QStringList{"ports"} << false << QByteArray(" does not exist.");
        QTest::newRow("ports --json")
            << QStringList{"ports", "--json"} << false << QByteArray(" does not exist.");
        QTest::newRow("a file, list")
            << QStringList{"list"} << true << QByteArray(" is not a directory.");
        QTest::newRow("a file, ports")
            << QStringList{"ports"} << true << QByteArray(" is not a directory.");
    }
    void aDeviceDirThatCannotBeListed() {
        QFETCH(QStringList, command);
        QFETCH(bool, aFile);
        QFETCH(QByteArray, said);
        // A missing directory and a plain file are two different mistakes with different messages.
        // Neither can be cured by looking again, which the time limit at the end checks.
        const QString where =
            aFile ? write_file("devices", "not a directory") : dir->filePath("no such directory");
        QVERIFY(!where.isEmpty());
        QElapsedTimer took;
        took.start();
        Run run = run_cli(QStringList{"--device-dir", where} + command, "s3cret\n");
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("The device directory " + where.toUtf8() + said),
                 run.err.constData());
        QVERIFY2(run.err.contains("--device-dir"), run.err.constData());
        // The C++ library's exception text begins with "filesystem error"; finding the word would
        // mean that it was passed on instead of the program's own sentence.
        QVERIFY2(!run.err.contains("filesystem"), run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
    }
};

// The main function without a GUI: it sets up a QCoreApplication, which the QProcess calls can
// work with, and needs no display. The moc file is included afterwards because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SetupCliTest)
#include "setup_cli_test.moc"
