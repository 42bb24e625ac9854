// Trying every candidate port once, as the ports command does, on pseudo-terminals that the test
// plays: what each probe got, and that no port stays open, the sensor's included.
#include "device_link/port_check.h"
#include "device_link/sensor_link.h"
#include "port_help/diagnosis.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(PortOutcome)

class PortCheckTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    std::string dev() const { return dir->path().toStdString(); }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void eachProbeSaysWhatItGot_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<PortOutcome>("outcome");
        QTest::addColumn<int>("byte");
        QTest::newRow("the sensor") << 0x09 << PortOutcome::answered << 0;
        QTest::newRow("silent") << -1 << PortOutcome::silent << 0;
        QTest::newRow("an echo of the probe") << 0x08 << PortOutcome::other_answer << 0x08;
        QTest::newRow("NAK") << 0x15 << PortOutcome::other_answer << 0x15;
        QTest::newRow("NUL") << 0x00 << PortOutcome::other_answer << 0x00;
    }
    void eachProbeSaysWhatItGot() {
        QFETCH(int, answer);
        QFETCH(PortOutcome, outcome);
        QFETCH(int, byte);
        PtySensor sensor(*dir, "tty.port");
        std::thread t;
        if (answer >= 0)
            t = answer_probe_later(sensor, static_cast<char>(answer));
        PortCheck check = check_port(sensor.link_path());
        if (t.joinable())
            t.join();
        QCOMPARE(check.port, sensor.link_path());
        QCOMPARE(check.outcome, outcome);
        QCOMPARE(int(check.byte), byte);
        QVERIFY(check.system_text.empty());
        QVERIFY(!sensor.opened_by_program());
        QVERIFY(!s.is_open());
    }

    void portsThatCannotBeProbedSayWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<PortOutcome>("outcome");
        QTest::addColumn<QString>("systemText");
        QTest::newRow("held by another program")
            << "held" << PortOutcome::in_use << "Resource temporarily unavailable";
        QTest::newRow("a link to nothing")
            << "dangling" << PortOutcome::no_such_port << "No such file or directory";
        QTest::newRow("a plain file")
            << "file" << PortOutcome::not_serial << "Inappropriate ioctl for device";
        QTest::newRow("a directory") << "directory" << PortOutcome::not_serial << "Is a directory";
    }
    void portsThatCannotBeProbedSayWhy() {
        QFETCH(QString, kind);
        QFETCH(PortOutcome, outcome);
        QFETCH(QString, systemText);
        PtySensor sensor(*dir, "tty.held");
        SerialPort holder;
        std::string port = dir->filePath("tty." + kind).toStdString();
        if (kind == "held") {
            holder.open(sensor.link_path());
            port = sensor.link_path();
        } else if (kind == "dangling") {
            QVERIFY(symlink(dir->filePath("nowhere").toLocal8Bit().constData(), port.c_str()) == 0);
        } else if (kind == "file") {
            QVERIFY(QFile(QString::fromStdString(port)).open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkdir(QString::fromStdString(port)));
        }
        int before = open_descriptor_count();
        PortCheck check = check_port(port);
        QCOMPARE(check.outcome, outcome);
        QVERIFY2(QString::fromStdString(check.system_text).contains(systemText),
                 check.system_text.c_str());
        QCOMPARE(open_descriptor_count(), before);
    }

    // In the pass's order, every port, on past the sensor; each closed before the next is tried.
    void everyCandidateInThePassOrderAndNoneLeftOpen() {
        PtySensor a(*dir, "tty.a"), b(*dir, "cu.b"), c(*dir, "tty.c");
        const std::vector<std::string> order = candidate_ports(dev());
        std::vector<PtySensor *> ptys;
        for (const std::string &port : order)
            for (PtySensor *pty : {&a, &b, &c})
                if (pty->link_path() == port)
                    ptys.push_back(pty);
        QCOMPARE(ptys.size(), std::size_t{3});
        // The sensor is the first; each later port checks, when probed, that the one before it
        // was closed.
        std::atomic<int> closed_before_next{0};
        std::thread sensor = answer_probe_later(*ptys[0], sensor_bytes::kFound);
        std::thread second([&] {
            if (ptys[1]->await_probe() && !ptys[0]->opened_by_program())
                ++closed_before_next;
            ptys[1]->send("\x15");
        });
        std::thread third([&] {
            if (ptys[2]->await_probe() && !ptys[1]->opened_by_program())
                ++closed_before_next;
        });
        int before = open_descriptor_count();
        std::vector<PortCheck> checks = check_ports(dev());
        sensor.join();
        second.join();
        third.join();
        QCOMPARE(checks.size(), std::size_t{3});
        for (std::size_t i = 0; i < checks.size(); ++i)
            QCOMPARE(checks[i].port, order[i]);
        QCOMPARE(checks[0].outcome, PortOutcome::answered);
        QCOMPARE(checks[1].outcome, PortOutcome::other_answer);
        QCOMPARE(checks[2].outcome, PortOutcome::silent);
        QCOMPARE(closed_before_next.load(), 2);
        QCOMPARE(open_descriptor_count(), before);
        QVERIFY(!s.is_open());
    }

    // A name that leads to no device is left out; the port this program's own link holds is
    // reported as held here and never opened; the adapter behind a port is found in one list of
    // the system's adapters, through the port's links.
    void theDiagnosisOfAPass() {
        QTemporaryDir system;
        QVERIFY(QDir().mkpath(system.filePath("proc")));
        const SystemView view{
            {dev(), system.filePath("sys").toStdString(), system.filePath("proc").toStdString()},
            system.filePath("root").toStdString(),
            std::nullopt};
        PtySensor silent(*dir, "tty.silent"), own(*dir, "tty.own");
        QVERIFY(symlink(dir->filePath("nowhere").toLocal8Bit().constData(),
                        dir->filePath("tty.gone").toLocal8Bit().constData()) == 0);
        SerialPort link;
        link.open(own.link_path());
        QCOMPARE(link.name(), own.link_path());
        own.received(0ms);
        const Diagnosis diagnosis = diagnose(view, link.name());
        QCOMPARE(diagnosis.checks.size(), std::size_t{2});
        QCOMPARE(diagnosis.adapters.size(), std::size_t{2});
        for (const PortCheck &check : diagnosis.checks) {
            QVERIFY(check.port != dir->filePath("tty.gone").toStdString());
            QCOMPARE(check.outcome,
                     check.port == own.link_path() ? PortOutcome::answered : PortOutcome::silent);
        }
        QCOMPARE(diagnosis.held_here, own.link_path());
        QVERIFY(own.received(300ms).empty());
        link.close();
        QVERIFY(link.name().empty());

        const Diagnosis named = diagnose_port(dir->filePath("tty.gone").toStdString(), view);
        QCOMPARE(named.checks.size(), std::size_t{1});
        QCOMPARE(named.checks[0].outcome, PortOutcome::no_such_port);
    }

    // One device under two names is checked once, under the first listed: macOS's dial-in and
    // callout names tty.X and cu.X, and two links to one tty on Linux.
    void eachDeviceIsCheckedOnce_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("linked");
        QTest::newRow("macOS's tty and cu names") << "cu.pair" << false;
        QTest::newRow("a second link to the tty") << "tty.other" << true;
    }
    void eachDeviceIsCheckedOnce() {
        QFETCH(QString, second);
        QFETCH(bool, linked);
        PtySensor first(*dir, "tty.pair");
        std::unique_ptr<PtySensor> twin;
        if (linked)
            QCOMPARE(symlink(first.slave_path().c_str(),
                             dir->filePath(second).toLocal8Bit().constData()),
                     0);
        else
            twin = std::make_unique<PtySensor>(*dir, second.toStdString());
        const SystemView view{{dev(), dev() + "/sys", dev() + "/proc"}, dev(), std::nullopt};
        const Diagnosis diagnosis = diagnose(view);
        QCOMPARE(diagnosis.checks.size(), std::size_t{1});
        QCOMPARE(diagnosis.checks[0].port, candidate_ports(dev()).front());
        Bytes probes = first.received(0ms) + (twin ? twin->received(0ms) : Bytes());
        QCOMPARE(std::count(probes.begin(), probes.end(), sensor_bytes::kProbe), 1);
    }

    // The port this program's link holds is the sensor's: whoever else the system says holds it
    // (here a program of the test's /proc) is not named as a program to close.
    void theSensorsPortNamesNoHolder() {
        PtySensor own(*dir, "tty.own");
        QTemporaryDir system;
        const QString fd = system.filePath("proc/4242/fd");
        QVERIFY(QDir().mkpath(fd));
        QFile comm(system.filePath("proc/4242/comm"));
        QVERIFY(comm.open(QIODevice::WriteOnly) && comm.write("minicom\n") > 0);
        comm.close();
        QCOMPARE(symlink(own.slave_path().c_str(), (fd + "/3").toLocal8Bit().constData()), 0);
        const SystemView view{
            {dev(), system.filePath("sys").toStdString(), system.filePath("proc").toStdString()},
            system.filePath("root").toStdString(),
            std::nullopt};
        SerialPort link;
        link.open(own.link_path());
        const Diagnosis diagnosis = diagnose(view, link.name());
        QCOMPARE(diagnosis.checks.size(), std::size_t{1});
        QCOMPARE(diagnosis.held_here, diagnosis.checks[0].port);
        for (const Finding &finding : diagnosis.findings)
            QVERIFY(finding.kind != FindingKind::port_in_use);
    }

    void theAdapterAmongTheSystemsList() {
        AdapterIdentity ch340;
        ch340.vendor_id = 0x1a86;
        ch340.product_id = 0x7523;
        const std::vector<NamedAdapter> adapters = {{"/dev/ttyUSB0", ch340}};
        QVERIFY(symlink("/dev/ttyUSB0", dir->filePath("tty.usb").toLocal8Bit().constData()) == 0);
        QCOMPARE(adapter_among(dir->filePath("tty.usb").toStdString(), adapters), ch340);
        QCOMPARE(adapter_among("/dev/ttyUSB0", adapters), ch340);
        QVERIFY(!adapter_among("/dev/ttyUSB1", adapters));
        QVERIFY(!adapter_among(dir->filePath("tty.other").toStdString(), adapters));
    }

    void noCandidateNoCheck() { QVERIFY(check_ports(dev()).empty()); }

    void anUnlistableDirectoryIsAnError() {
        QVERIFY_THROWS_EXCEPTION(std::filesystem::filesystem_error,
                                 check_ports(dev() + "/missing"));
    }
};

QTEST_GUILESS_MAIN(PortCheckTest)
#include "port_check_test.moc"
