// The window on a real X display (Xvfb) while it waits on the link: a window manager that pings
// it, as GNOME's and KDE's do to offer "Force Quit" to a window that has stopped answering, gets
// its answers throughout a scan on a sensor that never sends its list and throughout the
// discovery passes over ten silent ports.
#include "configurator_fixture.h"
#include "setup_window/network_scan.h"
#include "wm_ping.h"
#include "x_desktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Far beyond the window's turn (kWaitTurn, 50 ms) and its slowest single read (100 ms), on a
// loaded machine too; far below the 5 s after which desktops call a window hung, and half a pass
// over the ten silent ports (a second) that the window once waited through unanswering.
constexpr std::chrono::milliseconds kAnsweredWithin{500};

} // namespace

class DesktopPingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { reset_window_state(); }

    void pingsAreAnsweredDuringAScanThatGetsNoList() {
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        QVERIFY(QTest::qWaitForWindowExposed(root));
        WmPinger pinger(static_cast<std::uint32_t>(root->winId()));
        QVERIFY(pinger.ready());
        btnScan->click();
        QCOMPARE(sensor.received(), Bytes("\x06"));
        const auto longest = pinger.longest_wait();
        qInfo("during a scan with no list: %s", pinger.distribution().c_str());
        QVERIFY2(longest < kAnsweredWithin, qPrintable(QString::number(longest.count())));
        QVERIFY(pinger.answered() >= 20);
    }

    void pingsAreAnsweredDuringDiscoveryAmongTenSilentPorts() {
        std::vector<std::unique_ptr<PtySensor>> silent;
        for (int i = 0; i < 10; ++i)
            silent.push_back(std::make_unique<PtySensor>(*dir, "tty.silent" + std::to_string(i)));
        start_configurator(dir->path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        WmPinger pinger(static_cast<std::uint32_t>(root->winId()));
        QVERIFY(pinger.ready());
        // Three passes, each a second long, seen by the last port's probes.
        for (int pass = 0; pass < 3; ++pass)
            QVERIFY(QTest::qWaitFor([&] { return silent.back()->await_probe(10ms); }, 10000));
        const auto longest = pinger.longest_wait();
        qInfo("during discovery among ten silent ports: %s", pinger.distribution().c_str());
        QVERIFY2(longest < kAnsweredWithin, qPrintable(QString::number(longest.count())));
    }
};

int main(int argc, char *argv[]) {
    XDesktop desktop;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    DesktopPingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_ping_test.moc"
