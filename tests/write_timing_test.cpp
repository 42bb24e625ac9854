// The bound of a write: the write time-out for the port to take the bytes, plus their time on the
// wire.
#include "device_link/write_timing.h"

#include <QtTest>

using namespace std::chrono_literals;

class WriteTimingTest : public QObject {
    Q_OBJECT

  private slots:
    void timePerByte_data() {
        QTest::addColumn<unsigned>("speed");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("115200 bit/s: 87 µs, a whole millisecond") << 115200u << 1;
        QTest::newRow("230400 bit/s: never less than 1 ms") << 230400u << 1;
        QTest::newRow("10000 bit/s: exactly 1 ms") << 10000u << 1;
        QTest::newRow("9600 bit/s: 1.04 ms, rounded up") << 9600u << 2;
        QTest::newRow("1200 bit/s: 8.3 ms, rounded up") << 1200u << 9;
        QTest::newRow("no speed set: the slowest") << 0u << 2;
    }
    void timePerByte() {
        QFETCH(unsigned, speed);
        QFETCH(int, milliseconds);
        QCOMPARE(write_time_per_byte(speed).count(), milliseconds);
    }

    void wholeWrite_data() {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<unsigned>("speed");
        QTest::addColumn<int>("limit");
        QTest::newRow("the probe") << 10 << 1 << 115200u << 11;
        QTest::newRow("nothing to send: the time-out alone") << 10 << 0 << 115200u << 10;
        QTest::newRow("a 1,100-byte frame at 115200 bit/s, 96 ms on the wire")
            << 10 << 1100 << 115200u << 1110;
        QTest::newRow("the longest password and name") << 10 << 110 << 115200u << 120;
        QTest::newRow("a 1,100-byte frame at 9600 bit/s, 1.15 s on the wire")
            << 10 << 1100 << 9600u << 2210;
    }
    void wholeWrite() {
        QFETCH(int, timeout);
        QFETCH(int, bytes);
        QFETCH(unsigned, speed);
        QFETCH(int, limit);
        auto bound = write_time_limit(std::chrono::milliseconds{timeout},
                                      static_cast<std::size_t>(bytes), speed);
        QCOMPARE(bound.count(), limit);
    }

    // Whatever the speed, a frame gets at least its time on the wire at 10 bits a byte.
    void neverLessThanTheWireTime_data() {
        QTest::addColumn<unsigned>("speed");
        for (unsigned speed : {1200u, 9600u, 19200u, 57600u, 115200u, 230400u})
            QTest::newRow(std::to_string(speed).c_str()) << speed;
    }
    void neverLessThanTheWireTime() {
        QFETCH(unsigned, speed);
        constexpr std::size_t kBytes = 1100;
        double wire_ms = kBytes * 10.0 * 1000.0 / speed;
        QVERIFY(write_time_limit(0ms, kBytes, speed).count() >= wire_ms);
    }
};

QTEST_GUILESS_MAIN(WriteTimingTest)
#include "write_timing_test.moc"
