// Faults a sensor on a serial port really shows: it goes away at any stage, floods the line,
// sends a huge list or a list that never ends, or its port is already taken. Each case ends with
// the program alive and responsive, no descriptor leaked, memory bounded and no busy loop.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "device_link/network_list.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/network_scan.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// CPU seconds the event loop uses over `wall` of waiting: well under the wall time unless
// something spins.
double cpu_while_waiting(int wall_ms) {
    double start = cpu_seconds();
    QTest::qWait(wall_ms);
    return cpu_seconds() - start;
}

// The event loop still turns: a zero timer fires promptly.
bool responsive() {
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return fired;
}

enum class Stage { probe, listStart, listBlock, frameWrite, resultPoll };

} // namespace

Q_DECLARE_METATYPE(Stage)

class FaultInjectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;

    std::string dev() const { return dir->path().toStdString(); }

    void start_found() { QVERIFY(start_with_sensor(*sensor, *dir)); }

    // Answers the next list request with STX and then `chunk` over and over, never ETX, until
    // `streaming` is cleared.
    std::thread stream_list(const Bytes &chunk, std::atomic<bool> &streaming) {
        return std::thread([this, chunk, &streaming] {
            if (sensor->received(2s) != "\x06")
                return;
            sensor->send("\x02");
            while (streaming)
                if (sensor->send_some(chunk) == 0)
                    std::this_thread::sleep_for(1ms);
        });
    }

    void add_row(const QByteArray &name) {
        listbox->addItem(QString::fromLatin1(name));
        listbox->item(listbox->count() - 1)->setData(kNameBytesRole, name);
    }

  private slots:
    // Qt opens what it needs for its first window once; descriptors are counted after that.
    void initTestCase() {
        QTemporaryDir empty;
        start_configurator(empty.path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QTest::qWait(700);
        reset_window_state();
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
    }
    void cleanup() {
        reset_window_state();
        sensor.reset();
    }

    void theDeviceGoesAway_data() {
        QTest::addColumn<Stage>("stage");
        QTest::newRow("between probe and answer") << Stage::probe;
        QTest::newRow("while waiting for STX") << Stage::listStart;
        QTest::newRow("inside the block") << Stage::listBlock;
        QTest::newRow("while the frame is written") << Stage::frameWrite;
        QTest::newRow("while a result is polled") << Stage::resultPoll;
    }
    void theDeviceGoesAway() {
        QFETCH(Stage, stage);
        int descriptors = open_descriptor_count();
        if (stage == Stage::probe) {
            std::thread t([this] {
                if (sensor->await_probe())
                    sensor->unplug();
            });
            start_configurator(dev());
            t.join();
            QVERIFY(!s.is_open());
            QVERIFY(labelInfo->text().startsWith("Waiting for Quenlor device connection"));
            QTRY_VERIFY_WITH_TIMEOUT(labelInfo->text().endsWith("."), 3000);
        } else {
            start_found();
            add_row("Home");
            listbox->setCurrentRow(0);
        }
        if (stage == Stage::listStart || stage == Stage::listBlock) {
            std::thread t([this, stage] {
                if (sensor->received(2s) != "\x06")
                    return;
                if (stage == Stage::listBlock)
                    sensor->send("\x02one\ntw");
                sensor->unplug();
            });
            QElapsedTimer clock;
            clock.start();
            btnScan->click();
            t.join();
            QVERIFY2(clock.elapsed() < 3000, "the scan waited out its bound on a device that went");
            QCOMPARE(listbox->count(), 0);
        }
        if (stage == Stage::frameWrite) {
            btnConnect->click();
            sensor->unplug();
            visible_window(kPasswordTitle.shown())->findChild<QPushButton *>()->click();
            QCOMPARE(txtvarInfo.text, kDisconnectedText.shown());
        }
        if (stage == Stage::resultPoll) {
            btnConnect->click();
            visible_window(kPasswordTitle.shown())->findChild<QPushButton *>()->click();
            QCOMPARE(sensor->received(), Bytes("\x01Home\x04"
                                               "enter wifi password\x04"
                                               "1 min\x03"));
            sensor->unplug();
            QTRY_COMPARE(txtvarInfo.text, kDisconnectedText.shown());
        }
        QVERIFY(responsive());
        QVERIFY2(cpu_while_waiting(1000) < 0.3, "something spins after the device went away");
        // Back to waiting, with nothing left to press on a link that has gone.
        QVERIFY(!s.is_open());
        QVERIFY(labelInfo->text().startsWith("Waiting for Quenlor device connection"));
        QVERIFY(!btnConnect->isVisible());
        QVERIFY(btnScan == nullptr || !btnScan->isVisible());
        reset_window_state();
        // The sensor's own side went with the unplugging; nothing of the program's is left.
        QCOMPARE(open_descriptor_count(), descriptors - 1);
    }

    void aFloodOfNoiseWithoutSTXEndsAtTheBound() {
        start_found();
        std::atomic<bool> flooding{true};
        std::thread flood([this, &flooding] {
            const Bytes noise(512, '\x55');
            while (flooding)
                if (sensor->send_some(noise) == 0)
                    std::this_thread::sleep_for(1ms);
        });
        QElapsedTimer clock;
        clock.start();
        btnScan->click();
        qint64 took = clock.elapsed();
        flooding = false;
        sensor->received();
        flood.join();
        QVERIFY(took >= 5900);
        QVERIFY(took < 6000 + 2000);
        QCOMPARE(listbox->count(), 0);
        QVERIFY(visible_window(kNoListTitle.shown()) != nullptr);
        QVERIFY(responsive());
    }

    void aListOf100000Names() {
        start_found();
        Bytes block = "\x02";
        for (int i = 0; i < 100000; ++i)
            block += "network-" + std::to_string(i) + "\n";
        block += "\x03";
        std::thread t([this, &block] {
            if (sensor->received(2s) == "\x06")
                sensor->send(block);
        });
        btnScan->click();
        t.join();
        QCOMPARE(listbox->count(), 100000);
        QCOMPARE(listbox->item(99999)->data(kNameBytesRole).toByteArray(),
                 QByteArray("network-99999"));
        listbox->setCurrentRow(99999);
        QVERIFY(btnConnect->isEnabled());
        QVERIFY(responsive());
    }

    void aListThatNeverEndsIsCutAtItsBound() {
        start_found();
        std::atomic<bool> streaming{true};
        std::thread stream = stream_list(Bytes(4096, 'n') + "\n", streaming);
        auto list = request_network_list(s);
        streaming = false;
        sensor->received();
        stream.join();
        QVERIFY(list.has_value());
        std::size_t total = 0;
        for (const Bytes &piece : *list)
            total += piece.size() + 1;
        QVERIFY(total - 1 <= kMaxBlockSize);
    }

    void aStreamOfEmptyNamesKeepsMemoryBounded() {
        start_found();
        std::atomic<bool> streaming{true};
        std::thread stream = stream_list(Bytes(4096, '\n'), streaming);
        btnScan->click();
        streaming = false;
        sensor->received();
        stream.join();
        QCOMPARE(listbox->count(), int(kMaxNames));
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss < 400 * 1024, "the rows took more memory than they should");
        QVERIFY(responsive());
    }

    void noDescriptorLeaksOver100Passes() {
        PtySensor silent(*dir, "tty.silent");
        QVERIFY(symlink("/nonexistent",
                        (dir->path() + "/tty.dangling").toLocal8Bit().constData()) == 0);
        QVERIFY(QFile(dir->filePath("cu.file")).open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkdir(dir->filePath("tty.directory")));
        sensor.reset();
        int before = open_descriptor_count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        long rss_before = usage.ru_maxrss;
        for (int pass = 0; pass < 100; ++pass)
            QCOMPARE(scan_serial_ports(dev()), 0);
        QCOMPARE(open_descriptor_count(), before);
        QVERIFY(!silent.opened_by_program());
        getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss - rss_before < 16 * 1024, "memory grew over the passes");
    }

    void aSecondCopyCannotTakeThePortInUse() {
        start_found();
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(DEMO_CONFIGURATOR, {dir->path()});
        QVERIFY(second.waitForStarted());
        QTest::qWait(2000);
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY2(sensor->received(100ms).empty(), "the second copy probed the port in use");
        second.terminate();
        QVERIFY(second.waitForFinished(5000));

        std::thread t([this] {
            if (sensor->received(2s) == "\x06")
                sensor->send("\x02mine\n\x03");
        });
        btnScan->click();
        t.join();
        QCOMPARE(listbox->count(), 1);
    }
};

QTEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
