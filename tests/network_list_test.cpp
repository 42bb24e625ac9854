// The network-list exchange on a pseudo-terminal, the test playing the sensor.
#include "device_link/network_list.h"
#include "pty_sensor.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;

// Checks how a block of names is cut at line feeds, then runs the whole exchange over a serial
// link. In the exchange tests that answer a request, a second thread plays the sensor: it waits
// for the request, then sends STX and the block, while the test's own thread blocks in
// request_network_list or read_network_list. The first gives the names alone, the second also says
// what ended the list. Each thread is joined before the results are checked, because a failed
// check returns from the test and destroying a joinable std::thread ends the program.
Q_DECLARE_METATYPE(std::vector<Bytes>)
Q_DECLARE_METATYPE(ListEnd)

class NetworkListTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

  private slots:
    // The piece count is the number of LFs plus one: "a\n\nb\n\x03" has three LFs and gives four
    // pieces. Splitting drops the LFs and nothing else, so ETX stays in the last piece, alone or
    // stuck to a name.
    void splitting_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::newRow("no networks") << QByteArray("\x03") << QList<QByteArray>{"\x03"};
        QTest::newRow("empty name between two")
            << QByteArray("a\n\nb\n\x03") << QList<QByteArray>{"a", "", "b", "\x03"};
        QTest::newRow("ETX straight after a name")
            << QByteArray("a\nb\x03") << QList<QByteArray>{"a", "b\x03"};
        QTest::newRow("no ETX, ends with LF") << QByteArray("a\n") << QList<QByteArray>{"a", ""};
        // Even an empty block gives one piece, an empty one, never an empty list.
        QTest::newRow("nothing at all") << QByteArray() << QList<QByteArray>{""};
        QTest::newRow("CR stays part of the name")
            << QByteArray("home\r\n\x03") << QList<QByteArray>{"home\r", "\x03"};
    }
    void splitting() {
        QFETCH(QByteArray, block);
        QFETCH(QList<QByteArray>, pieces);
        QList<QByteArray> got;
        for (const Bytes &piece : split_network_block(block.toStdString()))
            got << QByteArray::fromStdString(piece);
        QCOMPARE(got, pieces);
    }

    // The names alone: the lone end byte of a whole list is none of them.
    void theExchange_data() {
        QTest::addColumn<QByteArray>("sensorSends");
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::newRow("empty list") << QByteArray("\x02\x03") << QList<QByteArray>{};
        // The first name is written \x61 because a hex escape takes in every hex digit after it:
        // "\x02a" would be read as the single escape 0x2A, not STX and "a".
        QTest::newRow("three rows")
            << QByteArray("\x02\x61\n\n\x62\n\x03") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("noise before STX")
            << QByteArray("\x09\x15zz\x03\n\x02home\n\x03") << QList<QByteArray>{"home"};
        // Only a last piece that is ETX and nothing more is dropped. Here the last piece is
        // "two\x03", so it counts as a name and keeps its ETX.
        QTest::newRow("ETX straight after a name stays in it")
            << QByteArray("\x02one\ntwo\x03") << QList<QByteArray>{"one", "two\x03"};
        QTest::newRow("an empty last name before ETX")
            << QByteArray("\x02one\n\n\x03") << QList<QByteArray>{"one", ""};
    }
    void theExchange() {
        QFETCH(QByteArray, sensorSends);
        QFETCH(QList<QByteArray>, names);
        // The directory is shared by the whole class, so each test function gives its link a name
        // of its own.
        PtySensor sensor(dir, "tty.list");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            // The block goes out only if the request was the single byte 0x06. After any other
            // request the sensor stays silent and the has_value check below fails.
            if (sensor.received(2s) == "\x06")
                sensor.send(sensorSends.toStdString());
        });
        auto list = request_network_list(port);
        t.join();
        QVERIFY(list.has_value());
        QList<QByteArray> got;
        for (const Bytes &name : *list)
            got << QByteArray::fromStdString(name);
        QCOMPARE(got, names);
    }

    void emptyReadsBeforeSTXAreWaitedThrough() {
        PtySensor sensor(dir, "tty.slow");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            sensor.received(2s);
            // Silence before STX must not end the exchange. Only after STX does a pause end the
            // block, as aBlockWithoutETXEndsWithWhatArrived shows.
            std::this_thread::sleep_for(350ms);
            sensor.send("\x02net\n\x03");
        });
        auto list = request_network_list(port);
        t.join();
        QVERIFY(list.has_value());
        QCOMPARE(*list, (std::vector<Bytes>{"net"}));
    }

    void everyByteButLFAndETXSurvivesInAName() {
        Bytes name;
        // This leaves 254 byte values, STX and 0x00 among them, so a second STX inside a block is
        // plain data. CR and the flow-control bytes 0x11 and 0x13 also have to pass, which fails
        // if the terminal translates or acts on its input.
        for (int b = 0; b < 256; ++b)
            if (b != 0x0A && b != 0x03)
                name.push_back(static_cast<char>(b));
        PtySensor sensor(dir, "tty.bytes");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            sensor.received(2s);
            sensor.send("\x02" + name + "\n\x03");
        });
        auto list = request_network_list(port);
        t.join();
        QVERIFY(list.has_value());
        QCOMPARE(*list, (std::vector<Bytes>{name}));
    }

    void aBlockWithoutETXEndsWithWhatArrived() {
        PtySensor sensor(dir, "tty.noetx");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            sensor.received(2s);
            // The block stops inside a name. The silence that follows ends it, and the unfinished
            // "two" is kept as the last name.
            sensor.send("\x02one\ntwo");
        });
        auto start = std::chrono::steady_clock::now();
        auto list = request_network_list(port);
        t.join();
        // The pause has to end the block quickly; waiting out a long bound for the missing ETX
        // would fail here.
        QVERIFY(std::chrono::steady_clock::now() - start < 1s);
        QVERIFY(list.has_value());
        QCOMPARE(*list, (std::vector<Bytes>{"one", "two"}));
    }

    void aBlockThatNeverEndsIsCutAtItsTimeBound() {
        PtySensor sensor(dir, "tty.dribble");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::atomic<bool> dribbling{true};
        std::thread t([&] {
            sensor.received(2s);
            sensor.send("\x02");
            // A name every 20 ms leaves no gap long enough to count as the end, so only the time
            // bound can stop this block. In 500 ms about 25 names can arrive.
            while (dribbling) {
                sensor.send("n\n");
                std::this_thread::sleep_for(20ms);
            }
        });
        auto start = std::chrono::steady_clock::now();
        auto list = request_network_list(port, 2s, 500ms);
        auto took = std::chrono::steady_clock::now() - start;
        // The flag is cleared before the join, since the sensor's loop would otherwise never
        // finish and the join would wait forever.
        dribbling = false;
        t.join();
        QVERIFY(list.has_value());
        QVERIFY(list->size() > 2);
        QVERIFY(took >= 500ms);
        QVERIFY(took < 500ms + 1s);
    }

    void aListPastItsNameBoundKeepsTheFirstNames() {
        PtySensor sensor(dir, "tty.many");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            sensor.received(2s);
            Bytes block = "\x02";
            // The names are their own indexes, 0 to kMaxNames + 9. Keeping the first kMaxNames
            // makes the last one kept kMaxNames - 1, so the front and back show that the surplus
            // was cut from the end.
            for (std::size_t i = 0; i < kMaxNames + 10; ++i)
                block += std::to_string(i) + "\n";
            sensor.send(block + "\x03");
        });
        auto list = request_network_list(port);
        t.join();
        QVERIFY(list.has_value());
        QCOMPARE(list->size(), kMaxNames);
        QCOMPARE(list->front(), Bytes("0"));
        QCOMPARE(list->back(), std::to_string(kMaxNames - 1));
    }

    // Only a list that ended with its end byte is whole.
    void theListSaysHowItEnded_data() {
        QTest::addColumn<QByteArray>("sensorSends");
        QTest::addColumn<ListEnd>("end");
        QTest::newRow("end byte") << QByteArray("\x02one\ntwo\n\x03") << ListEnd::end_byte;
        // ETX ends the list as whole even when it stays inside the last name.
        QTest::newRow("end byte straight after a name")
            << QByteArray("\x02one\ntwo\x03") << ListEnd::end_byte;
        QTest::newRow("pause in a name") << QByteArray("\x02one\ntw") << ListEnd::pause;
        QTest::newRow("pause after a line end") << QByteArray("\x02one\n") << ListEnd::pause;
        QTest::newRow("pause straight after the start byte")
            << QByteArray("\x02") << ListEnd::pause;
        QByteArray many = "\x02";
        for (std::size_t i = 0; i < kMaxNames + 10; ++i)
            many += QByteArray::number(qulonglong(i)) + "\n";
        // The name bound is reported although ETX was sent too, because ten names were left out
        // and the list is not whole.
        QTest::newRow("past the name bound, end byte and all")
            << many + "\x03" << ListEnd::name_bound;
    }
    void theListSaysHowItEnded() {
        QFETCH(QByteArray, sensorSends);
        QFETCH(ListEnd, end);
        PtySensor sensor(dir, "tty.ends");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            if (sensor.received(2s) == "\x06")
                sensor.send(sensorSends.toStdString());
        });
        auto list = read_network_list(port);
        t.join();
        QVERIFY(list.has_value());
        QCOMPARE(int(list->end), int(end));
    }

    // The sensor never stops sending: the bound that ends the block is named.
    void anEndlessBlockSaysWhichBoundCutIt_data() {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("everyMs");
        QTest::addColumn<int>("blockBoundMs");
        QTest::addColumn<ListEnd>("end");
        QTest::newRow("time bound") << QByteArray("n\n") << 20 << 500 << ListEnd::time_bound;
        // The chunk has no LF, so however much arrives it is one name and the name bound stays out
        // of play. With no delay between chunks and a minute allowed, the size bound comes first.
        QTest::newRow("size bound")
            << QByteArray(64 * 1024, 'n') << 0 << 60000 << ListEnd::size_bound;
    }
    void anEndlessBlockSaysWhichBoundCutIt() {
        QFETCH(QByteArray, chunk);
        QFETCH(int, everyMs);
        QFETCH(int, blockBoundMs);
        QFETCH(ListEnd, end);
        PtySensor sensor(dir, "tty.endless");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::atomic<bool> streaming{true};
        std::thread t([&] {
            if (sensor.received(2s) != "\x06")
                return;
            sensor.send("\x02");
            while (streaming) {
                // When nothing could be sent the loop sleeps at least 1 ms instead of spinning:
                // everyMs 0 gives qMax(0, 1) = 1. In the time-bound row it sleeps 20 ms after each
                // chunk.
                if (sensor.send_some(chunk.toStdString()) == 0 || everyMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(qMax(everyMs, 1)));
            }
        });
        auto list = read_network_list(port, 2s, std::chrono::milliseconds(blockBoundMs));
        streaming = false;
        t.join();
        QVERIFY(list.has_value());
        QCOMPARE(int(list->end), int(end));
    }

    void noSTXWithinTheBoundGivesNothing_data() {
        QTest::addColumn<QByteArray>("noise");
        QTest::newRow("silent sensor") << QByteArray();
        // LF and ETX mean nothing before STX, so this noise neither starts a list nor ends the
        // wait early.
        QTest::newRow("noise but no STX") << QByteArray("\x09\x03\n\x15");
    }
    void noSTXWithinTheBoundGivesNothing() {
        QFETCH(QByteArray, noise);
        PtySensor sensor(dir, "tty.nostx");
        SerialPort port;
        open_link(port, sensor.link_path());
        sensor.send(noise.toStdString());
        auto start = std::chrono::steady_clock::now();
        auto list = request_network_list(port, 400ms);
        auto took = std::chrono::steady_clock::now() - start;
        QVERIFY(!list.has_value());
        // The whole bound must be used up before giving up, with 500 ms of slack above it for a
        // busy machine.
        QVERIFY(took >= 400ms);
        QVERIFY(took < 400ms + 500ms);
        // Exactly one request byte went out: the wait for STX does not ask again.
        QCOMPARE(sensor.received(), Bytes("\x06"));
    }

    void aDeviceErrorIsThrown() {
        PtySensor sensor(dir, "tty.unplugged");
        SerialPort port;
        open_link(port, sensor.link_path());
        std::thread t([&] {
            sensor.received(2s);
            // The link is lost inside a name, after STX. That must surface as SerialError, not as
            // a list ending in "half" the way a mere pause would.
            sensor.send("\x02half");
            sensor.unplug();
        });
        QVERIFY_THROWS_EXCEPTION(SerialError, request_network_list(port));
        t.join();
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(NetworkListTest)
#include "network_list_test.moc"
