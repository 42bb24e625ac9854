// The serial link over real pseudo-terminals: transparency, time-outs, exclusivity and a device
// that goes away.
#include "device_link/line_settings.h"
#include "device_link/serial_port.h"
#include "pty_sensor.h"

#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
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

    // Said as a device that went away, never as a port that another program holds.
    static void expect_device_gone(const std::function<void()> &call) {
        try {
            call();
            QFAIL("a device that went away still served the link");
        } catch (const SerialError &e) {
            QVERIFY2(e.device_gone(), e.what());
            QVERIFY(!e.access_denied());
        }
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

    // A byte garbled by the change of speed must not be read as the probe's answer.
    void inputThatCameBeforeTheSpeedWasSetIsDropped() {
        PtySensor sensor(dir, "tty.speed");
        SerialPort port;
        port.open(sensor.link_path());
        sensor.send("\x09");
        int waiting = 0;
        auto give_up = std::chrono::steady_clock::now() + 2s;
        while (waiting == 0 && std::chrono::steady_clock::now() < give_up) {
            QVERIFY(ioctl(static_cast<int>(port.native_handle()), FIONREAD, &waiting) == 0);
            QTest::qWait(1);
        }
        QCOMPARE(waiting, 1);
        port.set_speed(kLinkSpeed);
        port.set_read_timeout(kReadTimeout);
        QVERIFY(!port.read_byte().has_value());
    }

    // The speed a port was last given is the line's speed from its open on, in the same settings.
    void theSpeedSetBeforeTheOpenIsTheLinesFromTheStart() {
        PtySensor sensor(dir, "tty.early");
        SerialPort port;
        port.set_speed(57600);
        port.open(sensor.link_path());
        termios tio{};
        QCOMPARE(tcgetattr(static_cast<int>(port.native_handle()), &tio), 0);
        QCOMPARE(cfgetospeed(&tio), speed_t(B57600));
        QCOMPARE(cfgetispeed(&tio), speed_t(B57600));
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
        expect_device_gone([&] { port.read_byte(); });
        expect_device_gone([&] { port.write("\x06"); });
        QVERIFY(std::chrono::steady_clock::now() - start < 500ms);
    }

    void aWriteThatTimesOutSendsNothingLater() {
        PtySensor sensor(dir, "tty.full");
        SerialPort port;
        open_link(port, sensor.link_path());
        int busy = sensor.fill_line('x');
        auto start = std::chrono::steady_clock::now();
        QVERIFY_THROWS_EXCEPTION(SerialError, port.write(Bytes(100, 'y')));
        QVERIFY(std::chrono::steady_clock::now() - start < 1s);
        ::close(busy);
        Bytes drained;
        for (Bytes more = sensor.received(100ms); !more.empty(); more = sensor.received(100ms))
            drained += more;
        QVERIFY(drained.find('y') == Bytes::npos);
        port.write("\x06");
        QCOMPARE(sensor.received(), Bytes("\x06"));
    }

    // 1,100 bytes take 96 ms on the wire at 115200 bit/s, far beyond the write time-out alone.
    void aLongFrameWaitsForItsTimeOnTheWire() {
        PtySensor sensor(dir, "tty.long");
        SerialPort port;
        open_link(port, sensor.link_path());
        int busy = sensor.fill_line('x');
        const Bytes frame = "\x01" + Bytes(1097, 'f') + "\x03\x06";
        Bytes got;
        std::thread wire([&sensor, &got, &frame] {
            // The wire is busy for well past the write time-out, then takes everything.
            std::this_thread::sleep_for(200ms);
            auto give_up = std::chrono::steady_clock::now() + 3s;
            while (got.find(frame.back()) == Bytes::npos &&
                   std::chrono::steady_clock::now() < give_up)
                got += sensor.received(100ms);
        });
        try {
            port.write(frame);
        } catch (const SerialError &e) {
            wire.join();
            ::close(busy);
            QFAIL(e.what());
        }
        wire.join();
        ::close(busy);
        auto start = got.find(frame.front());
        QVERIFY(start != Bytes::npos);
        QCOMPARE(got.substr(start), frame);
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

    // A silent candidate: the probe still waits in the line, behind what the line could not pass
    // on yet, when the pass closes the port. It is dropped there, never to reach the device after
    // the pass has moved on.
    void closeDropsWhatTheDeviceHasNotTaken() {
        PtySensor sensor(dir, "tty.unread");
        // Opened before the program claims the line, to keep the line busy.
        int busy = ::open(sensor.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(busy >= 0);
        SerialPort port;
        open_link(port, sensor.link_path());
        // Twice what the sensor's side of a pseudo-terminal holds unread (4 KiB), yet well within
        // what the line takes on top of that (8 KiB): half of it at least, and what the program
        // sends after it, waits in the line until the sensor reads.
        const Bytes filler(8192, 'x');
        QCOMPARE(::write(busy, filler.data(), filler.size()), ssize_t(filler.size()));
        port.write("\x08unread"); // the probe, and more behind it
        port.close();
        ::close(busy);
        Bytes drained;
        for (Bytes more = sensor.received(100ms); !more.empty(); more = sensor.received(100ms))
            drained += more;
        QVERIFY2(drained.find_first_not_of('x') == Bytes::npos,
                 "bytes sent before the close reached the sensor after it");
        // The line itself still carries what the next open sends.
        open_link(port, sensor.link_path());
        port.write("\x06");
        QCOMPARE(sensor.received(), Bytes("\x06"));
    }
};

QTEST_GUILESS_MAIN(SerialPortTest)
#include "serial_port_test.moc"
