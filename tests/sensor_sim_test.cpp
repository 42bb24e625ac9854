// The sensor simulator run as its own program, talked to over its link with the configurator's
// own serial port: the frames it accepts, the list it sends, its misbehaviours, its delays, and
// how it outlives one configurator and goes away on a signal.
#include "device_link/config_frame.h"
#include "device_link/network_list.h"
#include "device_link/serial_port.h"
#include "tools/simulator_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Looks at the link itself, not at what it points to, so a link left dangling after its
// pseudo-terminal has gone still counts as present. With stat() it would look removed, and the
// checks for a cleaned-up link would pass wrongly.
bool link_exists(const QString &path) {
    struct stat info;
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// User and system CPU time of a process so far, in clock ticks.
long cpu_ticks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The caller checks for -1 before it takes a difference.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which is in parentheses and may hold spaces.
    QByteArray line = stat.readAll();
    // Cutting at the last parenthesis copes with a command name that holds one itself. The +2
    // skips the parenthesis and the space, so index 0 is the third field of the line, the process
    // state, and indexes 11 and 12 are fields 14 and 15, the user and system time.
    QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row has
// its own directory, link and simulator. A test that talks over the link calls start() first, then
// open_port(), because the port is opened through the link the simulator makes; replies() then
// collects what comes back.
class SensorSimTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimulatorProcess> sim;
    SerialPort port;

    QString link() const { return dir->path() + "/tty.quenlor-sim"; }

    void start(const QStringList &options) {
        sim = std::make_unique<SimulatorProcess>(SENSOR_SIM, dir->path(), options);
        QVERIFY2(sim->start(), qPrintable(sim->output()));
        // The link must be there as soon as the simulator counts as started, since open_port()
        // follows without waiting for it.
        QVERIFY(link_exists(link()));
    }

    // Sets no read time-out, because replies() sets its own before it reads.
    void open_port() {
        port.open(link().toStdString());
        port.set_speed(115200);
        port.set_write_timeout(100ms);
    }

    // Every byte the simulator sends until it has been quiet for `quiet`. Its log is read
    // whenever the line is idle, so that the log of a long reply, which fills the pipe, never
    // holds it up.
    Bytes replies(std::chrono::milliseconds quiet = 400ms) {
        // Kept short so that an idle line soon brings the loop round to emptying the log. The
        // length of the quiet is measured by the timer, not by this time-out.
        port.set_read_timeout(20ms);
        Bytes got;
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < quiet.count()) {
            if (auto byte = port.read_byte()) {
                got.push_back(static_cast<char>(*byte));
                // Each byte restarts the clock, so `quiet` limits the gap between bytes and not
                // the whole reply. It also limits the wait for the first byte: an answer that
                // takes longer than `quiet` to start is returned as empty.
                idle.restart();
            } else {
                // A wait of zero takes in what the pipe holds at that moment without blocking, and
                // stands in for the event loop, which does not run here.
                sim->process().waitForReadyRead(0);
                sim->output();
            }
        }
        return got;
    }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void cleanup() {
        port.close();
        sim.reset();
    }

    void answersTheProbe() {
        start({});
        open_port();
        port.write("\x08");
        QCOMPARE(replies(), Bytes("\x09"));
    }

    void joinsOnlyWithTheRightNameAndPassword_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("joins");

        QTest::newRow("right name and password")
            << QByteArray("Home") << QByteArray("s3cret") << true;
        QTest::newRow("wrong password") << QByteArray("Home") << QByteArray("hunter2") << false;
        QTest::newRow("password in another case")
            << QByteArray("Home") << QByteArray("S3CRET") << false;
        QTest::newRow("password with a byte more")
            << QByteArray("Home") << QByteArray("s3cret ") << false;
        QTest::newRow("empty password") << QByteArray("Home") << QByteArray() << false;
        // "croissant" belongs to another configured network, so a password has to be matched with
        // its own name and not with the whole list.
        QTest::newRow("another network's password")
            << QByteArray("Home") << QByteArray("croissant") << false;
        QTest::newRow("unknown network")
            << QByteArray("Neighbour") << QByteArray("s3cret") << false;
        QTest::newRow("start of a name") << QByteArray("Hom") << QByteArray("s3cret") << false;
        QTest::newRow("UTF-8 name")
            << QByteArray("Caf\xC3\xA9 Wi-Fi") << QByteArray("croissant") << true;
        QTest::newRow("raw-byte name, its exact bytes")
            << QByteArray("Caf\xE9") << QByteArray("latin-1") << true;
        // The same letter as in the row above, but as two bytes, C3 A9, instead of the single E9.
        // Names are compared as bytes, not as text.
        QTest::newRow("raw-byte name sent as UTF-8")
            << QByteArray("Caf\xC3\xA9") << QByteArray("latin-1") << false;
        // The simulator is given a\=b=c=d: the escaped sign stays in the name, the next one
        // separates, and the password c=d keeps its own sign unescaped.
        QTest::newRow("escaped equals sign in name and password")
            << QByteArray("a=b") << QByteArray("c=d") << true;
        QTest::newRow("escaped backslash") << QByteArray("back\\slash") << QByteArray("pw") << true;
    }

    void joinsOnlyWithTheRightNameAndPassword() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, password);
        QFETCH(bool, joins);
        // C++ takes one level of backslashes away, so the simulator itself reads Caf\xE9 and
        // back\\slash and resolves those escapes. The delay is zero so that the answer falls
        // within the 400 ms that replies() waits.
        start({"--join-delay-ms", "0", "--network", "Home=s3cret", "--network",
               "Café Wi-Fi=croissant", "--network", "Caf\\xE9=latin-1", "--network", "a\\=b=c=d",
               "--network", "back\\\\slash=pw"});
        open_port();
        port.write(*build_trame(name.toStdString(), password.toStdString(), "5 min"));
        QCOMPARE(replies(), Bytes(1, joins ? '\x06' : '\x15'));

        // Stopped before the log is searched, so that nothing is still to be written when the
        // password is looked for.
        QVERIFY(sim->stop());
        const QByteArray log = sim->output().toUtf8();
        QVERIFY2(log.contains("password (hidden)"), log.constData());
        QVERIFY2(log.contains("period \"5 min\" [35 20 6D 69 6E]"), log.constData());
        // An empty byte array is found in any text, so the row with the empty password has to be
        // left out here.
        if (!password.isEmpty()) {
            QVERIFY2(!log.contains(password), "the password was printed");
            // The log prints bytes as spaced upper-case hex, so the password is looked for in that
            // form too: "s3cret" would show as 73 33 63 72 65 74.
            QVERIFY2(!log.contains(password.toHex(' ').toUpper()), "the password was printed");
        }
    }

    void listsNamesByteExact_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QList<QByteArray>>("names");

        // The entries hold escapes as text, for example the four characters \xE9, while `names`
        // holds the bytes they must become on the line.
        const QByteArray entries = "Caf\\xE9=a\n"
                                   "Café Wi-Fi=b\n"
                                   "\\xFF\\xFEodd \\x01=c\n"
                                   "back\\\\slash=d\n";
        const QList<QByteArray> names = {"Caf\xE9", "Caf\xC3\xA9 Wi-Fi", "\xFF\xFEodd \x01",
                                         "back\\slash"};
        QTest::newRow("command line") << false << entries << names;
        QTest::newRow("file") << true << entries << names;
        // Five lines, two of them entries: the comment, the empty line ending in CRLF and the one
        // ending in LF must add no name.
        QTest::newRow("file with comments, blank lines and CRLF")
            << true << QByteArray("# networks\r\n\r\nCaf\\xE9=a\r\n\nOne more=b\r\n")
            << QList<QByteArray>{"Caf\xE9", "One more"};
        // With no network the list is still framed, so the expected reply is 02 03.
        QTest::newRow("no network") << false << QByteArray() << QList<QByteArray>{};
        // 19 kB, more than a pseudo-terminal takes at once: the rest goes out as it is read.
        QByteArray thousand;
        QList<QByteArray> thousand_names;
        for (int i = 0; i < 1000; ++i) {
            // The number is padded to four digits, so each name has 18 bytes, 19 with its LF. A
            // thousand of them and the two framing bytes make 19,002.
            thousand_names << QByteArray("Network-") + QByteArray::number(i).rightJustified(4, '0') +
                                  "-Caf\xC3\xA9";
            thousand += "Network-" + QByteArray::number(i).rightJustified(4, '0') +
                        "-Caf\\xC3\\xA9=pw\n";
        }
        QTest::newRow("a thousand names") << true << thousand << thousand_names;
    }

    void listsNamesByteExact() {
        QFETCH(bool, fromFile);
        QFETCH(QByteArray, entries);
        QFETCH(QList<QByteArray>, names);
        QStringList options = {"--scan-delay-ms", "0"};
        if (fromFile) {
            QFile file(dir->filePath("networks"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(entries);
            file.close();
            options << "--networks" << file.fileName();
        } else {
            // The entries end with a newline, which leaves an empty last piece; skipping it also
            // lets the row without networks pass no option at all.
            for (const QByteArray &entry : entries.split('\n'))
                if (!entry.isEmpty())
                    options << "--network" << QString::fromUtf8(entry);
        }
        start(options);
        open_port();
        port.write("\x06");
        // Read once the simulator has sent the list, as a slow host would: what the line did not
        // take at once must still come.
        QTRY_VERIFY(sim->output().contains("sensor -> host  network list"));
        Bytes expected = "\x02";
        for (const QByteArray &name : names)
            expected += name.toStdString() + "\n";
        QCOMPARE(replies(), expected + "\x03");
    }

    void misbehavesOnRequest_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");

        // Without delays, an empty reply means that the simulator kept silent, not that its answer
        // came after replies() gave up.
        const QStringList quick = {"--scan-delay-ms", "0",   "--join-delay-ms", "0",
                                   "--network",       "A=pw"};
        // Carries the name and password of the configured network, so a missing answer comes from
        // the option under test and not from a wrong password.
        const QByteArray frame = QByteArray::fromStdString(*build_trame("A", "pw", "1 min"));
        QTest::newRow("silent: no probe answer")
            << quick + QStringList{"--silent"} << QByteArray("\x08") << QByteArray();
        QTest::newRow("silent: no list")
            << quick + QStringList{"--silent"} << QByteArray("\x06") << QByteArray();
        QTest::newRow("silent: no frame answer")
            << quick + QStringList{"--silent"} << frame << QByteArray();
        // The option is read as hexadecimal: "15" gives the byte 0x15, not decimal 15.
        QTest::newRow("wrong probe answer") << quick + QStringList{"--probe-answer", "15"}
                                            << QByteArray("\x08") << QByteArray("\x15");
        // The expected literal is split because A is a hex digit: written together, \x02A would be
        // a single escape.
        QTest::newRow("noise before the list")
            << quick + QStringList{"--list-noise", "boot\\x0Dv1.2"} << QByteArray("\x06")
            << QByteArray("boot\rv1.2\x02"
                          "A\n\x03");
        QTest::newRow("list without its end")
            << quick + QStringList{"--no-etx"} << QByteArray("\x06")
            << QByteArray("\x02"
                          "A\n");
        QTest::newRow("frame never answered")
            << quick + QStringList{"--no-join-answer"} << frame << QByteArray();
        QTest::newRow("noise before the answer")
            << quick + QStringList{"--answer-noise", "wifi:\\x0A"} << frame
            << QByteArray("wifi:\n\x06");
        // The length is given because the first byte is zero, where a plain C string would end.
        // Three bytes are passed over and the last, 08, gets the answer.
        QTest::newRow("bytes that mean nothing are ignored")
            << quick << QByteArray("\x00\x7Fz\x08", 4) << QByteArray("\x09");
    }

    void misbehavesOnRequest() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        start(options);
        open_port();
        port.write(request.toStdString());
        QCOMPARE(replies(), reply.toStdString());
    }

    void takesItsTimeToScanAndJoin_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<char>("last");

        QTest::newRow("scan") << "--scan-delay-ms" << QByteArray("\x06") << '\x03';
        QTest::newRow("join") << "--join-delay-ms"
                              << QByteArray::fromStdString(*build_trame("A", "pw", "1 min"))
                              << '\x06';
    }

    void takesItsTimeToScanAndJoin() {
        QFETCH(QString, option);
        QFETCH(QByteArray, request);
        QFETCH(char, last);
        start({option, "700", "--network", "A=pw"});
        open_port();
        QElapsedTimer elapsed;
        elapsed.start();
        port.write(request.toStdString());
        // The quiet has to be longer than the 700 ms delay, or replies() would return empty before
        // the answer starts.
        Bytes got = replies(1500ms);
        QVERIFY(!got.empty());
        QCOMPARE(got.back(), last);
        QVERIFY2(elapsed.elapsed() >= 650, "answered before its delay");
    }

    void servesTheNextConfiguratorWithoutSpinning() {
        start({});
        open_port();
        port.write("\x08");
        QCOMPARE(replies(), Bytes("\x09"));
        port.close();

        // Measured with the port closed, when a pseudo-terminal's other side reports a hang-up for
        // as long as nobody has it open, and a loop that merely polls would never sleep. At the
        // usual 100 ticks a second, such a loop would use about 100 in the second measured, well
        // above the 30 allowed.
        const long before = cpu_ticks(sim->process().processId());
        QVERIFY(before >= 0);
        QTest::qWait(1000);
        const long spent = cpu_ticks(sim->process().processId()) - before;
        QVERIFY2(spent < 30, qPrintable(QString("%1 ticks of CPU in a second alone").arg(spent)));

        // Opens the same link again, so the simulator must have kept both the link and its
        // terminal after the first configurator left.
        open_port();
        port.write("\x08");
        QCOMPARE(replies(), Bytes("\x09"));
    }

    void removesItsLinkOnSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("portOpen");

        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM while a configurator has the port") << int(SIGTERM) << true;
    }

    void removesItsLinkOnSignal() {
        QFETCH(int, signal);
        QFETCH(bool, portOpen);
        start({});
        if (portOpen)
            open_port();
        QCOMPARE(::kill(static_cast<pid_t>(sim->process().processId()), signal), 0);
        QVERIFY(sim->process().waitForFinished(5000));
        // A process killed by the signal's default action would be reported as a crash, so this
        // and the zero exit code show that the simulator caught the signal and left by itself.
        QCOMPARE(sim->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim->process().exitCode(), 0);
        QVERIFY(!link_exists(link()));
    }

    void refusesWhatItCannotPlay_data() {
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("no directory") << QStringList{"--network", "A=b"};
        QTest::newRow("entry without '='") << QStringList{"--network", "A", dir_placeholder()};
        // LF ends each name of the list, so a name that holds one would reach the host as two. The
        // escape takes two digits, 0A, and leaves the B to the name.
        QTest::newRow("LF in a name") << QStringList{"--network", "A\\x0AB=c", dir_placeholder()};
        QTest::newRow("ETX in a name") << QStringList{"--network", "A\\x03=c", dir_placeholder()};
        // EOT ends the name and password in the frame, so no frame could carry this password
        // whole.
        QTest::newRow("EOT in a password")
            << QStringList{"--network", "A=b\\x04", dir_placeholder()};
        QTest::newRow("unknown escape") << QStringList{"--network", "A\\q=b", dir_placeholder()};
        QTest::newRow("short hex escape") << QStringList{"--network", "A\\xE=b", dir_placeholder()};
        QTest::newRow("delay that is no number")
            << QStringList{"--scan-delay-ms", "soon", dir_placeholder()};
        // As hexadecimal, 109 is 265, beyond the 255 a byte can hold; read as decimal it would
        // have fitted.
        QTest::newRow("probe answer wider than a byte")
            << QStringList{"--probe-answer", "109", dir_placeholder()};
        QTest::newRow("unknown option") << QStringList{"--loud", dir_placeholder()};
        QTest::newRow("missing networks file")
            << QStringList{"--networks", "/nonexistent/networks", dir_placeholder()};
    }

    void refusesWhatItCannotPlay() {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(dir_placeholder(), dir->path());
        // Run as a bare process, since this program is expected to exit at once with code 2 and
        // never to offer a link.
        QProcess process;
        process.start(SENSOR_SIM, arguments);
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(!process.readAllStandardError().isEmpty());
        QVERIFY(!link_exists(link()));
    }

  private:
    // Qt Test calls a data function before init() has made the row's directory, so the rows carry
    // this mark and the test puts the real path in its place.
    static QString dir_placeholder() { return QStringLiteral("<DIR>"); }
};

QTEST_GUILESS_MAIN(SensorSimTest)
#include "sensor_sim_test.moc"
