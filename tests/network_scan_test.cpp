// The Scan button offscreen: the list it fills from a pseudo-terminal sensor.
#include "configurator_fixture.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/link_wait.h"
#include "setup_window/main_window.h"
#include "setup_window/name_display.h"
#include "setup_window/network_scan.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <qpa/qwindowsysteminterface.h>

using namespace std::chrono_literals;

namespace {

// Calls `seen` with every event the application delivers to the widget that has the keyboard,
// while installed as its filter.
class EventWatch : public QObject {
  public:
    explicit EventWatch(std::function<void(QEvent *)> seen) : seen_(std::move(seen)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == QApplication::focusWidget())
            seen_(event);
        return false;
    }

  private:
    std::function<void(QEvent *)> seen_;
};

} // namespace

class NetworkScanTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;

    // Answers the next list request with `block`.
    std::thread answer_list(const Bytes &block) {
        return std::thread([this, block] {
            if (sensor->received(2s) == "\x06")
                sensor->send(block);
        });
    }

    QList<QByteArray> row_bytes() const {
        QList<QByteArray> rows;
        for (int i = 0; i < listbox->count(); ++i)
            rows << listbox->item(i)->data(kNameBytesRole).toByteArray();
        return rows;
    }

    QStringList row_texts() const {
        QStringList rows;
        for (int i = 0; i < listbox->count(); ++i)
            rows << listbox->item(i)->text();
        return rows;
    }

    void scan_with(const Bytes &block) {
        std::thread t = answer_list(block);
        btnScan->click();
        t.join();
    }

    // A click at `widget`'s centre as the window system queues it, to be delivered once the
    // window's thread turns back to its events: callable from another thread.
    struct QueuedClick {
        QWindow *window;
        QPointF local;
        QPointF global;
    };
    static QueuedClick click_on(QWidget *widget, std::optional<QPoint> at = std::nullopt) {
        const QPoint local = widget->mapTo(root, at.value_or(widget->rect().center()));
        return {root->windowHandle(), QPointF(local), QPointF(root->mapToGlobal(local))};
    }
    static void queue(const QueuedClick &click) {
        using Async = QWindowSystemInterface::AsynchronousDelivery;
        QWindowSystemInterface::handleMouseEvent<Async>(click.window, click.local, click.global,
                                                        Qt::LeftButton, Qt::LeftButton,
                                                        QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Async>(click.window, click.local, click.global,
                                                        Qt::NoButton, Qt::LeftButton,
                                                        QEvent::MouseButtonRelease);
    }

    static QMessageBox *no_list_message() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(*sensor, *dir));
    }
    void cleanup() {
        reset_window_state();
        sensor.reset();
    }

    void rowsHoldTheSensorsBytes_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::newRow("no networks") << QByteArray("\x02\x03") << QList<QByteArray>{};
        QTest::newRow("empty row between two")
            << QByteArray("\x02\x61\n\n\x62\n\x03") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("noise before STX")
            << QByteArray("\x15\x06\x03\n\x02home\n\x03") << QList<QByteArray>{"home"};
        QTest::newRow("ETX straight after a name")
            << QByteArray("\x02one\ntwo\x03") << QList<QByteArray>{"one", "two\x03"};
        QTest::newRow("no ETX") << QByteArray("\x02one\ntwo\n")
                                << QList<QByteArray>{"one", "two", ""};
        QTest::newRow("CR before LF")
            << QByteArray("\x02home\r\n\x03") << QList<QByteArray>{"home\r"};
    }
    void rowsHoldTheSensorsBytes() {
        QFETCH(QByteArray, block);
        QFETCH(QList<QByteArray>, rows);
        scan_with(block.toStdString());
        QCOMPARE(row_bytes(), rows);
    }

    void everyByteButLFAndETXSurvivesBehindARow() {
        QByteArray name;
        for (int b = 0; b < 256; ++b)
            if (b != 0x0A && b != 0x03)
                name.append(static_cast<char>(b));
        scan_with("\x02" + name.toStdString() + "\n\x03");
        QCOMPARE(row_bytes(), QList<QByteArray>{name});
    }

    void rowsAreDrawnAsText() {
        scan_with("\x02"
                  "Caf\xC3\xA9\nCaf\xE9\n\x03");
        QCOMPARE(row_texts(), (QStringList{"Café", "Caf\\xE9"}));
    }

    // Look-alikes of one name draw apart in the rows, in their tooltips and in what screen
    // readers read; tooltip and screen reader give the drawn text whole, also where a long row
    // is cut on screen. Markup in a name stays text.
    void lookAlikeRowsDrawApartEverywhere() {
        const QList<QByteArray> names = {"Home",
                                         "Home\xE2\x80\x8B",
                                         "\xEF\xBB\xBFHome",
                                         "Home ",
                                         "abc\xE2\x80\xAE"
                                         "fed",
                                         "abcdef",
                                         "<b>Home</b>",
                                         "My  home " + QByteArray(60, 'x')};
        scan_with("\x02" + names.join('\n').toStdString() + "\n\x03");
        QCOMPARE(row_bytes(), names);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(listbox);
        QSet<QString> drawn;
        for (int row = 0; row < listbox->count(); ++row) {
            const QListWidgetItem *item = listbox->item(row);
            const QString text = item->text();
            QCOMPARE(text, drawn_name(names[row].toStdString()));
            QTextDocument tooltip;
            tooltip.setHtml(item->toolTip());
            QCOMPARE(tooltip.toPlainText(), text);
            QCOMPARE(list->child(row)->text(QAccessible::Name), text);
            drawn.insert(text);
        }
        QCOMPARE(drawn.size(), names.size());
    }

    // The wait cursor is up while the exchange blocks the window and gone after it, however it
    // ended.
    void theWaitCursorLastsAsLongAsTheExchange_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("unplug");
        QTest::newRow("a list") << QByteArray("\x02one\n\x03") << false;
        QTest::newRow("no list") << QByteArray() << false;
        QTest::newRow("serial error") << QByteArray("\x02on") << true;
    }
    void theWaitCursorLastsAsLongAsTheExchange() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, unplug);
        std::optional<Qt::CursorShape> during;
        std::thread t([&] {
            if (sensor->received(2s) != "\x06")
                return;
            // The window's thread is blocked in the exchange meanwhile and touches no cursor.
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                during = cursor->shape();
            sensor->send(answer.toStdString());
            if (unplug)
                sensor->unplug();
        });
        btnScan->click();
        t.join();
        QCOMPARE(during, std::optional(Qt::WaitCursor));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // Clicks made while the scan holds the window wait in the window system's queue: they are
    // dropped, not run once it ends. Two clicks on Scan make one list request on the wire; a click
    // on a row and then on Connect opens no dialog, for a row that now holds another network.
    void clicksMadeDuringAScanAreDropped() {
        scan_with("\x02one\ntwo\n\x03");
        listbox->setCurrentRow(0);
        QVERIFY(btnConnect->isEnabled());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        const QueuedClick scan = click_on(btnScan);
        const QueuedClick row =
            click_on(listbox->viewport(), listbox->visualItemRect(listbox->item(1)).center());
        const QueuedClick connect = click_on(btnConnect);
        bool asked = false;
        std::thread t([&] {
            asked = sensor->received(2s) == "\x06";
            for (const QueuedClick &click : {scan, scan, row, connect})
                queue(click);
            sensor->send("\x02three\nfour\n\x03");
        });
        btnScan->click();
        t.join();
        QVERIFY(asked);
        // Whatever is still queued now reaches the window.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        QVERIFY(sensor->received(150ms).empty());
        QVERIFY(visible_window(kPasswordTitle.shown()) == nullptr);
        QCOMPARE(row_bytes(), (QList<QByteArray>{"three", "four"}));
        // A click made now is the user's own.
        std::thread again = answer_list("\x02"
                                        "five\n\x03");
        queue(scan);
        QTRY_COMPARE(row_bytes(), QList<QByteArray>{"five"});
        again.join();
    }

    // A list that came before the request (too late for an earlier scan, or sent at rest) is
    // not the answer to the next: only what came after the request is shown.
    void aListFromBeforeTheRequestIsNotItsAnswer() {
        sensor->send("\x02old\n\x03");
        scan_with("\x02new\n\x03");
        QCOMPARE(row_bytes(), QList<QByteArray>{"new"});
    }

    // Typing in a dialog while a scan holds the window arrives whole and in order in its entry,
    // once the scan is over.
    void typingDuringAScanArrivesWhole() {
        scan_with("\x02one\n\x03");
        btnOtherNetwork->click();
        QWidget *dialog = visible_window(kOtherNetworkTitle.shown());
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *name = dialog->findChild<QLineEdit *>("network_name_txt");
        QTRY_COMPARE(QApplication::focusWidget(), name);
        const QString typed = QStringLiteral("Caf\u00e9 Wi-Fi 5");
        // Made here, on the window's thread, where Qt keeps its keyboard device; queued from the
        // sensor's side as the keyboard's events are, to be delivered while the scan waits.
        std::vector<QKeyEvent *> keys;
        for (QChar c : typed)
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                keys.push_back(new QKeyEvent(type, 0, Qt::NoModifier, QString(c)));
        std::thread t([&] {
            if (sensor->received(2s) != "\x06") {
                qDeleteAll(keys);
                return;
            }
            for (QKeyEvent *key : keys)
                QCoreApplication::postEvent(name, key);
            sensor->send("\x02two\n\x03");
        });
        btnScan->click();
        t.join();
        QTRY_COMPARE(name->text(), typed);
        QCOMPARE(row_bytes(), QList<QByteArray>{"two"});
    }

    // Keys typed while a scan waits on the sensor reach the control that has the keyboard as
    // each comes, Tab included: the name and the password arrive as typed, each in its entry.
    // ('\t' is Tab.)
    void keysDuringAScanLandWhereAimed_data() {
        QTest::addColumn<bool>("other");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("shown");
        QTest::newRow("other network: name, Tab, password") << true << "Home\tsecret12"
                                                            << "Home"
                                                            << "secret12" << false;
        QTest::newRow("listed network: password, Tab, Space")
            << false << "secret12\t " << QString() << "secret12" << true;
    }
    void keysDuringAScanLandWhereAimed() {
        QFETCH(bool, other);
        QFETCH(QString, keys);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, shown);
        // The dialog takes Space at once, as after the double-click interval.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        auto restore = qScopeGuard(
            [interval] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval); });
        scan_with("\x02one\n\x03");
        if (other) {
            btnOtherNetwork->click();
        } else {
            listbox->setCurrentRow(0);
            btnConnect->click();
        }
        QWidget *dialog =
            visible_window(other ? kOtherNetworkTitle.shown() : kPasswordTitle.shown());
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *name_txt = dialog->findChild<QLineEdit *>("network_name_txt");
        auto *password_txt = dialog->findChild<QLineEdit *>("password_txt");
        QTRY_COMPARE(QApplication::focusWidget(), other ? name_txt : password_txt);
        // Counts the keys as the window takes them, and whether it was waiting on the sensor.
        std::atomic<int> taken{0};
        std::atomic<bool> all_during_the_scan{true};
        EventWatch watch([&](QEvent *event) {
            if (event->type() != QEvent::KeyRelease || !event->spontaneous())
                return;
            if (!waiting_on_link())
                all_during_the_scan = false;
            ++taken;
        });
        qApp->installEventFilter(&watch);
        QWindow *window = dialog->windowHandle();
        std::thread t([&] {
            if (sensor->received(2s) != "\x06")
                return;
            using Async = QWindowSystemInterface::AsynchronousDelivery;
            for (QChar c : keys) {
                const int key = c == '\t'  ? int(Qt::Key_Tab)
                                : c == ' ' ? int(Qt::Key_Space)
                                           : int(c.toUpper().unicode());
                const QString text = c == '\t' ? QString() : QString(c);
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<Async>(window, type, key, Qt::NoModifier,
                                                                  text);
            }
            // The list comes once the window has taken every key, or after a while.
            const auto give_up = std::chrono::steady_clock::now() + 5s;
            while (taken < keys.size() && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(1ms);
            sensor->send("\x02two\n\x03");
        });
        btnScan->click();
        t.join();
        qApp->removeEventFilter(&watch);
        QCOMPARE(row_bytes(), QList<QByteArray>{"two"});
        QCOMPARE(taken.load(), keys.size());
        QVERIFY(all_during_the_scan);
        if (other)
            QCOMPARE(name_txt->text(), name);
        QCOMPARE(password_txt->text(), password);
        QCOMPARE(dialog->findChild<QCheckBox *>()->isChecked(), shown);
    }

    // While a scan waits on the sensor, every control that would start another exchange is
    // disabled, and looks it; the password dialog says why its OK is. All come back after it.
    void everyExchangeControlIsDisabledDuringAScan() {
        scan_with("\x02one\n\x03");
        listbox->setCurrentRow(0);
        btnOtherNetwork->click();
        QWidget *dialog = visible_window(kOtherNetworkTitle.shown());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>("network_name_txt")->insert("Home");
        dialog->findChild<QLineEdit *>("password_txt")->setText("secret12");
        auto *ok = dialog->findChild<QPushButton *>();
        auto *line = dialog->findChild<QLabel *>("line_under_the_entry");
        QVERIFY(ok->isEnabled());
        const std::initializer_list<QWidget *> controls{btnScan, btnConnect, btnOtherNetwork, ok};
        QList<bool> enabled_during;
        QString line_during;
        std::atomic<bool> seen{false};
        std::thread t([&] {
            if (sensor->received(2s) != "\x06")
                return;
            // Looked at from inside the scan's wait.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    for (QWidget *control : controls)
                        enabled_during << control->isEnabled();
                    line_during = line->isVisible() ? line->text() : QString();
                    seen = true;
                },
                Qt::QueuedConnection);
            const auto give_up = std::chrono::steady_clock::now() + 5s;
            while (!seen && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(1ms);
            sensor->send("\x02two\n\x03");
        });
        btnScan->click();
        t.join();
        QVERIFY(seen);
        QCOMPARE(enabled_during, (QList<bool>{false, false, false, false}));
        QCOMPARE(line_during, kBusyText.shown());
        // Connect waits for a row of the new list.
        listbox->setCurrentRow(0);
        for (QWidget *control : controls)
            QVERIFY(control->isEnabled());
        QVERIFY(!line->isVisible());
    }

    // The keyboard is back on Scan after a scan, where Space scans again; Scan is disabled during
    // the scan, which would move it on to the next control.
    void theKeyboardIsBackOnScanAfterAScan() {
        root->activateWindow();
        btnScan->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), btnScan);
        scan_with("\x02one\n\x03");
        QCOMPARE(QApplication::focusWidget(), btnScan);
    }

    // Before the scan holds the window, the status line says so, painted, and Scan is disabled;
    // after it, the status line says what came.
    void theStatusLineDuringAndAfterAScan_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("after");
        QTest::newRow("a whole list") << QByteArray("\x02one\n\x03") << kFoundText.shown();
        QTest::newRow("a list cut before its end byte")
            << QByteArray("\x02one\ntw") << kListCutText.shown();
    }
    void theStatusLineDuringAndAfterAScan() {
        QFETCH(QByteArray, block);
        QFETCH(QString, after);
        QVERIFY(QTest::qWaitForWindowExposed(root));
        std::mutex painted_lock;
        QStringList painted;
        struct PaintRecorder : QObject {
            std::function<void()> record;
            bool eventFilter(QObject *, QEvent *event) override {
                if (event->type() == QEvent::Paint)
                    record();
                return false;
            }
        } recorder;
        recorder.record = [&] {
            std::lock_guard lock(painted_lock);
            painted << labelInfo->text();
        };
        labelInfo->installEventFilter(&recorder);
        QStringList painted_before_the_request;
        std::optional<bool> scan_enabled;
        std::thread t([&] {
            if (sensor->received(2s) != "\x06")
                return;
            {
                // The window's thread is blocked in the exchange meanwhile.
                std::lock_guard lock(painted_lock);
                painted_before_the_request = painted;
            }
            scan_enabled = btnScan->isEnabled();
            sensor->send(block.toStdString());
        });
        btnScan->click();
        t.join();
        labelInfo->removeEventFilter(&recorder);
        QVERIFY2(painted_before_the_request.contains(kScanningText.shown()),
                 qPrintable(painted_before_the_request.join(" | ")));
        QCOMPARE(scan_enabled, std::optional(false));
        QCOMPARE(labelInfo->text(), after);
        QVERIFY(btnScan->isEnabled());
        QCOMPARE(row_bytes().value(0), QByteArray("one"));
    }

    void aSecondScanReplacesEveryRowAndTheSelection() {
        scan_with("\x02one\ntwo\nthree\n\x03");
        listbox->setCurrentRow(1);
        QVERIFY(btnConnect->isEnabled());
        scan_with("\x02"
                  "four\n\x03");
        QCOMPARE(row_bytes(), QList<QByteArray>{"four"});
        QVERIFY(listbox->selectedItems().isEmpty());
        QVERIFY(btnConnect->isEnabled());
    }

    void aScanLeavesADisabledConnectDisabled() {
        scan_with("\x02one\n\x03");
        QVERIFY(!btnConnect->isEnabled());
    }

    // A sensor unplugged in the middle of its list: no part of the cut list is shown, and the
    // window waits for a sensor again with an empty list.
    void aSensorGoneInsideItsListShowsNoPartOfIt() {
        scan_with("\x02one\ntwo\n\x03");
        listbox->setCurrentRow(1);
        bool asked = false;
        std::thread t([this, &asked] {
            asked = sensor->received(2s) == "\x06";
            sensor->send("\x02three\n");
            sensor->unplug();
        });
        btnScan->click();
        t.join();
        QVERIFY(asked);
        QCOMPARE(row_bytes(), QList<QByteArray>{});
        QVERIFY(!listbox->isVisible());
        QVERIFY(labelInfo->text().startsWith(kWaitingText.shown()));
    }

    void noListWithinTheBoundLeavesTheListAndTellsTheUser() {
        scan_with("\x02one\n\x03");
        listbox->setCurrentRow(0);
        QElapsedTimer clock;
        clock.start();
        btnScan->click();
        qint64 took = clock.elapsed();
        QVERIFY(took >= 5900);
        QVERIFY(took < 6000 + 1000);
        QCOMPARE(sensor->received(), Bytes("\x06"));
        QCOMPARE(row_bytes(), QList<QByteArray>{"one"});
        QVERIFY(listbox->item(0)->isSelected());
        QMessageBox *box = no_list_message();
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->text(), kNoListText.shown());
        QVERIFY(box->text().contains("Scan"));
        scan_with("\x02two\n\x03");
        QCOMPARE(row_bytes(), QList<QByteArray>{"two"});
    }
};

QTEST_MAIN(NetworkScanTest)
#include "network_scan_test.moc"
