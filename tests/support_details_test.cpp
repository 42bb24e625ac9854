// The details a user hands support about one attempt: every fact but the password.
#include "support_details/support_details.h"
#include "sysfs_tree.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace std::chrono_literals;

// Fills the record by hand, so no port is opened and no adapter is looked up. Only the password's
// size is asked for: the record never receives the password itself.
AttemptRecord refused_attempt(const QByteArray &ssid, std::size_t password_size) {
    AttemptRecord attempt;
    attempt.program = "quenlor-setup 1.0.0";
    attempt.port = "/nonexistent/tty.quenlor";
    attempt.ssid = ssid.toStdString();
    attempt.password_size = password_size;
    attempt.period = "15 min";
    // A fixed instant on a whole second, so the printed times can be foretold to the millisecond:
    // .000 here and .500 for the answer 2500 ms later.
    attempt.sent = std::chrono::system_clock::time_point(1'765'000'000'000ms);
    attempt.answered = *attempt.sent + 2500ms;
    attempt.answer = Answer::failure;
    return attempt;
}

} // namespace

class SupportDetailsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row spells the whole expected text: 01, the name's bytes, 04, the password's size in
    // words, 04, the period's bytes, 03. "Home" thus gives 48 6F 6D 65 between 01 and the first
    // 04.
    void frameWithoutPassword_data() {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<int>("passwordSize");
        QTest::addColumn<QByteArray>("period");
        QTest::addColumn<QString>("text");
        QTest::newRow("Home, 8 bytes, 1 min")
            << QByteArray("Home") << 8 << QByteArray("1 min")
            << "01 48 6F 6D 65 04 <password: 8 bytes> 04 31 20 6D 69 6E 03";
        QTest::newRow("one byte") << QByteArray("A") << 1 << QByteArray("5")
                                  << "01 41 04 <password: 1 byte> 04 35 03";
        // An empty field keeps its separator, so both 04 bytes stay even with nothing between the
        // last one and 03.
        QTest::newRow("no password, no period")
            << QByteArray("A") << 0 << QByteArray() << "01 41 04 <password: 0 bytes> 04 03";
        // A 01 inside the name is carried as it is, although the frame also starts with 01.
        QTest::newRow("name not UTF-8") << QByteArray("\xE9\x01", 2) << 63 << QByteArray("1 min")
                                        << "01 E9 01 04 <password: 63 bytes> 04 31 20 6D 69 6E 03";
        // Differs from the row above only in the name's last byte: 04 is the separator, and inside
        // a name it would end the name early.
        QTest::newRow("a name no frame carries")
            << QByteArray("\xE9\x04", 2) << 63 << QByteArray("1 min")
            << "none: the frame cannot carry this network name or period";
    }
    void frameWithoutPassword() {
        QFETCH(QByteArray, ssid);
        QFETCH(int, passwordSize);
        QFETCH(QByteArray, period);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(trame_without_password(
                     ssid.toStdString(), std::size_t(passwordSize), period.toStdString())),
                 text);
    }

    // Expects a fixed order of lines. The byte E9, which is not UTF-8 here, shows up twice:
    // escaped as \xE9 in the quoted name, and as plain hex in the frame.
    void eachFactOnItsLine() {
        AttemptRecord attempt = refused_attempt(QByteArray("caf\xE9 net"), 8);
        const QString text = QString::fromStdString(attempt_details(attempt));
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        // Must stay ahead of the indexed checks: a failed comparison leaves the test before
        // lines[8] could reach past the end.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], "Program: quenlor-setup 1.0.0");
        // The system's text differs by machine, so only its presence is checked: the label takes 8
        // characters, and at least 3 more must follow.
        QVERIFY(lines[1].startsWith("System: ") && lines[1].size() > 10);
        QCOMPARE(lines[2], "Port: /nonexistent/tty.quenlor");
        QCOMPARE(lines[3], "Adapter: none that the system names");
        QCOMPARE(lines[4], "Network: \"caf\\xE9 net\"");
        QCOMPARE(lines[5], "Period: \"15 min\"");
        QCOMPARE(lines[6], "Frame: 01 63 61 66 E9 20 6E 65 74 04 <password: 8 bytes> 04 31 35 "
                           "20 6D 69 6E 03");
        // The same instant as in refused_attempt, in local time; change both together.
        const QDateTime sent = QDateTime::fromMSecsSinceEpoch(1'765'000'000'000);
        QVERIFY2(lines[7].startsWith("Sent: " + sent.toString("yyyy-MM-ddTHH:mm:ss.000")),
                 qPrintable(lines[7]));
        QVERIFY2(lines[8].startsWith("Answer: 15 (NAK) at " +
                                     sent.addMSecs(2500).toString("yyyy-MM-ddTHH:mm:ss.500")),
                 qPrintable(lines[8]));
    }

    // The adapter as the system named it when the attempt began, drawn as names are: its maker
    // may put any bytes in its strings, an escape sequence for the terminal too; and an unplug
    // after the attempt began, which takes the adapter out of the system's view, changes nothing.
    void theAdapterAsItWasAtTheAttempt_data() {
        QTest::addColumn<bool>("unplugged");
        QTest::newRow("plugged in") << false;
        QTest::newRow("unplugged since") << true;
    }
    void theAdapterAsItWasAtTheAttempt() {
        QFETCH(bool, unplugged);
        QTemporaryDir dir;
        SysfsTree sys(dir.filePath("sys"));
        // The fifth argument is the product name, here "Serial", which the expected line leaves
        // out; the serial number is the last one, A1 and a bell character.
        const QString device =
            sys.addUsbDevice(2, "1234", "abcd", "Maker\x1b[2J", "Serial", "A1\x07");
        sys.addSerialTty(sys.addInterface(device, 0, "ch341"), "ttyUSB0");
        // The port is a link whose target, ttyUSB0, is the name listed in the tree's class/tty;
        // its own name, tty.usb, is not listed there.
        const std::string port = dir.filePath("tty.usb").toStdString();
        QCOMPARE(::symlink("ttyUSB0", port.c_str()), 0);

        // Has to run before the tree is removed, since the adapter is read from it here. The
        // details asked for afterwards must come from the record alone.
        AttemptRecord attempt = attempt_on("quenlor-setup 1.0.0", port, sys.root().toStdString());
        if (unplugged)
            QVERIFY(QDir(sys.root()).removeRecursively());
        const QString text = QString::fromStdString(attempt_details(attempt));
        const QStringList adapter = text.split('\n').filter(QRegularExpression("^Adapter: "));
        QCOMPARE(adapter.size(), 1);
        QCOMPARE(adapter[0],
                 "Adapter: WCH CH340/CH341 (Maker\\x1B[2J), USB 1234:abcd, serial A1\\x07");
        // Searches the whole text, so a raw control character on another line fails too.
        QVERIFY(!text.contains(QChar(0x1b)) && !text.contains(QChar(0x07)));
    }

    void howTheWaitEnded_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("noAnswer");
        QTest::addColumn<QString>("line");
        QTest::newRow("joined") << int(Answer::success) << QString() << "Answer: 06 (ACK) at ";
        QTest::newRow("time-out") << int(Answer::none) << "no answer within 60 s"
                                  << "Answer: none (no answer within 60 s)";
        QTest::newRow("unplugged") << int(Answer::none) << "the sensor was disconnected"
                                   << "Answer: none (the sensor was disconnected)";
        // Differs from the two rows above by its empty reason: no answer and no reason means the
        // wait goes on.
        QTest::newRow("still waiting")
            << int(Answer::none) << QString() << "Answer: none yet (still waiting)";
    }
    void howTheWaitEnded() {
        QFETCH(int, answer);
        QFETCH(QString, noAnswer);
        QFETCH(QString, line);
        // The record keeps its answered time even in the rows without an answer, so these also
        // check that the line follows the answer and not that time.
        AttemptRecord attempt = refused_attempt("Home", 8);
        attempt.answer = Answer(answer);
        attempt.no_answer = noAnswer.toStdString();
        const QString text = QString::fromStdString(attempt_details(attempt));
        // Relies on the answer being the last line; empty parts are skipped because a closing
        // newline would otherwise leave an empty one at the end.
        QVERIFY2(text.split('\n', Qt::SkipEmptyParts).last().startsWith(line), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(SupportDetailsTest)
#include "support_details_test.moc"
