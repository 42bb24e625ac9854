// "Sensor not found?" offscreen: the link the waiting window offers after a while, and the dialog
// that says what each port of the test's device directory did when probed.
#include "configurator_fixture.h"
#include "setup_window/link_wait.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found.h"
#include "setup_window/not_found_report.h"
#include "sysfs_tree.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

QWidget *not_found_dialog() { return visible_window(kNotFoundTitle.shown()); }

QString shown_report() {
    QWidget *dialog = not_found_dialog();
    return dialog ? dialog->findChild<QPlainTextEdit *>()->toPlainText() : QString();
}

QPushButton *button(QWidget *dialog, const QString &text) {
    for (auto *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The paragraph of `port` in `report`: its name's line and the line under it.
QString paragraph_of(const QString &report, const QString &port) {
    const QStringList lines = report.split('\n');
    const qsizetype at = lines.indexOf(port);
    return at >= 0 && at + 1 < lines.size() ? lines[at + 1].trimmed() : QString();
}

} // namespace

class NotFoundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The system's state as the help reads it: trees of the test's own, never the machine's.
    std::unique_ptr<QTemporaryDir> system;
    std::unique_ptr<SysfsTree> sys;

    QString path(const char *name) const { return dir->filePath(name); }

  private slots:
    void init() {
        window_options.not_found_delay = 300ms;
        dir = std::make_unique<QTemporaryDir>();
        system = std::make_unique<QTemporaryDir>();
        sys = std::make_unique<SysfsTree>(system->filePath("sys"));
        QDir().mkpath(system->filePath("proc"));
        QDir().mkpath(system->filePath("root"));
        window_options.system =
            SystemView{{dir->path().toStdString(), system->filePath("sys").toStdString(),
                        system->filePath("proc").toStdString()},
                       system->filePath("root").toStdString(),
                       std::nullopt};
    }
    void cleanup() { reset_window_state(); }

    // Offered once the wait has lasted, and gone as soon as the sensor is found.
    void theLinkComesWhileWaitingAndGoesOnceFound() {
        start_configurator(dir->path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QVERIFY(!btnNotFound->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        QCOMPARE(btnNotFound->text(), QString("Sensor not found?"));
        QVERIFY(labelInfo->text().startsWith(kWaitingText.shown()));
        QVERIFY(btnNotFound->y() > labelInfo->geometry().bottom());

        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(answering_probes(sensor, window_shows_found));
        QVERIFY(!btnNotFound->isVisible());
    }

    // The link that comes due while a pass holds the window comes as soon as the hold is over,
    // not a whole delay later, when the next pass may hold the window again.
    void theLinkDueDuringAHoldComesRightAfterIt() {
        start_configurator(dir->path().toStdString());
        // Due after the countdown: once it has fired, the countdown has come due in the hold.
        QTimer after_countdown;
        after_countdown.setSingleShot(true);
        after_countdown.start(window_options.not_found_delay + 50ms);
        {
            LinkWait held;
            QTRY_VERIFY_WITH_TIMEOUT(!after_countdown.isActive(), 5000);
            QVERIFY(!btnNotFound->isVisible());
        }
        QCoreApplication::processEvents();
        QVERIFY(btnNotFound->isVisible());
    }

    // Every port of the pass, in its order, with what the probe got and what to do; "Check
    // again" probes anew, "Copy" gives the whole text; no port is left open.
    void theDialogSaysWhatEachPortDid() {
        PtySensor silent(*dir, "tty.silent");
        QFile file(path("cu.file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(symlink(path("nowhere").toLocal8Bit().constData(),
                        path("tty.gone").toLocal8Bit().constData()) == 0);
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        const int descriptors = open_descriptor_count();
        btnNotFound->click();
        QWidget *dialog = not_found_dialog();
        QVERIFY(dialog);
        QVERIFY(!qobject_cast<QDialog *>(dialog)->isModal());
        const QString report = shown_report();
        QVERIFY2(report.startsWith("What each serial port did when it was probed:"),
                 qPrintable(report));
        QVERIFY2(paragraph_of(report, path("tty.silent")).startsWith("Silent:"),
                 qPrintable(report));
        QVERIFY2(paragraph_of(report, path("cu.file")) == "Not a serial port.", qPrintable(report));
        // A name that leads to no device is no port at all.
        QVERIFY2(!report.contains(path("tty.gone")), qPrintable(report));
        QCOMPARE(open_descriptor_count(), descriptors);
        QVERIFY(!silent.opened_by_program());

        PtySensor added(*dir, "tty.added");
        button(dialog, "Check again")->click();
        QVERIFY2(paragraph_of(shown_report(), path("tty.added")).startsWith("Silent:"),
                 qPrintable(shown_report()));
        button(dialog, "Copy")->click();
        QCOMPARE(QApplication::clipboard()->text(), shown_report());
        QCOMPARE(not_found_report(), shown_report());
    }

    // A press on "Sensor not found?" while a discovery pass holds the ports (a screen reader's
    // press is a call, and comes whenever the user makes it; here four silent ports, 400 ms a
    // pass) opens the dialog at once, saying it is checking, with Check again disabled; the check
    // runs as soon as the pass is over and fills it. A click in the dialog meanwhile acts at once.
    void aPressDuringAPassOpensTheDialogThatChecksRightAfter() {
        std::vector<std::unique_ptr<PtySensor>> silent;
        for (const char *name : {"tty.a", "tty.b", "tty.c", "tty.d"})
            silent.push_back(std::make_unique<PtySensor>(*dir, name));
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        QString text_then;
        bool check_again_then = true;
        // 0: not yet looked at; 1: pressed during a pass; 2: the call came between two passes.
        std::atomic<int> looked{0};
        std::atomic<bool> pressed{false};
        std::thread t([&] {
            for (int attempt = 0; attempt < 10 && !pressed; ++attempt) {
                // A probe of this pass, not one left over from an earlier one: the pass is on
                // its silent ports, and holds the window.
                silent.back()->received(0ms);
                if (!silent.back()->await_probe(5s))
                    return;
                looked = 0;
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        if (!waiting_on_link()) {
                            looked = 2;
                            return;
                        }
                        btnNotFound->click();
                        text_then = shown_report();
                        if (QWidget *dialog = not_found_dialog())
                            check_again_then = button(dialog, "Check again")->isEnabled();
                        QApplication::clipboard()->clear();
                        button(not_found_dialog(), "Copy")->click();
                        pressed = true;
                        looked = 1;
                    },
                    Qt::QueuedConnection);
                const auto give_up = std::chrono::steady_clock::now() + 5s;
                while (looked == 0 && std::chrono::steady_clock::now() < give_up)
                    std::this_thread::sleep_for(1ms);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
        t.join();
        QCOMPARE(text_then, kCheckingText.shown());
        QVERIFY(!check_again_then);
        QTRY_VERIFY_WITH_TIMEOUT(shown_report() != kCheckingText.shown(), 10000);
        QCOMPARE(shown_report(), not_found_report());
        QVERIFY(shown_report().contains("tty.d"));
        QVERIFY(button(not_found_dialog(), "Check again")->isEnabled());
    }

    // The adapter behind a port is named as the system names it, and what the system shows
    // besides the ports follows: here a converter that a program claimed, which got no port.
    void theAdapterAndTheSystemsFindings() {
        const QString ch340 = sys->addUsbDevice(2, "1a86", "7523", "QinHeng", "USB Serial", "A1B2");
        sys->addSerialTty(sys->addInterface(ch340, 0, "ch341"), "ttyUSB0");
        sys->addInterface(sys->addUsbDevice(3, "10c4", "ea60"), 0, "usbfs");
        // The link leads to a device node of the test's own, which is no terminal.
        QFile node(path("ttyUSB0"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(symlink(path("ttyUSB0").toLocal8Bit().constData(),
                        path("tty.usb").toLocal8Bit().constData()) == 0);
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        btnNotFound->click();
        const QString report = shown_report();
        const QStringList lines = report.split('\n');
        const qsizetype at = lines.indexOf(path("tty.usb"));
        QVERIFY2(at >= 0 && at + 2 < lines.size(), qPrintable(report));
        QCOMPARE(lines[at + 2].trimmed(),
                 QString("Adapter: WCH CH340 (QinHeng), USB 1a86:7523, serial A1B2"));
        const qsizetype findings = report.indexOf("What the system shows besides the ports:\n");
        QVERIFY2(findings > report.indexOf(path("tty.usb")), qPrintable(report));
        QVERIFY2(report.indexOf("\n- Silicon Labs CP210x, USB 10c4:ea60 is plugged in but has no "
                                "serial port",
                                findings) > findings,
                 qPrintable(report));
    }

    // A device may report any bytes: an escape in its strings is drawn as names are.
    void whatADeviceReportsIsDrawnAsNamesAre() {
        const QString evil =
            sys->addUsbDevice(2, "1a86", "7523", "Maker\x1b[2J", "USB Serial", "S\x1b");
        sys->addSerialTty(sys->addInterface(evil, 0, "ch341"), "ttyUSB0");
        QFile node(path("ttyUSB0"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(symlink(path("ttyUSB0").toLocal8Bit().constData(),
                        path("tty.usb").toLocal8Bit().constData()) == 0);
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        btnNotFound->click();
        const QString report = shown_report();
        QVERIFY2(report.contains("Adapter: WCH CH340 (Maker\\x1B[2J), USB 1a86:7523, serial "
                                 "S\\x1B\n"),
                 qPrintable(report));
        QVERIFY(!report.contains(QChar(0x1b)));
    }

    // Return and Enter open the dialog from the focused link, as Space does.
    void theLinkOpensOnReturn_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void theLinkOpensOnReturn() {
        QFETCH(int, key);
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        root->activateWindow();
        btnNotFound->setFocus();
        QTRY_VERIFY(btnNotFound->hasFocus());
        QTest::keyClick(btnNotFound, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(not_found_dialog(), 2000);
        QVERIFY2(shown_report().startsWith("No serial port was found."),
                 qPrintable(shown_report()));
    }

    // The link is as large as the window's other texts.
    void theLinkHasTheSizeOfTheOtherTexts() {
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        QCOMPARE(btnNotFound->font().pointSizeF(), labelInfo->font().pointSizeF());
    }

    // The dialog is open while the window finds the sensor: it says so, and "Check again" shows
    // the sensor's port as the sensor connected to this window, which it does not probe.
    void theDialogOnceTheSensorIsFound() {
        PtySensor silent(*dir, "tty.silent");
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        btnNotFound->click();
        QWidget *dialog = not_found_dialog();
        QVERIFY(dialog);
        QVERIFY(!shown_report().contains("found on"));

        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(answering_probes(sensor, window_shows_found));
        const QString said = shown_report();
        QVERIFY2(said.startsWith("The sensor was found on " + path("tty.quenlor") +
                                 ": this window is connected to it."),
                 qPrintable(said));
        QVERIFY(!said.contains("No serial port"));
        QCOMPARE(not_found_report(), said);

        sensor.received(0ms);
        button(dialog, "Check again")->click();
        const QString again = shown_report();
        QCOMPARE(paragraph_of(again, path("tty.quenlor")),
                 QString("The sensor, connected to this window."));
        QVERIFY2(!again.contains("In use"), qPrintable(again));
        QVERIFY2(paragraph_of(again, path("tty.silent")).startsWith("Silent:"), qPrintable(again));
        QVERIFY2(sensor.received(300ms).empty(), "the sensor's port was probed");
    }

    void noPortAtAllPointsAtTheCable() {
        start_configurator(dir->path().toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        btnNotFound->click();
        QVERIFY2(shown_report().startsWith("No serial port was found."),
                 qPrintable(shown_report()));
        QVERIFY(shown_report().contains("charge-only cable"));
    }
};

QTEST_MAIN(NotFoundTest)
#include "not_found_test.moc"
