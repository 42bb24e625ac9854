// Start-up and the main window, offscreen, with the sensor played on pseudo-terminals.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// Drives the configurator's window through start-up, sensor discovery, scanning, keyboard use and
// accessibility, against fake serial ports. Each test gets a fresh temporary directory that stands
// for the device directory; a port created in it is what the search finds. The window's widgets
// and its serial port s are globals, so the tests read them directly after start_configurator or
// start_with_sensor, and cleanup resets them for the next test. The first search runs inside
// start_configurator, so a test that wants a sensor found there starts the answering thread before
// that call.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The directory that the search is pointed at. It is valid only between init and the next
    // init, which replaces the temporary directory.
    std::string dev() const { return dir->path().toStdString(); }

    // Each comparison adds 0 or 1 to the count. Hidden windows are left out, so a dialog that was
    // closed but not yet deleted does not count.
    static int open_windows_titled(const QString &title) {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += w->isVisible() && w->windowTitle() == title;
        return count;
    }

    // Gives the first visible window with the password title, or null when there is none. Callers
    // use the null to check that no dialog opened.
    static QWidget *password_dialog() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == kPasswordTitle.shown())
                return w;
        return nullptr;
    }

    // The found window with two rows, active, so that keys reach it.
    void start_found_with_rows() {
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        for (const char *name : {"a", "b"}) {
            listbox->addItem(name);
            // The row keeps the name's raw bytes beside its drawn text, because the two can
            // differ. A test that opens the dialog for a row sets both.
            listbox->item(listbox->count() - 1)->setData(kNameBytesRole, QByteArray(name));
        }
        // Activation is only a request to the window system, so the wait must follow it; before
        // that, focus and Tab checks would have no focused widget to look at.
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root));
    }

    static QString status() { return labelInfo->text(); }
    // The colour comes from the label's palette, so a colour set by a style sheet would not be
    // seen here.
    static QColor status_colour() { return labelInfo->palette().color(QPalette::WindowText); }

    // The whole state just after a sensor is found: texts, colours, positions, and an empty list.
    // It waits for nothing, so the window must already be laid out when it is called.
    static void verify_found_layout() {
        QCOMPARE(status(), QString("Device Found!"));
        QCOMPARE(status_colour(), QColor("#0096cf"));
        // Positions are relative to each widget's parent. The left column stands at x = 10; the
        // three buttons stand at x = 290 beside the list, 40 pixels apart from the list's top at y
        // = 150.
        const std::vector<std::tuple<QWidget *, int, int>> placed = {
            {labelInfo, 10, 10},      {labelComboTitle, 10, 55},  {timerCombo, 10, 80},
            {labelScanWifi, 10, 120}, {listbox, 10, 150},         {btnScan, 290, 150},
            {btnConnect, 290, 190},   {btnOtherNetwork, 290, 230}};
        for (const auto &[widget, x, y] : placed) {
            // The null check comes first because btnScan does not exist until a sensor is found,
            // and the next line would follow the pointer.
            QVERIFY(widget != nullptr);
            QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
            QCOMPARE(widget->pos(), QPoint(x, y));
        }
        QCOMPARE(labelComboTitle->text(), QString("Select Data Update Period:"));
        QCOMPARE(labelScanWifi->text(), QString("Scan for Wifi Networks:"));
        QCOMPARE(btnScan->text(), QString("Scan"));
        QCOMPARE(btnConnect->text(), QString("Connect"));
        // Connect needs a selected row, and the list has no rows yet.
        QVERIFY(!btnConnect->isEnabled());
        // A network not in the list needs no row.
        QCOMPARE(btnOtherNetwork->text(), QString("Other network..."));
        QVERIFY(btnOtherNetwork->isEnabled());
        QCOMPARE(btnOtherNetwork->font(), btnConnect->font());
        QCOMPARE(listbox->count(), 0);
    }

  private slots:
    // Qt Test calls this before each test function and each of its data rows, so ports left by one
    // test are not found by the next.
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    // Runs after each test and data row, also after a failed one, so a failure does not leave its
    // window state to the tests that follow.
    void cleanup() { reset_window_state(); }

    void theWindowBeforeTheSensorIsFound() {
        start_configurator(dev());
        QCOMPARE(root->windowTitle(), QString("Quenlor wifi configurator"));
        QCOMPARE(root->size(), QSize(700, 400));
        QCOMPARE(labelInfo->pos(), QPoint(10, 10));
        QCOMPARE(status_colour(), QColor("#000000"));
        // These widgets exist from the start but stay hidden. The list's type is spelled out
        // because the pointers are of different widget classes.
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 labelComboTitle, timerCombo, labelScanWifi, listbox, btnConnect, btnOtherNetwork})
            QVERIFY(!hidden->isVisible());
        // The Scan button is the exception: it is not created yet, so it is compared with null
        // rather than asked whether it is visible.
        QVERIFY(btnScan == nullptr);
        QCOMPARE(labelInfo->font().family(), QString("Carlito"));
        QCOMPARE(labelInfo->font().pointSize(), 12);
        // A list of families in order of preference: the first one installed is used, so the list
        // stays monospaced on different systems.
        QCOMPARE(listbox->font().families(), (QStringList{"Consolas", "Menlo", "Inconsolata"}));
        QCOMPARE(listbox->font().pointSize(), 11);
    }

    // The text goes round in four states: no dot, one, two, three, then none again. The fifth step
    // is the one that proves the wrap.
    void theTextsOfTheFirstFiveStepsWithoutASensor() {
        start_configurator(dev());
        const QString waiting = "Waiting for Quenlor device connection";
        QCOMPARE(status(), waiting);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QTRY_COMPARE_WITH_TIMEOUT(status(), waiting + ".", 3000);
        // Only a lower bound is tested tightly. The clock starts after start_configurator has
        // returned, a little into the step, hence 450 ms; the 3000 ms limit leaves room for a slow
        // machine.
        QVERIFY(sinceFirst.elapsed() >= 450);
        QTRY_COMPARE_WITH_TIMEOUT(status(), waiting + "..", 3000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), waiting + "...", 3000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), waiting, 3000);
        QCOMPARE(status_colour(), QColor("#000000"));
    }

    // The next step is timed from the end of a search, not from its start. With one silent port
    // the first search takes about 100 ms, so the first dot comes no sooner than 95 + 500 = 595 ms
    // after the start.
    void aSilentPortDelaysTheNextStepByItsPass() {
        PtySensor silent(*dir, "tty.silent");
        QElapsedTimer sinceStart;
        sinceStart.start();
        start_configurator(dev());
        // start_configurator returns only when the first search is over, so the wait on the silent
        // port is already in this time.
        QVERIFY(sinceStart.elapsed() >= 95);
        QTRY_VERIFY_WITH_TIMEOUT(status().endsWith("."), 3000);
        QVERIFY(sinceStart.elapsed() >= 95 + 500);
        // A port that did not answer must be closed again, or it would stay blocked for other
        // programs.
        QVERIFY(!silent.opened_by_program());
    }

    // The window closed while its first search, before the event loop, waits on a silent port:
    // the search ends there, no port stays open and the window asks for no event loop, so the
    // program ends.
    void theWindowClosedDuringTheFirstSearchEndsTheProgram() {
        std::vector<std::unique_ptr<PtySensor>> silent;
        for (const char *name : {"tty.a", "tty.b", "tty.c", "tty.d"})
            silent.push_back(std::make_unique<PtySensor>(*dir, name));
        // Atomic because the helper thread writes it and the test reads it.
        std::atomic<int> probed{0};
        // The close has to come from a second thread, since the main thread is busy inside
        // start_configurator until the search ends.
        std::thread t([&] {
            // The deadline lets the thread end by itself if no port is ever probed; without it the
            // join below would wait for ever.
            const auto give_up = std::chrono::steady_clock::now() + 10s;
            while (probed == 0 && std::chrono::steady_clock::now() < give_up)
                for (const auto &port : silent)
                    if (port->await_probe(5ms))
                        ++probed;
            if (probed == 0)
                return;
            // Asynchronous delivery puts the close in the queue of window system events, and the
            // main thread handles it there. Widgets may not be closed from this thread directly.
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                root->windowHandle());
        });
        // The result tells whether the window is still open and an event loop is wanted; here it
        // must be false.
        const bool open = start_configurator(dev());
        // The join stands before the checks because a failed check returns from the test, and
        // destroying a thread that was not joined ends the whole program.
        t.join();
        QCOMPARE(probed.load(), 1);
        QVERIFY(!open);
        QVERIFY(!root->isVisible());
        QVERIFY(!s.is_open());
        int probed_in_all = 0;
        for (const auto &port : silent) {
            QVERIFY(!port->opened_by_program());
            if (!port->received(0ms).empty())
                ++probed_in_all;
        }
        // The port being probed when the close came, and none after it.
        QCOMPARE(probed_in_all, 0);
    }

    // Under "Device Found!", the port the window found the sensor on (with the adapter, where the
    // system names one: none for a pseudo-terminal), between the status line and the period.
    void thePortFoundIsNamedUnderTheStatusLine() {
        QTemporaryDir sys;
        // The adapter's name is looked up under this directory. An empty one keeps the devices of
        // the machine running the test out of the result.
        window_options.system.dirs.sys = sys.path().toStdString();
        PtySensor sensor(*dir, "tty.quenlor");
        std::thread t = answer_probe_later(sensor, '\x09');
        start_configurator(dev());
        t.join();
        QCOMPARE(labelInfo->text(), kFoundText.shown());
        QVERIFY(labelPort->isVisible());
        const QString expected = "Port: " + dir->filePath("tty.quenlor");
        // The label and its tool tip carry the same full text, path included.
        QCOMPARE(labelPort->text(), expected);
        QCOMPARE(labelPort->toolTip(), expected);
        // The label must fit between the status line and the period's title, since both of those
        // keep their fixed positions.
        QVERIFY(labelPort->y() >= labelInfo->geometry().bottom());
        QVERIFY(labelPort->geometry().bottom() < labelComboTitle->y());
        sensor.unplug();
        // Only the start of the text is compared, as the number of dots depends on when the loss
        // is noticed.
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(kWaitingText.shown()), 5000);
        QVERIFY(!labelPort->isVisible());
    }

    // Nothing here runs the event loop between the start and the layout check, so the sensor must
    // have been found by the search inside start_configurator.
    void aSensorPresentAtStartIsFoundBeforeTheEventLoop() {
        PtySensor sensor(*dir, "tty.quenlor");
        std::thread t = answer_probe_later(sensor, '\x09');
        start_configurator(dev());
        t.join();
        verify_found_layout();
        // The port stays open after discovery, as later requests to the sensor go through it.
        QVERIFY(s.is_open());
    }

    void aSensorPluggedInLaterIsFoundOnALaterStep() {
        start_configurator(dev());
        // Waiting for the second dot makes sure that searches have already passed without a sensor
        // before one is plugged in.
        QTRY_VERIFY_WITH_TIMEOUT(status().endsWith(".."), 3000);
        PtySensor sensor(*dir, "tty.quenlor");
        std::thread t = answer_probe_later(sensor, '\x09');
        QTRY_COMPARE_WITH_TIMEOUT(status(), QString("Device Found!"), 3000);
        t.join();
        verify_found_layout();
        // 700 ms is longer than one 500 ms step, so a search that was still running would have
        // probed the port again by now.
        QTest::qWait(700);
        QVERIFY2(sensor.received(10ms).empty(), "the sensor was probed again after it answered");
        QCOMPARE(status(), QString("Device Found!"));
    }

    // A directory that cannot be listed counts as one without ports: the text still moves on to
    // its first dot, so the device directory may appear later.
    void anUnlistableDirectoryDoesNotEndTheWait() {
        start_configurator(dev() + "/missing");
        QCOMPARE(status(), QString("Waiting for Quenlor device connection"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QString("Waiting for Quenlor device connection."),
                                  3000);
    }

    void thePeriodSelector() {
        start_configurator(dev());
        const QStringList periods = {"1 min",   "5 min",   "10 min",  "15 min",
                                     "30 min",  "60 min",  "120 min", "180 min",
                                     "240 min", "360 min", "720 min", "1440 min"};
        QStringList items;
        for (int i = 0; i < timerCombo->count(); ++i)
            items << timerCombo->itemText(i);
        QCOMPARE(items, periods);
        QCOMPARE(timerCombo->currentText(), QString("1 min"));
        QVERIFY(timerCombo->isEditable());
        QCOMPARE(timerCombo->font().families(), (QStringList{"Consolas", "Menlo", "Inconsolata"}));

        // The selector is hidden while no sensor is found, and a hidden widget cannot take the
        // keyboard focus, so the test shows it itself.
        timerCombo->show();
        timerCombo->setFocus();
        timerCombo->lineEdit()->clear();
        QTest::keyClicks(timerCombo->lineEdit(), "1");
        // A single typed 1 must stay 1. Completion to an entry such as "1 min" would spoil the
        // typing of 17 min below.
        QCOMPARE(timerCombo->currentText(), QString("1"));
        QTest::keyClicks(timerCombo->lineEdit(), "7 min");
        QTest::keyClick(timerCombo->lineEdit(), Qt::Key_Return);
        QCOMPARE(timerCombo->currentText(), QString("17 min"));
        // By default an editable QComboBox adds the typed text to its list on Return. The count of
        // 12 shows that this is switched off, while the text itself is kept.
        QCOMPARE(timerCombo->count(), 12);
    }

    void theNetworkList() {
        start_configurator(dev());
        QCOMPARE(listbox->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(listbox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(listbox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QFontMetrics metrics(listbox->font());
        // The width is checked against 32 digits of the list's own font, with at most 20 pixels
        // more for frame and margins. No scroll bar takes any of it, as both are off.
        int chars32 = 32 * metrics.horizontalAdvance('0');
        QVERIFY(listbox->width() >= chars32);
        QVERIFY(listbox->width() <= chars32 + 20);
    }

    void connectIsEnabledByASelectionAndNeverDisabled() {
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        listbox->addItems({"a", "b"});
        QVERIFY(!btnConnect->isEnabled());
        // Clearing an empty selection must not count as a selection and enable the button.
        listbox->clearSelection();
        QVERIFY(!btnConnect->isEnabled());
        listbox->setCurrentRow(1);
        QVERIFY(btnConnect->isEnabled());
        // Once enabled, Connect stays so without a selection, and even with an empty list. Code
        // behind the button therefore cannot rely on a selected row.
        listbox->clearSelection();
        QVERIFY(btnConnect->isEnabled());
        listbox->clear();
        QVERIFY(btnConnect->isEnabled());
    }

    void aSelectedRowIsWhiteOnBlueWithoutAFocusMark() {
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        listbox->addItems({"first", "second"});
        listbox->setCurrentRow(0);
        // The window must be on screen before it is grabbed, so that its layout is final.
        QVERIFY(QTest::qWaitForWindowExposed(root));
        // visualItemRect gives viewport coordinates, so the viewport is grabbed, not the list with
        // its frame.
        QImage shot = listbox->viewport()->grab().toImage();
        root->grab().save("/tmp/found.png");
        QRect row = listbox->visualItemRect(listbox->item(0));
        // Two pixels are sampled: one near the right end, clear of the short text, and the row's
        // top left corner, where a focus rectangle would be drawn.
        QCOMPARE(shot.pixelColor(row.right() - 3, row.center().y()), QColor("#0096cf"));
        QCOMPARE(shot.pixelColor(row.left(), row.top()), QColor("#0096cf"));
        QRect other = listbox->visualItemRect(listbox->item(1));
        QCOMPARE(shot.pixelColor(other.right() - 3, other.center().y()), QColor("#ffffff"));
    }

    // The keyboard follows the set-up from top to bottom, and starts there once the sensor is
    // found.
    void tabGoesPeriodListScanConnectOtherNetwork() {
        start_found_with_rows();
        // Selecting a row enables Connect; Tab skips a disabled button, and the order below would
        // then not match.
        listbox->setCurrentRow(0);
        QWidget *start = QApplication::focusWidget();
        // An editable selector has a line edit inside it, and either of the two may be the widget
        // that holds the focus.
        QVERIFY(start == timerCombo || timerCombo->isAncestorOf(start));
        const std::vector<QWidget *> order = {listbox, btnScan, btnConnect, btnOtherNetwork};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // One more Tab from the last button goes round to the selector, so the keyboard is not
        // caught at the end.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *round = QApplication::focusWidget();
        QVERIFY(round == timerCombo || timerCombo->isAncestorOf(round));
    }

    // Return or a double-click on a row does what Connect does: the dialog for that row. Keys also
    // reach a window that was never activated (no window manager): there too Return connects.
    void returnOrDoubleClickOnARowConnects_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("active");
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("double-click") << "double-click" << true;
        QTest::newRow("Return, window not active") << "Return" << false;
    }
    void returnOrDoubleClickOnARowConnects() {
        QFETCH(QString, gesture);
        QFETCH(bool, active);
        start_found_with_rows();
        listbox->setFocus();
        // Declared at test level so that it stays open and active during the key presses. Taking
        // the activation is its only use.
        QWidget elsewhere;
        if (!active) {
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        }
        // The first Down selects the first row, as nothing was selected, and the second moves to
        // row 1. The dialog must then be for "b", not for the first row.
        QTest::keyClick(listbox, Qt::Key_Down);
        QTest::keyClick(listbox, Qt::Key_Down);
        QCOMPARE(listbox->currentRow(), 1);
        QVERIFY(listbox->item(1)->isSelected());
        if (gesture == "double-click") {
            QPoint row = listbox->visualItemRect(listbox->item(1)).center();
            // A user's double-click begins with a single click, so that is sent first. Together
            // they must still open one dialog, which the count at the end checks.
            QTest::mouseClick(listbox->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(listbox->viewport(), Qt::LeftButton, {}, row);
        } else {
            QTest::keyClick(listbox, gesture == "Return" ? Qt::Key_Return : Qt::Key_Enter);
        }
        // The dialog is looked for right after the key press returns, so opening it must not block
        // until the user has answered.
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>()->text(), QString("b"));
        QCOMPARE(open_windows_titled(kPasswordTitle.shown()), 1);
    }

    // Outside a dialog Qt presses a focused button on Space only; Return and Enter press it too.
    void returnOnAFocusedButtonPressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on Scan") << "Scan" << int(Qt::Key_Return);
        QTest::newRow("Enter on Scan") << "Scan" << int(Qt::Key_Enter);
        QTest::newRow("Return on Connect") << "Connect" << int(Qt::Key_Return);
        QTest::newRow("Enter on Connect") << "Connect" << int(Qt::Key_Enter);
        QTest::newRow("Return on Other network") << "Other network" << int(Qt::Key_Return);
    }
    void returnOnAFocusedButtonPressesIt() {
        QFETCH(QString, button);
        QFETCH(int, key);
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        listbox->addItem("a");
        listbox->item(0)->setData(kNameBytesRole, QByteArray("a"));
        // Without a selected row Connect would be disabled and could not take the focus.
        listbox->setCurrentRow(0);
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root));
        QPushButton *pressed = button == "Scan"      ? btnScan
                               : button == "Connect" ? btnConnect
                                                     : btnOtherNetwork;
        pressed->setFocus();
        QCOMPARE(QApplication::focusWidget(), pressed);
        if (button == "Scan") {
            // The sensor's side runs in its own thread because pressing Scan waits for the reply
            // on the main thread. It answers the request byte with a list that holds the one name
            // "b".
            std::thread t([&sensor] {
                if (sensor.received(2s) == "\x06")
                    sensor.send("\x02"
                                "b\x0A\x03");
            });
            QTest::keyClick(pressed, Qt::Key(key));
            t.join();
            // The count is still 1 because the scan's result replaced the old row "a" instead of
            // being added to it.
            QCOMPARE(listbox->count(), 1);
            QCOMPARE(listbox->item(0)->text(), QString("b"));
        } else if (button == "Connect") {
            QTest::keyClick(pressed, Qt::Key(key));
            QVERIFY(password_dialog());
        } else {
            QTest::keyClick(pressed, Qt::Key(key));
            // This dialog takes no name from the list, so it is told apart by its own title.
            QCOMPARE(open_windows_titled(kOtherNetworkTitle.shown()), 1);
        }
    }

    // Qt sets the list's current row without selecting it, and Down would move on from it to
    // the second row.
    void theFirstDownWithNoSelectionSelectsTheFirstRow_data() {
        QTest::addColumn<bool>("afterAScan");
        QTest::newRow("rows never selected") << false;
        QTest::newRow("selection cleared by new rows") << true;
    }
    void theFirstDownWithNoSelectionSelectsTheFirstRow() {
        QFETCH(bool, afterAScan);
        start_found_with_rows();
        listbox->setFocus();
        if (afterAScan) {
            listbox->setCurrentRow(1);
            listbox->clear();
            listbox->addItems({"c", "d", "e"});
            // NoUpdate moves the current row without selecting it. Current is then row 1 with
            // nothing selected, and Qt's own Down would go on to row 2; the test wants row 0.
            listbox->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        }
        QVERIFY(listbox->selectedItems().isEmpty());
        QTest::keyClick(listbox, Qt::Key_Down);
        QCOMPARE(listbox->currentRow(), 0);
        QCOMPARE(listbox->selectedItems(), QList<QListWidgetItem *>{listbox->item(0)});
        // The second Down is an ordinary step again: from the selected row 0 to row 1.
        QTest::keyClick(listbox, Qt::Key_Down);
        QCOMPARE(listbox->currentRow(), 1);
        QVERIFY(listbox->item(1)->isSelected());
    }

    // The list's frame turns blue when it has the keyboard, also with no row to mark.
    void theFocusedListShowsItEvenEmpty() {
        PtySensor sensor(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, *dir));
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root));
        QCOMPARE(listbox->count(), 0);
        // Samples the leftmost pixel at half height, which belongs to the list's frame. The whole
        // list is grabbed, as the viewport lies inside the frame.
        auto frame_colour = [] {
            QImage shot = listbox->grab().toImage();
            return shot.pixelColor(0, shot.height() / 2);
        };
        // Kept to compare at the end: the frame may change its colour but not its width, or the
        // rows would shift whenever the focus comes and goes.
        const QRect rows = listbox->viewport()->geometry();
        timerCombo->setFocus();
        QTRY_VERIFY(!listbox->hasFocus());
        QVERIFY(frame_colour() != QColor("#0096cf"));
        listbox->setFocus();
        QTRY_VERIFY(listbox->hasFocus());
        QCOMPARE(frame_colour(), QColor("#0096cf"));
        QCOMPARE(listbox->viewport()->geometry(), rows);
    }

    // The list can have a current row without a selected one. Return must go by the selection, so
    // here it opens no dialog.
    void returnWithoutASelectedRowOpensNothing() {
        start_found_with_rows();
        listbox->setFocus();
        QTest::keyClick(listbox, Qt::Key_Return);
        QVERIFY(password_dialog() == nullptr);
    }

    // Each control has its name and is tied to its label. The period selector is named, not
    // called by its value as Qt on Linux would, and its entry, which has the keyboard, is named
    // too.
    void screenReadersHearWhatEachControlIs() {
        start_found_with_rows();
        QCOMPARE(QAccessible::queryAccessibleInterface(listbox)->text(QAccessible::Name),
                 QString("Wi-Fi networks"));
        // The buddy link is what ties a QLabel to its control, and Qt passes it on to screen
        // readers as the label relation.
        QCOMPARE(labelScanWifi->buddy(), listbox);

        QCOMPARE(timerCombo->accessibleName(), QString("Data update period"));
        auto *access = QAccessible::queryAccessibleInterface(timerCombo);
        QCOMPARE(access->role(), QAccessible::ComboBox);
        QCOMPARE(access->text(QAccessible::Name), QString("Data update period"));
        // The value follows the text while the name stays, so a reader can speak both.
        timerCombo->setCurrentText("15 min");
        QCOMPARE(access->text(QAccessible::Value), QString("15 min"));
        // The focus child is the entry inside the selector. It is the one that readers announce
        // while the user types, so it needs the name as well.
        QCOMPARE(access->focusChild()->text(QAccessible::Name), QString("Data update period"));
        QVERIFY(access->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
        QCOMPARE(labelComboTitle->buddy(), timerCombo);
        QStringList labels;
        for (const auto &[other, relation] : access->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        // Exactly one label is expected; a second one would be read out as well.
        QCOMPARE(labels, QStringList{"Select Data Update Period:"});
    }

    // The selector's list of choices is its child, as with Qt's own drop-down: a screen reader
    // reaches the twelve choices from the selector, in order, and comes back up to it.
    void theTwelveChoicesAreTheSelectorsChildren() {
        start_found_with_rows();
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(timerCombo);
        QCOMPARE(access->text(QAccessible::Name), QString("Data update period"));
        QAccessibleInterface *list = nullptr;
        // Each child is checked both ways: the index must lead back to it, and its parent must be
        // the selector. Readers walk the tree in both directions and lose their place if the two
        // disagree.
        for (int i = 0; i < access->childCount(); ++i) {
            QAccessibleInterface *child = access->child(i);
            QVERIFY(child != nullptr);
            QCOMPARE(access->indexOfChild(child), i);
            QCOMPARE(child->parent()->object(), timerCombo);
            if (child->role() == QAccessible::List)
                list = child;
        }
        QVERIFY2(list != nullptr, "the selector has no list of choices among its children");
        QStringList choices;
        for (int i = 0; i < list->childCount(); ++i) {
            QCOMPARE(list->child(i)->role(), QAccessible::ListItem);
            choices << list->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(choices,
                 (QStringList{"1 min", "5 min", "10 min", "15 min", "30 min", "60 min", "120 min",
                              "180 min", "240 min", "360 min", "720 min", "1440 min"}));
        // The last of the twelve choices, index 11, must lead up to the same list it was reached
        // from.
        QCOMPARE(list->child(11)->parent()->object(), list->object());
    }
};

// Makes a QApplication, which widgets need, and runs the private slots as tests. The .moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
