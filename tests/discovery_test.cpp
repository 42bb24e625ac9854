// Discovery over a temporary device directory of pseudo-terminals, the test playing the sensor.
#include "device_link/discovery.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;
using sensor_bytes::kFound;

class DiscoveryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    std::string dev() const { return dir->path().toStdString(); }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() {
        try {
            s.close();
        } catch (const SerialError &) {
        }
    }

    void noCandidateFindsNothingAtOnce() {
        auto start = std::chrono::steady_clock::now();
        QCOMPARE(scan_serial_ports(dev()), 0);
        QVERIFY(std::chrono::steady_clock::now() - start < 50ms);
        QVERIFY(!s.is_open());
    }

    void onlyTtyDotAndCuDotNamesAreCandidates() {
        PtySensor plain(*dir, "ttyS0"), usb(*dir, "ttyUSB0"), cu(*dir, "cuaU0");
        QVERIFY(candidate_ports(dev()).empty());
        std::thread t = answer_probe_later(plain, kFound);
        QCOMPARE(scan_serial_ports(dev()), 0);
        t.join();
        PtySensor dotted(*dir, "tty.x"), callout(*dir, "cu.x");
        auto ports = candidate_ports(dev());
        std::sort(ports.begin(), ports.end());
        QCOMPARE(ports, (std::vector<std::string>{callout.link_path(), dotted.link_path()}));
    }

    void candidatesFollowTheListingOrder() {
        PtySensor a(*dir, "tty.a"), b(*dir, "cu.b"), c(*dir, "tty.c");
        std::vector<std::string> listed;
        for (const auto &entry : std::filesystem::directory_iterator(dev()))
            listed.push_back(entry.path().string());
        QCOMPARE(candidate_ports(dev()), listed);
    }

    void anAnsweringSensorIsFoundAndStaysOpen() {
        PtySensor sensor(*dir, "tty.quenlor");
        std::thread t = answer_probe_later(sensor, kFound);
        QCOMPARE(scan_serial_ports(dev()), 1);
        t.join();
        QVERIFY(s.is_open());
        QVERIFY(sensor.opened_by_program());
    }

    void everyAnsweringSensorKeepsALinkOfItsOwn() {
        PtySensor a(*dir, "tty.a"), silent(*dir, "tty.silent"), c(*dir, "tty.c"),
            skipped(*dir, "tty.skipped");
        std::thread answer_a = answer_probe_later(a, kFound);
        std::thread answer_c = answer_probe_later(c, kFound);
        std::vector<FoundSensor> found = find_all_sensors(dev(), {skipped.link_path()});
        answer_a.join();
        answer_c.join();
        std::vector<std::string> ports;
        for (const FoundSensor &sensor : found) {
            ports.push_back(sensor.port);
            QVERIFY(sensor.link && sensor.link->is_open());
        }
        std::sort(ports.begin(), ports.end());
        QCOMPARE(ports, (std::vector<std::string>{a.link_path(), c.link_path()}));
        QVERIFY(a.opened_by_program() && c.opened_by_program());
        QVERIFY(!silent.opened_by_program());
        QVERIFY(skipped.received(0ms).empty());
        QVERIFY(!s.is_open());
        found.clear();
        QVERIFY(!a.opened_by_program() && !c.opened_by_program());
    }

    // macOS's two names of one device, tty.X and cu.X, are tried once a pass: a silent device
    // gets one probe, and a device already set up under one name is skipped under the other.
    void bothNamesOfOneDeviceAreTriedOnce() {
        PtySensor silent(*dir, "tty.twin"), set_up(*dir, "cu.held");
        const std::string twin = dev() + "/cu.twin", held_twin = dev() + "/tty.held";
        QCOMPARE(::symlink(silent.slave_path().c_str(), twin.c_str()), 0);
        QCOMPARE(::symlink(set_up.slave_path().c_str(), held_twin.c_str()), 0);
        QCOMPARE(device_name_of(twin), device_name_of(silent.link_path()));
        QVERIFY(device_name_of(twin) != device_name_of(set_up.link_path()));
        QCOMPARE(device_name_of("COM7"), std::string("COM7"));

        QCOMPARE(scan_serial_ports(dev()), 0);
        Bytes probes = silent.received(0ms);
        QCOMPARE(std::count(probes.begin(), probes.end(), sensor_bytes::kProbe), 1);
        QVERIFY(set_up.received(0ms).size() == 1);

        std::size_t not_answered = 0;
        QVERIFY(find_all_sensors(dev(), {set_up.link_path()}, &not_answered).empty());
        probes = silent.received(0ms);
        QCOMPARE(std::count(probes.begin(), probes.end(), sensor_bytes::kProbe), 1);
        QVERIFY(set_up.received(0ms).empty());
        QCOMPARE(not_answered, std::size_t{1});
        ::unlink(twin.c_str());
        ::unlink(held_twin.c_str());
    }

    // Beside one silent port, a name that is no other port: a second link to the same tty (one
    // device, probed once) or a link to nothing (no device). Neither counts among the ports that
    // did not answer.
    void onlyPortsThatAreThereCountAsNotAnswering_data() {
        QTest::addColumn<bool>("toTheSilentTty");
        QTest::newRow("a second link to the tty") << true;
        QTest::newRow("a link to nothing") << false;
    }
    void onlyPortsThatAreThereCountAsNotAnswering() {
        QFETCH(bool, toTheSilentTty);
        PtySensor silent(*dir, "tty.silent");
        const std::string target = toTheSilentTty ? silent.slave_path() : dev() + "/nowhere";
        QCOMPARE(::symlink(target.c_str(), (dev() + "/tty.other").c_str()), 0);
        std::size_t not_answered = 0;
        QVERIFY(find_all_sensors(dev(), {}, &not_answered).empty());
        QCOMPARE(not_answered, std::size_t{1});
        const Bytes probes = silent.received(0ms);
        QCOMPARE(std::count(probes.begin(), probes.end(), sensor_bytes::kProbe), 1);
    }

    void bytesAfterTheAnswerWaitForTheNextRead() {
        PtySensor sensor(*dir, "tty.quenlor");
        std::thread t([&sensor] {
            if (sensor.answer_probe(kFound))
                sensor.send("\x02\x41");
        });
        QCOMPARE(scan_serial_ports(dev()), 1);
        t.join();
        QCOMPARE(s.read_byte(), std::optional<std::uint8_t>(0x02));
        QCOMPARE(s.read_byte(), std::optional<std::uint8_t>(0x41));
    }

    void portsWithoutTheSensorAreClosed_data() {
        QTest::addColumn<char>("answer");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("answers");
        QTest::newRow("silent") << '\0' << 0 << false;
        QTest::newRow("echo of the probe") << '\x08' << 0 << true;
        QTest::newRow("another byte") << '\x15' << 0 << true;
        QTest::newRow("HT later than the read time-out") << kFound << 250 << true;
    }
    void portsWithoutTheSensorAreClosed() {
        QFETCH(char, answer);
        QFETCH(int, delayMs);
        QFETCH(bool, answers);
        PtySensor sensor(*dir, "tty.other");
        std::thread t;
        if (answers)
            t = answer_probe_later(sensor, answer, std::chrono::milliseconds(delayMs));
        auto start = std::chrono::steady_clock::now();
        QCOMPARE(scan_serial_ports(dev()), 0);
        auto took = std::chrono::steady_clock::now() - start;
        if (t.joinable())
            t.join();
        QVERIFY(!s.is_open());
        QVERIFY(!sensor.opened_by_program());
        if (!answers || delayMs > 100)
            QVERIFY(took >= 95ms);
        QVERIFY(took < 1s);
    }

    void theFirstAnsweringPortInListingOrderWins() {
        PtySensor one(*dir, "tty.one"), two(*dir, "tty.two");
        auto order = candidate_ports(dev());
        PtySensor &first = order.front() == one.link_path() ? one : two;
        PtySensor &second = &first == &one ? two : one;
        std::thread t1 = answer_probe_later(first, kFound);
        std::thread t2 = answer_probe_later(second, kFound);
        QCOMPARE(scan_serial_ports(dev()), 1);
        t1.join();
        t2.join();
        QVERIFY(first.opened_by_program());
        QVERIFY(!second.opened_by_program());
        QVERIFY2(second.received(10ms).empty(), "the later port was probed");
    }

    void unopenableCandidatesAreSkipped() {
        QVERIFY(symlink((dir->path() + "/nowhere").toLocal8Bit().constData(),
                        (dir->path() + "/tty.dangling").toLocal8Bit().constData()) == 0);
        QVERIFY(QFile(dir->filePath("tty.file")).open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkdir(dir->filePath("cu.directory")));
        PtySensor sensor(*dir, "tty.sensor");
        std::thread t = answer_probe_later(sensor, kFound);
        int before = open_descriptor_count();
        QCOMPARE(scan_serial_ports(dev()), 1);
        t.join();
        QVERIFY(sensor.opened_by_program());
        QCOMPARE(open_descriptor_count(), before + 1);
    }

    void aPassWhereNoCandidateOpensFindsNothing() {
        QVERIFY(symlink((dir->path() + "/nowhere").toLocal8Bit().constData(),
                        (dir->path() + "/tty.dangling").toLocal8Bit().constData()) == 0);
        QVERIFY(QFile(dir->filePath("tty.file")).open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkdir(dir->filePath("cu.directory")));
        int before = open_descriptor_count();
        QCOMPARE(scan_serial_ports(dev()), 0);
        QVERIFY(!s.is_open());
        QCOMPARE(open_descriptor_count(), before);
    }

    void aPortInUseByAnotherProgramIsSkipped() {
        PtySensor sensor(*dir, "tty.busy");
        SerialPort other;
        other.open(sensor.link_path());
        std::thread t = answer_probe_later(sensor, kFound, 0ms);
        QCOMPARE(scan_serial_ports(dev()), 0);
        t.join();
        QVERIFY(!s.is_open());
    }

    void oneNamedPortIsProbedWhateverItsName() {
        PtySensor sensor(*dir, "my-sensor");
        std::thread t = answer_probe_later(sensor, kFound);
        QCOMPARE(probe_serial_port(sensor.link_path()), 1);
        t.join();
        QVERIFY(s.is_open());
        QVERIFY(sensor.opened_by_program());
    }

    void aNamedPortThatDoesNotAnswerIsClosed() {
        PtySensor sensor(*dir, "my-sensor");
        std::thread t = answer_probe_later(sensor, '\x08');
        QCOMPARE(probe_serial_port(sensor.link_path()), 0);
        t.join();
        QVERIFY(!s.is_open());
        QVERIFY(!sensor.opened_by_program());
    }

    void aNamedPortThatFailsSaysWhyAndIsClosed() {
        PtySensor sensor(*dir, "my-sensor");
        SerialPort other;
        other.open(sensor.link_path());
        QVERIFY_THROWS_EXCEPTION(SerialError, probe_serial_port(sensor.link_path()));
        QVERIFY(!s.is_open());
        QVERIFY_THROWS_EXCEPTION(SerialError, probe_serial_port(dev() + "/missing"));
        QVERIFY(!s.is_open());
    }

    void anUnlistableDirectoryIsAnErrorOfItsOwn() {
        QVERIFY_THROWS_EXCEPTION(std::filesystem::filesystem_error,
                                 scan_serial_ports(dev() + "/missing"));
    }
};

QTEST_GUILESS_MAIN(DiscoveryTest)
#include "discovery_test.moc"
