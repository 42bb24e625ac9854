// The serial link over real pseudo-terminals: transparency, time-outs, exclusivity and a device
// that goes away.
#include "device_link/serial_port.h"
#include "pty_sensor.h"

#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

class SerialPortTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    static Bytes all_byte_values() {
        Bytes all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        return all;
    }

  private slots:
    void everyByteValuePassesUnchangedBothWays() {
        PtySensor sensor(dir, "tty.all");
        SerialPort port;
        open_link(port, sensor.link_path());
        const Bytes all = all_byte_values();

        port.write(all);
        Bytes got;
        while (got.size() < all.size()) {
            Bytes more = sensor.received(500ms);
            QVERIFY2(!more.empty(), "the sensor stopped receiving");
            got += more;
        }
        QCOMPARE(got, all);

        sensor.send(all);
        Bytes back;
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto byte = port.read_byte();
            QVERIFY(byte.has_value());
            back.push_back(static_cast<char>(*byte));
        }
        QCOMPARE(back, all);
    }

    void readGivesNothingOnceTheTimeoutHasPassed() {
        PtySensor sensor(dir, "tty.quiet");
        SerialPort port;
        open_link(port, sensor.link_path());
        auto start = std::chrono::steady_clock::now();
        QVERIFY(!port.read_byte().has_value());
        auto waited = std::chrono::steady_clock::now() - start;
        QVERIFY(waited >= 95ms);
        QVERIFY(waited < 1s);
    }

    void aByteAlreadyWaitingIsReadAtOnce() {
        PtySensor sensor(dir, "tty.ready");
        SerialPort port;
        open_link(port, sensor.link_path());
        sensor.send("\x09");
        QTest::qWait(20);
        auto start = std::chrono::steady_clock::now();
        QCOMPARE(port.read_byte(), std::optional<std::uint8_t>(0x09));
        QVERIFY(std::chrono::steady_clock::now() - start < 50ms);
    }

    void inputWaitingBeforeTheOpenIsDropped() {
        PtySensor sensor(dir, "tty.stale");
        int early = ::open(sensor.slave_path().c_str(), O_RDWR | O_NOCTTY);
        QVERIFY(early >= 0);
        sensor.send("\x09stale");
        QTest::qWait(20);
        SerialPort port;
        open_link(port, sensor.link_path());
        ::close(early);
        QVERIFY(!port.read_byte().has_value());
    }

    void readUntil_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("stops at the end byte")
            << QByteArray("ab\x03rest") << QByteArray("ab\x03") << QByteArray("rest");
        QTest::newRow("end byte alone") << QByteArray("\x03") << QByteArray("\x03") << QByteArray();
        QTest::newRow("no end byte: what arrived")
            << QByteArray("abc") << QByteArray("abc") << QByteArray();
    }
    void readUntil() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, left);
        PtySensor sensor(dir, "tty.until");
        SerialPort port;
        open_link(port, sensor.link_path());
        sensor.send(sent.toStdString());
        QCOMPARE(QByteArray::fromStdString(port.read_until(0x03, 1000)), expected);
        QCOMPARE(QByteArray::fromStdString(port.read_until(0xFF, 1000)), left);
    }

    void readUntilStopsAtItsSizeBound() {
        PtySensor sensor(dir, "tty.bound");
        SerialPort port;
        open_link(port, sensor.link_path());
        sensor.send("abcdef");
        QCOMPARE(port.read_until(0x03, 4), Bytes("abcd"));
        QCOMPARE(port.read_byte(), std::optional<std::uint8_t>('e'));
    }

    void aDeviceThatGoesAwayIsAnError() {
        PtySensor sensor(dir, "tty.gone");
        SerialPort port;
        open_link(port, sensor.link_path());
        sensor.unplug();
        auto start = std::chrono::steady_clock::now();
        QVERIFY_THROWS_EXCEPTION(SerialError, port.read_byte());
        QVERIFY_THROWS_EXCEPTION(SerialError, port.write("\x06"));
        QVERIFY(std::chrono::steady_clock::now() - start < 500ms);
    }

    void aWriteThatTimesOutSendsNothingLater() {
        PtySensor sensor(dir, "tty.full");
        SerialPort port;
        open_link(port, sensor.link_path());
        const Bytes big(1 << 20, 'x');
        auto start = std::chrono::steady_clock::now();
        QVERIFY_THROWS_EXCEPTION(SerialError, port.write(big));
        QVERIFY(std::chrono::steady_clock::now() - start < 1s);
        Bytes drained;
        for (Bytes more = sensor.received(100ms); !more.empty(); more = sensor.received(100ms))
            drained += more;
        QVERIFY(drained.size() < big.size());
        port.write("\x06");
        QCOMPARE(sensor.received(), Bytes("\x06"));
    }

    void aSecondOpenOfTheSamePortFails() {
        PtySensor sensor(dir, "tty.taken");
        SerialPort first, second;
        open_link(first, sensor.link_path());
        try {
            second.open(sensor.link_path());
            QFAIL("the second open succeeded");
        } catch (const SerialError &e) {
            QCOMPARE(e.kind(), SerialError::Kind::os);
            QCOMPARE(e.code(), EWOULDBLOCK);
            QVERIFY(e.access_denied());
        }
        QVERIFY(!second.is_open());
        first.close();
        open_link(second, sensor.link_path());
        QVERIFY(second.is_open());
    }

    void openingWhatIsNotAPortFails_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("regular file") << "file";
        QTest::newRow("directory") << "directory";
    }
    void openingWhatIsNotAPortFails() {
        QFETCH(QString, kind);
        std::string path = dir.filePath("tty." + kind).toStdString();
        if (kind == "file")
            QVERIFY(QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly));
        if (kind == "directory")
            QVERIFY(QDir().mkdir(QString::fromStdString(path)));
        int before = open_descriptor_count();
        SerialPort port;
        QVERIFY_THROWS_EXCEPTION(SerialError, port.open(path));
        QVERIFY(!port.is_open());
        QCOMPARE(open_descriptor_count(), before);
    }

    void closeReleasesThePort() {
        PtySensor sensor(dir, "tty.close");
        SerialPort port;
        open_link(port, sensor.link_path());
        QVERIFY(sensor.opened_by_program());
        port.close();
        QVERIFY(!sensor.opened_by_program());
        QVERIFY_THROWS_EXCEPTION(SerialError, port.read_byte());
    }
};

QTEST_GUILESS_MAIN(SerialPortTest)
#include "serial_port_test.moc"
