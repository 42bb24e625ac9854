// The sensor unplugged after it was found, at rest and in each exchange, and plugged back: the
// window goes back to waiting, says so in a result dialog that was waiting, and finds the sensor
// again, which then works as the first time did. The test plays the sensor on a pseudo-terminal
// and unplugs it by closing its side.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found.h"
#include "setup_window/not_found_report.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace {

enum class Moment { atRest, duringScan, betweenConnectAndOk, duringResultPoll };

bool waiting_again() {
    return labelInfo->text().startsWith(kWaitingText.shown()) && !s.is_open() &&
           !listbox->isVisible() && listbox->count() == 0 && !btnScan->isVisible() &&
           !btnConnect->isVisible() && !timerCombo->isVisible();
}

QWidget *dialog_titled(const QString &title) { return visible_window(title); }

QString result_text() {
    QWidget *result = dialog_titled(kResultTitle.shown());
    return result ? result->findChild<QLabel *>()->text() : QString();
}

void press_ok(QWidget *dialog) { dialog->findChild<QPushButton *>()->click(); }

Bytes frame_for(const Bytes &network) {
    return "\x01" + network + "\x04" + "enter wifi password\x04" + "1 min\x03";
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class UnplugTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;
    const int system_interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    void add_row(const QByteArray &name) {
        listbox->addItem(QString::fromLatin1(name));
        listbox->item(listbox->count() - 1)->setData(kNameBytesRole, name);
    }

    bool plug_back() { return plug_in_again(sensor, *dir); }

    // A sensor plugged in again under the same name that answers each probe with `answer`,
    // until the window shows it found; true once shown.
    bool plug_back_answering(const Bytes &answer) {
        sensor.reset();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        std::atomic<bool> done{false};
        std::thread answering([this, &done, answer] {
            while (!done)
                if (sensor->await_probe(100ms))
                    sensor->send(answer);
        });
        const bool found = window_shows_found();
        done = true;
        answering.join();
        return found;
    }

    void unplug_and_wait() {
        sensor->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(waiting_again(), 5000);
    }

  private slots:
    void init() {
        // The dialogs take presses at once; their opening guard is tested with them.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(*sensor, *dir));
        add_row("Home");
        listbox->setCurrentRow(0);
    }
    void cleanup() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(system_interval);
        reset_window_state();
        sensor.reset();
    }

    void anUnplugTakesTheWindowBackToWaiting_data() {
        QTest::addColumn<Moment>("moment");
        QTest::newRow("at rest") << Moment::atRest;
        QTest::newRow("during a scan") << Moment::duringScan;
        QTest::newRow("between Connect and OK") << Moment::betweenConnectAndOk;
        QTest::newRow("while the answer is awaited") << Moment::duringResultPoll;
    }
    void anUnplugTakesTheWindowBackToWaiting() {
        QFETCH(Moment, moment);
        switch (moment) {
        case Moment::atRest:
            sensor->unplug();
            break;
        case Moment::duringScan: {
            std::thread unplugging([this] {
                if (sensor->received(2s) == "\x06")
                    sensor->unplug();
            });
            btnScan->click();
            unplugging.join();
            break;
        }
        case Moment::betweenConnectAndOk:
            btnConnect->click();
            QVERIFY(dialog_titled(kPasswordTitle.shown()));
            sensor->unplug();
            break;
        case Moment::duringResultPoll:
            btnConnect->click();
            press_ok(dialog_titled(kPasswordTitle.shown()));
            QCOMPARE(sensor->received(), Bytes("\x01Home\x04"
                                               "enter wifi password\x04"
                                               "1 min\x03"));
            QCOMPARE(result_text(), kConnectingText.shown());
            sensor->unplug();
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(waiting_again(), 5000);
        // The dots go on as at start.
        QTRY_VERIFY_WITH_TIMEOUT(labelInfo->text().endsWith('.'), 5000);
        if (moment == Moment::duringResultPoll)
            QCOMPARE(result_text(), QString("The sensor was disconnected."));
        if (moment == Moment::betweenConnectAndOk) {
            // The dialog stays; its OK sends nothing and says why.
            QWidget *password = dialog_titled(kPasswordTitle.shown());
            QVERIFY(password);
            press_ok(password);
            QCOMPARE(result_text(), QString("The sensor was disconnected."));
            QVERIFY(!s.is_open());
        }
    }

    // Plugged back, the sensor is found again with an empty list, and Scan and a frame go to the
    // new link byte for byte.
    void aSensorPluggedBackWorksAsTheFirstTime() {
        sensor->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(waiting_again(), 5000);
        QVERIFY(plug_back());
        QVERIFY(s.is_open());
        QVERIFY(btnScan->isVisible() && listbox->isVisible() && btnConnect->isVisible());
        QCOMPARE(listbox->count(), 0);
        QVERIFY(!btnConnect->isEnabled());
        // One Scan, as the first time.
        const auto buttons = root->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(std::count_if(buttons.begin(), buttons.end(),
                               [](QPushButton *b) { return b->text() == kScanText.shown(); }),
                 1);

        std::thread listing([this] {
            if (sensor->received(2s) == "\x06")
                sensor->send("\x02Office\nCaf\xE9\n\x03");
        });
        btnScan->click();
        listing.join();
        QCOMPARE(listbox->count(), 2);
        listbox->setCurrentRow(1);
        btnConnect->click();
        QWidget *password = dialog_titled(kPasswordTitle.shown());
        QVERIFY(password);
        password->findChild<QLineEdit *>()->insert("pw");
        press_ok(password);
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04pw\x04"
                                           "1 min\x03"));
        sensor->send("\x06");
        QTRY_COMPARE(result_text(), kSuccessText.shown());
    }

    // A password dialog belongs to the sensor it was opened for: left open across an unplug, with
    // a sensor plugged in meanwhile (the same one or another), its OK sends nothing to that
    // sensor, whose list never held the network, and says the sensor was disconnected.
    // A password dialog left open across an unplug sends nothing to the sensor plugged in next,
    // and what it and its result say follows the sensor: away, plug it in again; back, Try again.
    void aPasswordDialogOfAGoneSensorSendsNothingToTheNext() {
        btnConnect->click();
        QWidget *password = dialog_titled(kPasswordTitle.shown());
        QVERIFY(password);
        password->findChild<QLineEdit *>()->insert("pw");
        sensor->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(waiting_again(), 5000);
        QVERIFY(plug_back());
        QCOMPARE(dialog_titled(kPasswordTitle.shown()), password);
        auto *line = password->findChild<QLabel *>("line_under_the_entry");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), kGoneSensorBackLine.shown());
        press_ok(password);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(result_text(), QString("The sensor was disconnected."));
        QWidget *result = dialog_titled(kResultTitle.shown());
        auto *advice = result->findChild<QLabel *>("advice");
        QCOMPARE(advice->text(), kSensorBackAdvice.shown());
        QVERIFY(result->findChild<QPushButton *>("try_again")->isEnabled());
        QVERIFY(waiting != Wait::answer);
        QCOMPARE(labelInfo->text(), kFoundText.shown());
        unplug_and_wait();
        QCOMPARE(advice->text(), kNothingSentAdvice.shown());
    }

    // A result dialog too: an attempt that timed out ends with its sensor, and an answer from the
    // sensor plugged in next is nobody's; the window takes new attempts on it at once.
    void aTimedOutAttemptEndsWithItsSensor() {
        window_options.answer_timeout = 300ms;
        btnConnect->click();
        press_ok(dialog_titled(kPasswordTitle.shown()));
        QCOMPARE(sensor->received(), Bytes("\x01Home\x04"
                                           "enter wifi password\x04"
                                           "1 min\x03"));
        QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
        QCOMPARE(result_text(), kNoAnswerText.shown());
        sensor->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(waiting_again(), 5000);
        QVERIFY(waiting != Wait::late);
        QCOMPARE(result_text(), QString("The sensor was disconnected."));
        QVERIFY(plug_back());
        sensor->send("\x06");
        add_row("Office");
        listbox->setCurrentRow(0);
        QVERIFY(btnConnect->isEnabled());
        QVERIFY(btnScan->isEnabled());
        btnConnect->click();
        press_ok(dialog_titled(kPasswordTitle.shown()));
        QCOMPARE(sensor->received(), Bytes("\x01Office\x04"
                                           "enter wifi password\x04"
                                           "1 min\x03"));
    }

    // A byte that came before the frame is never taken for its answer: a sensor that sent one at
    // rest, after its answer to the probe, after the window stopped waiting for a late answer or
    // just after it was plugged in again gets the frame, and its answer after the frame is what
    // shows.
    void aByteFromBeforeTheFrameIsNoAnswer_data() {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QByteArray>("stray");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        const QByteArray ack("\x06"), nak("\x15");
        QTest::newRow("ACK at rest") << "at rest" << ack << nak << kErrorText.shown();
        QTest::newRow("NAK at rest") << "at rest" << nak << ack << kSuccessText.shown();
        QTest::newRow("ACK with the probe's answer")
            << "with the probe's answer" << ack << nak << kErrorText.shown();
        QTest::newRow("ACK after the late wait's bound")
            << "after the late wait" << ack << nak << kErrorText.shown();
        QTest::newRow("ACK from a sensor plugged back in")
            << "plugged back in" << ack << nak << kErrorText.shown();
    }
    void aByteFromBeforeTheFrameIsNoAnswer() {
        QFETCH(QString, moment);
        QFETCH(QByteArray, stray);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        if (moment == "with the probe's answer" || moment == "plugged back in") {
            unplug_and_wait();
            QVERIFY(moment == "plugged back in"
                        ? plug_back()
                        : plug_back_answering("\x09" + stray.toStdString()));
            add_row("Home");
            listbox->setCurrentRow(0);
        } else if (moment == "after the late wait") {
            window_options.answer_timeout = 100ms;
            btnConnect->click();
            press_ok(dialog_titled(kPasswordTitle.shown()));
            QCOMPARE(sensor->received(), frame_for("Home"));
            QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!attempt_held(), 10000);
            window_options.answer_timeout = kAnswerTimeout;
        }
        if (moment != "with the probe's answer")
            sensor->send(stray.toStdString());
        btnConnect->click();
        press_ok(dialog_titled(kPasswordTitle.shown()));
        QCOMPARE(sensor->received(), frame_for("Home"));
        QCOMPARE(txtvarInfo.text, kConnectingText.shown());
        sensor->send(answer.toStdString());
        QTRY_COMPARE(txtvarInfo.text, shown);
    }

    // An unplug with no answer awaited leaves no Try again that looks usable: it is disabled until
    // the sensor is back, and a click that reaches it meanwhile opens nothing.
    void tryAgainAfterAnUnplugWithNothingAwaited() {
        btnConnect->click();
        press_ok(dialog_titled(kPasswordTitle.shown()));
        QCOMPARE(sensor->received(), frame_for("Home"));
        sensor->send("\x15");
        QTRY_COMPARE(result_text(), kErrorText.shown());
        auto *again = dialog_titled(kResultTitle.shown())->findChild<QPushButton *>("try_again");
        QVERIFY(again->isEnabled());
        unplug_and_wait();
        QVERIFY(!again->isEnabled());
        // The handler's own guard, as for a screen reader's click.
        again->setEnabled(true);
        again->click();
        QVERIFY(!dialog_titled(kPasswordTitle.shown()));
        QVERIFY(plug_back());
        QVERIFY(again->isEnabled());
    }

    // What the dialogs say follows the sensor: the result of an attempt cut by an unplug, once the
    // sensor is back, and an open "Sensor not found" dialog, once the sensor it named has gone.
    void theTextsFollowTheSensor() {
        open_not_found_dialog();
        auto *report = dialog_titled(kNotFoundTitle.shown())->findChild<QPlainTextEdit *>();
        QVERIFY(!report->toPlainText().isEmpty());
        btnConnect->click();
        press_ok(dialog_titled(kPasswordTitle.shown()));
        QCOMPARE(sensor->received(), frame_for("Home"));
        unplug_and_wait();
        QCOMPARE(report->toPlainText().trimmed(), kSensorGoneText.shown());
        QWidget *result = dialog_titled(kResultTitle.shown());
        QCOMPARE(result_text(), kDisconnectedText.shown());
        auto *advice = result->findChild<QLabel *>("advice");
        QCOMPARE(advice->text(), kDisconnectedAdvice.shown());
        QVERIFY(plug_back());
        QCOMPARE(advice->text(), kSensorBackAdvice.shown());
        QVERIFY(result->findChild<QPushButton *>("try_again")->isEnabled());
        unplug_and_wait();
        QCOMPARE(advice->text(), kDisconnectedAdvice.shown());
    }

    // At rest the window only asks the system about the port: the sensor sees no byte, and a
    // sensor that says nothing stays found.
    void theCheckAtRestSendsNothingAndKeepsASilentSensor() {
        QVERIFY(sensor->received(1500ms).empty());
        QCOMPARE(labelInfo->text(), kFoundText.shown());
        QVERIFY(s.is_open() && btnScan->isVisible());
        // Bytes that are not an answer are no unplug either.
        sensor->send("\x42\x00\xFF");
        QVERIFY(sensor->received(1000ms).empty());
        QCOMPARE(labelInfo->text(), kFoundText.shown());
        QVERIFY(s.is_open());
    }
};

QTEST_MAIN(UnplugTest)
#include "unplug_test.moc"
