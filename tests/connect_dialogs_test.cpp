// The Connect flow offscreen: the password dialog, the frame it sends to a pseudo-terminal
// sensor, and the "INFO" dialog that waits for the sensor's answer.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const Bytes kUntouchedFrame = "\x01Home\x04"
                              "enter wifi password\x04"
                              "1 min\x03";

QList<QWidget *> open_windows(const QString &title) {
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            found << w;
    return found;
}

QWidget *password_dialog() {
    auto found = open_windows(kPasswordTitle.shown());
    return found.size() == 1 ? found.first() : nullptr;
}

QPushButton *ok_button(QWidget *dialog) { return dialog->findChild<QPushButton *>(); }

QLabel *info_label(QWidget *dialog) { return dialog->findChild<QLabel *>(); }

QLineEdit *entry_of(QWidget *dialog) { return dialog->findChild<QLineEdit *>(); }

QWidget *other_network_dialog() {
    auto found = open_windows(kOtherNetworkTitle.shown());
    return found.size() == 1 ? found.first() : nullptr;
}

// The entries of the dialog of "Other network...": the network's name above the password.
QLineEdit *name_entry_of(QWidget *dialog) {
    return dialog->findChild<QLineEdit *>("network_name_txt");
}
QLineEdit *password_entry_of(QWidget *dialog) {
    return dialog->findChild<QLineEdit *>("password_txt");
}

QPushButton *try_again_of(QWidget *result) { return result->findChild<QPushButton *>("try_again"); }
QPushButton *copy_details_of(QWidget *result) {
    return result->findChild<QPushButton *>("copy_details");
}

// The status line while a late answer may still come, with the time it stops waiting for it.
bool is_late_status(const QString &status) {
    const QStringList parts = kLateAnswerStatus.shown().split("%1");
    return parts.size() == 2 && status.startsWith(parts[0]) && status.endsWith(parts[1]) &&
           status.size() > parts[0].size() + parts[1].size() &&
           status.at(parts[0].size()).isDigit();
}

// `bytes` as a frame's text draws them: "48 6F 6D 65".
QString spaced_hex(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// What a tooltip shows, without its markup.
QString shown_tooltip(const QString &tooltip) {
    QTextDocument document;
    document.setHtml(tooltip);
    return document.toPlainText();
}

} // namespace

class ConnectDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;
    const int system_interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    void select(int row) {
        listbox->setCurrentRow(row);
        QVERIFY(btnConnect->isEnabled());
    }

    // OK in the only password dialog, with `password` typed over the selected initial text.
    void confirm(const QString &password = QString()) {
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        if (!password.isNull()) {
            // Typing goes over the initial text, which the dialog opened selected.
            dialog->findChild<QLineEdit *>()->insert(password);
        }
        ok_button(dialog)->click();
    }

  private slots:
    void init() {
        // The dialogs take presses at once, as after the double-click interval; the tests of
        // that interval set their own.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(*sensor, *dir));
        listbox->addItem("Home");
        listbox->item(0)->setData(kNameBytesRole, QByteArray("Home"));
        listbox->addItem("Caf\\xE9");
        listbox->item(1)->setData(kNameBytesRole, QByteArray("Caf\xE9"));
        QVERIFY(QTest::qWaitForWindowExposed(root));
    }
    void cleanup() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(system_interval);
        reset_window_state();
        sensor.reset();
    }

    void thePasswordDialog() {
        select(1);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(380, 150));
        QCOMPARE(dialog->pos(), root->mapToGlobal(QPoint(0, 0)) + QPoint(300, 100));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->parentWidget(), root);

        QLabel *name = dialog->findChild<QLabel *>();
        QCOMPARE(name->text(), QString("Caf\\xE9"));
        QCOMPARE(name->pos(), QPoint(10, 10));
        QCOMPARE(name->font(), font_label);

        auto *entry = entry_of(dialog);
        QCOMPARE(entry->pos(), QPoint(10, 40));
        QCOMPARE(entry->text(), QString("enter wifi password"));
        QCOMPARE(entry->selectedText(), QString("enter wifi password"));
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        QTRY_COMPARE(QApplication::focusWidget(), entry);
        auto *reveal = dialog->findChild<QCheckBox *>();
        QCOMPARE(reveal->text(), QString("Show password"));
        QVERIFY(reveal->y() > entry->y());

        QPushButton *ok = ok_button(dialog);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(ok->pos(), QPoint(10, 90));
    }

    // Dialog windows of the main window: they stay above it and screen readers call them dialogs.
    void bothDialogsAreDialogWindowsOfTheMainWindow() {
        auto verify_dialog_window = [](QWidget *dialog) {
            QVERIFY(qobject_cast<QDialog *>(dialog));
            QCOMPARE(dialog->windowType(), Qt::Dialog);
            QVERIFY(!dialog->isModal());
            QVERIFY(dialog->windowHandle());
            QCOMPARE(dialog->windowHandle()->transientParent(), root->windowHandle());
            QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
        };
        select(0);
        btnConnect->click();
        verify_dialog_window(password_dialog());
        confirm();
        verify_dialog_window(open_windows(kResultTitle.shown()).value(0));
    }

    void thePasswordEntryIsNamedForScreenReaders() {
        select(1);
        btnConnect->click();
        QLineEdit *entry = entry_of(password_dialog());
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(entry);
        QCOMPARE(access->text(QAccessible::Name), QString("Wi-Fi password"));
        QCOMPARE(access->text(QAccessible::Description), QString("Caf\\xE9"));
        QCOMPARE(password_dialog()->findChild<QLabel *>()->buddy(), entry);
    }

    // The name is never read as markup, and a name too long for the dialog ends in an ellipsis
    // there, with the whole of it in the tooltip and for screen readers.
    void theNetworkNameIsShownAsPlainTextAndWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("markup") << QByteArray("<b>Home</b><!-- x -->")
                                << QString("<b>Home</b><!-- x -->");
        QTest::newRow("too long for the dialog")
            << QByteArray(32, '\xE9') << QString("\\xE9").repeated(32);
    }
    void theNetworkNameIsShownAsPlainTextAndWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, drawn);
        listbox->item(0)->setData(kNameBytesRole, bytes);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QLabel *name = dialog->findChild<QLabel *>();
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QVERIFY(name->x() + name->width() <= dialog->width());
        const QString shown = name->text();
        QVERIFY(shown == drawn ||
                (shown.endsWith(QChar(0x2026)) && drawn.startsWith(shown.chopped(1))));
        QCOMPARE(shown == drawn, QString(QTest::currentDataTag()) == "markup");
        QCOMPARE(shown_tooltip(name->toolTip()), drawn);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(name);
        QCOMPARE(access->text(QAccessible::Name), drawn);
        QCOMPARE(access->text(QAccessible::Description), QString("Wi-Fi network"));
    }

    // The initial text is a hint: however the user starts, the password is what they typed.
    void theFirstEditReplacesTheWholeHint_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("typing") << "type" << QByteArray("secret");
        QTest::newRow("click into the hint, then typing") << "click, type" << QByteArray("secret");
        QTest::newRow("Home key, then typing") << "Home, type" << QByteArray("secret");
        QTest::newRow("paste") << "paste" << QByteArray("pasted pw");
        QTest::newRow("click into the hint, then paste")
            << "click, paste" << QByteArray("pasted pw");
        QTest::newRow("Backspace, then typing") << "Backspace, type" << QByteArray("secret");
        QTest::newRow("Backspace alone") << "Backspace" << QByteArray("");
    }
    void theFirstEditReplacesTheWholeHint() {
        QFETCH(QString, gesture);
        QFETCH(QByteArray, password);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QLineEdit *entry = entry_of(dialog);
        QGuiApplication::clipboard()->setText("pasted pw");
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        for (const QString &step : gesture.split(", ")) {
            if (step == "type") {
                QTest::keyClicks(entry, "secret");
            } else if (step == "click") {
                QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() / 3, 8));
                QCOMPARE(entry->selectedText(), QString("enter wifi password"));
            } else if (step == "paste") {
                QTest::keySequence(entry, QKeySequence::Paste);
            } else {
                QTest::keyClick(entry, step == "Home" ? Qt::Key_Home : Qt::Key_Backspace);
            }
        }
        QCOMPARE(entry->text(), QString::fromUtf8(password));
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        ok_button(dialog)->click();
        QCOMPARE(sensor->received(),
                 "\x01Home\x04" + password.toStdString() + "\x04" + "1 min\x03");
    }

    // The hint is never masked; what the user typed is, unless "Show password" is ticked.
    void onlyWhatTheUserTypedIsMasked() {
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QLineEdit *entry = entry_of(dialog);
        auto *reveal = dialog->findChild<QCheckBox *>();
        reveal->click();
        reveal->click();
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(entry, "ab");
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        reveal->click();
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(entry, "c");
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        reveal->click();
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        QCOMPARE(entry->text(), QString("abc"));
    }

    void keysInThePasswordDialog_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("sends");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void keysInThePasswordDialog() {
        QFETCH(int, key);
        QFETCH(bool, sends);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTest::keyClicks(entry_of(dialog), "pw");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(password_dialog() == nullptr);
        if (sends) {
            QCOMPARE(sensor->received(), Bytes("\x01Home\x04pw\x04"
                                               "1 min\x03"));
            QCOMPARE(open_windows(kResultTitle.shown()).size(), 1);
        } else {
            QVERIFY(sensor->received(150ms).empty());
            QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
        }
    }

    // While "Connecting..." shows, neither OK nor Return nor Escape dismisses the result dialog,
    // which would hide the answer to come; once the answer is there, each closes it.
    void theResultDialogStaysUntilTheAnswer_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("Return") << QString("Return");
        QTest::newRow("Escape") << QString("Escape");
        QTest::newRow("OK clicked") << QString("OK");
    }
    void theResultDialogStaysUntilTheAnswer() {
        QFETCH(QString, press);
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(info);
        QTRY_COMPARE(QApplication::activeWindow(), info);
        auto do_press = [&] {
            if (press == "OK")
                QTest::mouseClick(ok_button(info), Qt::LeftButton);
            else
                QTest::keyClick(info, press == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        };
        do_press();
        QCOMPARE(open_windows(kResultTitle.shown()).size(), 1);
        QVERIFY(!ok_button(info)->isEnabled());
        sensor->send("\x15");
        QTRY_COMPARE(info_label(info)->text(), kErrorText.shown());
        QVERIFY(ok_button(info)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), ok_button(info));
        if (press == "OK")
            QTest::mouseClick(ok_button(info), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(),
                            press == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(open_windows(kResultTitle.shown()).isEmpty());
    }

    // What a screen reader reads with the result dialog's OK, which has the keyboard once the
    // answer is there, is the text the dialog shows, as it changes, with the advice under ERROR.
    void theResultIsReadWithTheFocusedOK_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("read");
        QTest::newRow("joined") << QByteArray("\x06") << kSuccessText.shown();
        QTest::newRow("refused") << QByteArray("\x15")
                                 << kErrorText.shown() + "\n" + kRefusedAdvice.shown();
    }
    void theResultIsReadWithTheFocusedOK() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, read);
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QPushButton *ok = ok_button(info);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(ok);
        QCOMPARE(access->text(QAccessible::Description),
                 kConnectingText.shown() + "\n" + kConnectingAdvice.shown());
        sensor->send(answer.toStdString());
        QTRY_COMPARE(access->text(QAccessible::Description), read);
        QTRY_COMPARE(QApplication::focusWidget(), ok);
    }

    // "ERROR" keeps its text and its label; what to check goes in a label of its own, under it
    // and above OK. While "Connecting..." shows, the same label says how long the wait may last.
    void theAdviceUnderError() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        auto *advice = info->findChild<QLabel *>("advice");
        QVERIFY(advice);
        QVERIFY(advice->isVisible());
        QCOMPARE(advice->text(), QString("The sensor's answer can take up to a minute."));
        sensor->send("\x15");
        QTRY_COMPARE(info_label(info)->text(), QString("ERROR"));
        QVERIFY(advice->isVisible());
        QCOMPARE(advice->text(), QString("Check the password (capital letters count) and that the "
                                         "network is a 2.4 GHz one within the sensor's reach."));
        QVERIFY(advice->y() > info_label(info)->geometry().bottom());
        QVERIFY(advice->geometry().bottom() < ok_button(info)->y());
    }

    void theUntouchedEntrySendsItsInitialText() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QVERIFY(password_dialog() == nullptr);
        QCOMPARE(pwd, QString("enter wifi password"));
        QCOMPARE(ssid, Bytes("Home"));
    }

    void theFrameCarriesTheRowBytesThePasswordAndThePeriod() {
        select(1);
        timerCombo->setCurrentText("15 min");
        btnConnect->click();
        confirm("pässwörd");
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04p\xC3\xA4ssw\xC3\xB6rd\x04"
                                           "15 min\x03"));
    }

    void theResultDialogWaitsThenShowsTheAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("ACK") << QByteArray("\x06") << kSuccessText.shown();
        QTest::newRow("NAK") << QByteArray("\x15") << QString("ERROR");
        QTest::newRow("other bytes first")
            << QByteArray("\x09\x00\x41\x03\x02\x15", 6) << QString("ERROR");
    }
    void theResultDialogWaitsThenShowsTheAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        auto infos = open_windows("INFO");
        QCOMPARE(infos.size(), 1);
        QWidget *info = infos.first();
        QCOMPARE(info->size(), QSize(380, 150));
        QCOMPARE(info->pos(), root->mapToGlobal(QPoint(0, 0)) + QPoint(300, 100));
        QCOMPARE(ok_button(info)->pos(), QPoint(10, 90));
        QLabel *label = info_label(info);
        QCOMPARE(label->pos(), QPoint(10, 10));
        QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(label->text(), QString("Connecting..."));

        sensor->send(answer.chopped(1).toStdString());
        QTest::qWait(300);
        QCOMPARE(label->text(), QString("Connecting..."));
        sensor->send(answer.right(1).toStdString());
        QTRY_COMPARE(label->text(), text);
        QCOMPARE(txtvarInfo.text, text);
        ok_button(info)->click();
        QVERIFY(open_windows("INFO").isEmpty());
    }

    void anAnswerAlreadyWaitingIsShownBeforeTheFirstDraw() {
        select(0);
        btnConnect->click();
        std::thread t([this] {
            if (sensor->received(2s) == kUntouchedFrame)
                sensor->send("\x06");
        });
        confirm();
        t.join();
        QWidget *info = open_windows("INFO").value(0);
        QVERIFY(info);
        QCOMPARE(info_label(info)->text(), kSuccessText.shown());
    }

    void closingThePasswordDialogSendsNothing() {
        select(0);
        btnConnect->click();
        password_dialog()->close();
        QTest::qWait(50);
        QVERIFY(password_dialog() == nullptr);
        QVERIFY(sensor->received(150ms).empty());
        QVERIFY(open_windows("INFO").isEmpty());
    }

    void connectWithoutASelectedRowOpensNothing() {
        select(0);
        listbox->clearSelection();
        btnConnect->click();
        QVERIFY(password_dialog() == nullptr);
        QVERIFY(sensor->received(100ms).empty());
    }

    // Two attempts one after the other: while the first one's answer is awaited, Connect and Return
    // on a row send nothing; each result dialog keeps the answer to its own frame.
    void eachAttemptShowsItsOwnAnswer() {
        select(1);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04"
                                           "enter wifi password\x04"
                                           "1 min\x03"));
        QWidget *first_result = open_windows(kResultTitle.shown()).value(0);
        listbox->setCurrentRow(0);
        QVERIFY(!btnConnect->isEnabled());
        QTest::keyClick(listbox, Qt::Key_Return);
        QVERIFY(open_windows(kPasswordTitle.shown()).isEmpty());
        QVERIFY(sensor->received(150ms).empty());

        sensor->send("\x15");
        QTRY_COMPARE(info_label(first_result)->text(), kErrorText.shown());
        QVERIFY(btnConnect->isEnabled());
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        QCOMPARE(info_label(first_result)->text(), kErrorText.shown());
        QCOMPARE(open_windows(kResultTitle.shown()).size(), 2);
    }

    // Closed by the window manager while the answer is awaited, the result dialog comes back
    // with the answer.
    void aResultDialogClosedMeanwhileComesBackWithTheAnswer() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(info->close());
        QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
        sensor->send("\x06");
        QTRY_COMPARE(open_windows(kResultTitle.shown()).size(), 1);
        QCOMPARE(open_windows(kResultTitle.shown()).first(), info);
        QCOMPARE(info_label(info)->text(), kSuccessText.shown());
    }

    // While the answer is awaited, Connect, Scan and Return on a row send nothing; the answer,
    // which a list request would have read as noise, still lands, and they work again after it.
    void nothingElseGoesOutWhileTheAnswerIsAwaited() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QVERIFY(!btnConnect->isEnabled());
        QVERIFY(!btnScan->isEnabled());
        QVERIFY(!btnOtherNetwork->isEnabled());
        btnScan->click();
        btnConnect->click();
        btnOtherNetwork->click();
        listbox->setFocus();
        QTest::keyClick(listbox, Qt::Key_Return);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(open_windows(kPasswordTitle.shown()).size(), 0);
        QCOMPARE(open_windows(kOtherNetworkTitle.shown()).size(), 0);
        // The list is the attempt's meanwhile, and looks it.
        QVERIFY(!listbox->isEnabled());
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        QVERIFY(listbox->isEnabled());
        QVERIFY(btnConnect->isEnabled());
        QVERIFY(btnScan->isEnabled());
        QVERIFY(btnOtherNetwork->isEnabled());
        std::thread t([this] {
            if (sensor->received(2s) == "\x06")
                sensor->send("\x02net\n\x03");
        });
        btnScan->click();
        t.join();
        QCOMPARE(listbox->count(), 1);
    }

    // Without an answer the wait ends at the time-out (60 s in the program, short here), and
    // bytes that are no answer do not end it sooner. The dialog says what to do, and may be
    // closed; the answer may still come, so nothing else is sent until then, and the status line
    // says why.
    void noAnswerEndsAtTheTimeOut() {
        window_options.answer_timeout = 800ms;
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QCOMPARE(info->findChild<QLabel *>("advice")->text(), kConnectingAdvice.shown());
        QElapsedTimer clock;
        clock.start();
        sensor->send("\x42\x00\xFF");
        QTRY_COMPARE_WITH_TIMEOUT(txtvarInfo.text, QString("The sensor did not answer."), 10000);
        QVERIFY(clock.elapsed() >= 700);
        QCOMPARE(info->findChild<QLabel *>("advice")->text(), kNoAnswerAdvice.shown());
        QVERIFY(ok_button(info)->isEnabled());
        QVERIFY(waiting == Wait::late);
        QVERIFY(!btnConnect->isEnabled());
        QVERIFY(!btnScan->isEnabled());
        QVERIFY2(is_late_status(labelInfo->text()), qPrintable(labelInfo->text()));
    }

    // The answer carries no attempt of its own: one that comes after the time-out is shown as the
    // timed-out attempt's, naming its network, and never as the answer to a later attempt. Here
    // the user tries another network meanwhile, with a wrong password, and the sensor answers the
    // first attempt late, then refuses the second if it got it: "Success!" is never shown for the
    // second. Once the late answer has come, the next attempt goes out.
    void aLateAnswerIsTheTimedOutAttempts() {
        window_options.answer_timeout = 300ms;
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *first = open_windows(kResultTitle.shown()).value(0);
        QTRY_COMPARE_WITH_TIMEOUT(info_label(first)->text(), kNoAnswerText.shown(), 10000);
        QVERIFY(first->close());

        listbox->setCurrentRow(1);
        btnConnect->click();
        if (password_dialog())
            confirm("wrong");
        const Bytes second_frame = sensor->received(150ms);
        sensor->send("\x06");
        if (!second_frame.empty())
            sensor->send("\x15");

        QTRY_VERIFY(!attempt_held());
        QList<QWidget *> successes;
        for (QWidget *dialog : open_windows(kResultTitle.shown()))
            if (info_label(dialog)->text() == kSuccessText.shown())
                successes << dialog;
        QCOMPARE(successes.size(), 1);
        auto *note = successes.first()->findChild<QLabel *>("note");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), kLateAnswerNote.shown().arg("Home"));
        QVERIFY(note->geometry().bottom() < successes.first()->height());
        QCOMPARE(successes.first(), first);
        QVERIFY(second_frame.empty());

        QCOMPARE(labelInfo->text(), kFoundText.shown());
        QVERIFY(btnScan->isEnabled());
        btnConnect->click();
        confirm("wrong");
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04wrong\x04"
                                           "1 min\x03"));
        sensor->send("\x15");
        QTRY_COMPARE(txtvarInfo.text, kErrorText.shown());
    }

    // Without a late answer the window stops listening and takes new attempts again once five
    // times the time-out have passed since the frame.
    void theHoldAfterATimeOutEndsAtItsBound() {
        window_options.answer_timeout = 200ms;
        select(0);
        btnConnect->click();
        // Started before OK sends the frame: the hold's bound counts from the frame, and the
        // result dialog, which a loaded machine is slow to show, opens after it.
        QElapsedTimer clock;
        clock.start();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
        QVERIFY(!btnConnect->isEnabled());
        // The status line says until when, and the dialog that a late answer still shows there.
        QVERIFY2(is_late_status(labelInfo->text()), qPrintable(labelInfo->text()));
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        auto *advice = result->findChild<QLabel *>("advice");
        QCOMPARE(advice->text(), kNoAnswerAdvice.shown());
        // Closed meanwhile, it comes back at the bound to say that nothing is known.
        QVERIFY(result->close());
        QTRY_VERIFY_WITH_TIMEOUT(btnConnect->isEnabled(), 20000);
        QVERIFY(clock.elapsed() >= kLateAnswerFactor * 200);
        QVERIFY(waiting != Wait::late);
        QVERIFY(btnScan->isEnabled());
        QCOMPARE(labelInfo->text(), kFoundText.shown());
        QCOMPARE(txtvarInfo.text, kNoAnswerText.shown());
        QVERIFY(result->isVisible());
        QCOMPARE(advice->text(), kUnknownResultAdvice.shown());
    }

    // A link that fails otherwise than by an unplug while the answer is awaited may still bring
    // the answer: the window holds new attempts as after a time-out.
    void aLinkErrorWhileTheAnswerIsAwaitedStartsTheHold() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        // The link's descriptor now reads a directory: every read fails, and no unplug is seen.
        const int directory = ::open(dir->path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(directory >= 0);
        QVERIFY(::dup2(directory, static_cast<int>(s.native_handle())) >= 0);
        ::close(directory);
        QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 5000);
        QCOMPARE(txtvarInfo.text, kNoAnswerText.shown());
        QVERIFY(!btnConnect->isEnabled() && !btnScan->isEnabled());
    }

    // One password dialog at a time: Connect on another row closes the one that has sent
    // nothing, and Connect on the same row brings it forward with what was typed in it.
    void onePasswordDialogAtATime() {
        select(0);
        btnConnect->click();
        QWidget *home = password_dialog();
        QVERIFY(home);
        entry_of(home)->insert("typed");
        btnOtherNetwork->click();
        QTRY_COMPARE(open_windows(kPasswordTitle.shown()).size(), 0);
        QCOMPARE(open_windows(kOtherNetworkTitle.shown()).size(), 1);
        listbox->setCurrentRow(1);
        btnConnect->click();
        QCOMPARE(open_windows(kOtherNetworkTitle.shown()).size(), 0);
        QWidget *cafe = password_dialog();
        QVERIFY(cafe);
        entry_of(cafe)->insert("typed");
        btnConnect->click();
        QCOMPARE(password_dialog(), cafe);
        QCOMPARE(entry_of(cafe)->text(), QString("typed"));
        ok_button(cafe)->click();
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04typed\x04"
                                           "1 min\x03"));
        QVERIFY(open_windows(kPasswordTitle.shown()).isEmpty());
    }

    // After an attempt the keyboard is back where it was in the main window, never in the period
    // box, where the next keys would change the period.
    void theKeyboardGoesBackWhereItWasAfterAnAttempt_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("Connect") << "Connect";
        QTest::newRow("the list") << "the list";
    }
    void theKeyboardGoesBackWhereItWasAfterAnAttempt() {
        QFETCH(QString, from);
        QWidget *start = from == "Connect" ? static_cast<QWidget *>(btnConnect) : listbox;
        root->activateWindow();
        select(0);
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        ok_button(result)->click();
        root->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), start);
    }

    // A result that comes back while the user is in another of the program's dialogs leaves the
    // keyboard there, where a key meant for that dialog would otherwise close the result unseen.
    void aResultComingBackLeavesTheKeyboardWhereItIs() {
        window_options.answer_timeout = 300ms;
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(result->close());
        auto *other = new QDialog(root);
        auto *entry = new QLineEdit(other);
        other->show();
        other->activateWindow();
        entry->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), other);
        sensor->send("\x06");
        QTRY_COMPARE(info_label(result)->text(), kSuccessText.shown());
        QVERIFY(result->isVisible());
        QCOMPARE(QApplication::activeWindow(), other);
        QCOMPARE(QApplication::focusWidget(), entry);
    }

    // Try again after a network typed in "Other network..." gives its name to mend.
    void tryAgainKeepsATypedNameToMend() {
        btnOtherNetwork->click();
        QWidget *dialog = other_network_dialog();
        QVERIFY(dialog);
        name_entry_of(dialog)->insert("Hiden");
        password_entry_of(dialog)->insert("secret");
        ok_button(dialog)->click();
        QCOMPARE(sensor->received(), Bytes("\x01Hiden\x04secret\x04"
                                           "1 min\x03"));
        sensor->send("\x15");
        QTRY_COMPARE(txtvarInfo.text, kErrorText.shown());
        try_again_of(open_windows(kResultTitle.shown()).value(0))->click();
        dialog = other_network_dialog();
        QVERIFY(dialog);
        QCOMPARE(name_entry_of(dialog)->text(), QString("Hiden"));
        QVERIFY(!name_entry_of(dialog)->isReadOnly());
        QTRY_COMPARE(QApplication::focusWidget(), password_entry_of(dialog));
        name_entry_of(dialog)->setText("Hidden");
        password_entry_of(dialog)->insert("secret");
        ok_button(dialog)->click();
        QCOMPARE(sensor->received(), Bytes("\x01Hidden\x04secret\x04"
                                           "1 min\x03"));
    }

    // "Copy details" says that it copied, for a moment.
    void copyDetailsSaysItCopied() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        sensor->send("\x15");
        QTRY_COMPARE(txtvarInfo.text, kErrorText.shown());
        QPushButton *copy = copy_details_of(open_windows(kResultTitle.shown()).value(0));
        const int width = copy->width();
        copy->click();
        QCOMPARE(copy->text(), kCopiedText.shown());
        QCOMPARE(copy->width(), width);
        QVERIFY(QGuiApplication::clipboard()->text().contains("Home"));
        QTRY_COMPARE_WITH_TIMEOUT(copy->text(), kCopyDetailsText.shown(), 10000);
    }

    // A password that no Wi-Fi network takes is warned about under the entry, but may still be
    // sent; the untouched initial text is the sensor's own and is not warned about.
    void aPasswordNoNetworkTakesIsWarnedAbout_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("warned");
        QTest::newRow("empty: an open network") << QString("") << false;
        QTest::newRow("7 characters") << QString("1234567") << true;
        QTest::newRow("8 characters") << QString("12345678") << false;
        QTest::newRow("63 characters") << QString(63, 'a') << false;
        QTest::newRow("64 hexadecimal digits") << QString(64, 'F') << false;
        QTest::newRow("64, not hexadecimal") << QString(64, 'g') << true;
        QTest::newRow("65 characters") << QString(65, 'a') << true;
        QTest::newRow("untouched initial text") << QString() << false;
    }
    void aPasswordNoNetworkTakesIsWarnedAbout() {
        QFETCH(QString, password);
        QFETCH(bool, warned);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QLineEdit *entry = entry_of(dialog);
        if (!password.isNull()) {
            entry->selectAll();
            QTest::keyClick(entry, Qt::Key_Backspace);
            QTest::keyClicks(entry, password);
        }
        auto *line = dialog->findChild<QLabel *>("line_under_the_entry");
        if (password.isNull()) {
            // Untouched, the initial text is no warning's matter, but it is what OK sends: the
            // line says so, until the user types.
            QVERIFY(line->isVisible());
            QCOMPARE(line->text(),
                     QString("Left as it is, \"enter wifi password\" is sent as the password."));
            QTest::keyClicks(entry, "12345678");
            QVERIFY(!line->isVisible());
        } else {
            QCOMPARE(line->isVisible(), warned);
            if (warned)
                QCOMPARE(line->text(), QString("Wi-Fi passwords have 8 to 63 bytes: the sensor "
                                               "will probably not join."));
        }
        QVERIFY(ok_button(dialog)->isEnabled());
        QVERIFY(line->geometry().bottom() < dialog->height());
    }

    // OK pressed for a sensor unplugged a moment before, when the window has not noticed yet:
    // the frame cannot go out, and the result dialog says why.
    void aWriteToAnUnpluggedSensorSaysItWasDisconnected() {
        select(0);
        btnConnect->click();
        sensor->unplug();
        confirm();
        QVERIFY(password_dialog() == nullptr);
        QCOMPARE(open_windows("INFO").size(), 1);
        QCOMPARE(txtvarInfo.text, QString("The sensor was disconnected."));
        QCOMPARE(open_windows("INFO").first()->findChild<QLabel *>("advice")->text(),
                 kDisconnectedAdvice.shown());
        QVERIFY(labelInfo->text().startsWith(kWaitingText.shown()));
    }

    void aPollErrorSaysTheSensorWasDisconnected() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        sensor->unplug();
        QTRY_COMPARE(txtvarInfo.text, QString("The sensor was disconnected."));
        QCOMPARE(open_windows("INFO").size(), 1);
    }

    // The frame has no escaping: a password or period holding EOT or ETX would end its field
    // early. While one does, neither OK nor Return sends anything, and a line under the entry
    // says why; no other text of the dialog changes. Once the byte is gone, OK sends again.
    // A listed network whose name the frame cannot carry (a byte that ends a field, which would
    // move the password into the period; no name at all) stays in the list as the sensor sent
    // it; its dialog says why with OK disabled, and neither OK nor Return sends anything.
    void aListedNameNoFrameCarriesIsRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("EOT") << QByteArray("Net\x04Work")
                             << kNameRefusedText.shown().arg("0x04 (EOT)");
        QTest::newRow("ETX") << QByteArray("Ho\x03me")
                             << kNameRefusedText.shown().arg("0x03 (ETX)");
        QTest::newRow("no name") << QByteArray() << kEmptyNameRefusedText.shown();
    }
    void aListedNameNoFrameCarriesIsRefused() {
        QFETCH(QByteArray, name);
        QFETCH(QString, why);
        listbox->addItem(QString());
        listbox->item(2)->setData(kNameBytesRole, name);
        select(2);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QLineEdit *entry = entry_of(dialog);
        entry->setText("pass1234");
        auto *line = dialog->findChild<QLabel *>("line_under_the_entry");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), why);
        QVERIFY(!ok_button(dialog)->isEnabled());
        ok_button(dialog)->click();
        QTest::keyClick(entry, Qt::Key_Return);
        popup_close(entry, dialog, name.toStdString());
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(password_dialog(), dialog);
        QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
        QCOMPARE(listbox->item(2)->data(kNameBytesRole).toByteArray(), name);
    }

    void frameBreakingBytesAreNotSent_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("why");
        QTest::newRow("EOT in the password")
            << QString("pass") + QChar(4) + "word" << QString("1 min")
            << "The password holds the control byte 0x04 (EOT)";
        QTest::newRow("ETX in the password") << QString("pass") + QChar(3) << QString("1 min")
                                             << "The password holds the control byte 0x03 (ETX)";
        QTest::newRow("EOT in the period")
            << QString("password") << QString("1") + QChar(4) + "5 min"
            << "The data update period holds the control byte 0x04 (EOT)";
        QTest::newRow("ETX in the period")
            << QString("password") << QString("15 min") + QChar(3)
            << "The data update period holds the control byte 0x03 (ETX)";
    }
    void frameBreakingBytesAreNotSent() {
        QFETCH(QString, password);
        QFETCH(QString, period);
        QFETCH(QString, why);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        auto texts = [dialog] {
            QStringList all{dialog->windowTitle()};
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisible())
                    all << label->text();
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                all << button->text();
            return all;
        };
        // Without the line about the untouched initial text, which a new password takes away.
        QStringList before = texts();
        before.removeAll(kUntouchedPasswordLine.shown().arg("\"enter wifi password\""));
        QLineEdit *entry = entry_of(dialog);
        entry->setText(password);
        timerCombo->setCurrentText(period);
        QCOMPARE(entry->text(), password);
        QCOMPARE(timerCombo->currentText(), period);

        QTest::mouseClick(ok_button(dialog), Qt::LeftButton);
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(password_dialog(), dialog);
        QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
        QLabel *line = nullptr;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible() && label->text().startsWith(why))
                line = label;
        QVERIFY2(line, qPrintable(texts().join(" | ")));
        QVERIFY(line->y() > entry->y() + entry->height());
        QVERIFY(line->geometry().bottom() < dialog->height());
        QStringList after = texts();
        QVERIFY(after.removeOne(line->text()));
        QCOMPARE(after, before);

        entry->setText("password");
        timerCombo->setCurrentText("15 min");
        QVERIFY(!line->isVisible());
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(sensor->received(), Bytes("\x01Home\x04password\x04"
                                           "15 min\x03"));
    }

    // The dialog opens with OK where Connect was: the second click of a double click on Connect
    // must not press it, and so send the initial text as the password. A click after the
    // system's double-click interval is the user's own.
    void theDialogsButtonsIgnorePressesAsItOpens_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("waited");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a press inside the interval") << 5000 << 0 << false;
        QTest::newRow("a press after it") << 200 << 400 << true;
    }
    void theDialogsButtonsIgnorePressesAsItOpens() {
        QFETCH(int, interval);
        QFETCH(int, waited);
        QFETCH(bool, taken);
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
        select(0);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QTest::qWait(waited);
        auto *reveal = dialog->findChild<QCheckBox *>();
        QTest::mouseClick(reveal, Qt::LeftButton);
        QCOMPARE(reveal->isChecked(), taken);
        // OK closes the dialog, which then goes.
        QTest::mouseClick(ok_button(dialog), Qt::LeftButton);
        if (taken) {
            QCOMPARE(sensor->received(), kUntouchedFrame);
            QVERIFY(password_dialog() == nullptr);
        } else {
            QVERIFY(sensor->received(150ms).empty());
            QCOMPARE(password_dialog(), dialog);
        }
    }

    // The result dialog opens where the password dialog was: the second click of a double click
    // on OK, or a second Return, must not close it before the answer is seen.
    void theResultDialogIgnoresPressesAsItOpens_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("waited");
        QTest::addColumn<bool>("taken");
        for (const QString press : {"mouse", "Return", "Enter", "Space"})
            QTest::addRow("%s inside the interval", qPrintable(press))
                << press << 5000 << 0 << false;
        QTest::newRow("mouse after it") << QString("mouse") << 200 << 400 << true;
        QTest::newRow("Return after it") << QString("Return") << 200 << 400 << true;
    }
    void theResultDialogIgnoresPressesAsItOpens() {
        QFETCH(QString, press);
        QFETCH(int, interval);
        QFETCH(int, waited);
        QFETCH(bool, taken);
        select(0);
        btnConnect->click();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QList<QWidget *> results = open_windows(kResultTitle.shown());
        QCOMPARE(results.size(), 1);
        QWidget *result = results.first();
        QTRY_COMPARE(QApplication::activeWindow(), result);
        // Answered at once, so that OK may close the dialog.
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        QTest::qWait(waited);
        QPushButton *ok = ok_button(result);
        if (press == "mouse")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (press == "Space")
            QTest::keyClick(ok, Qt::Key_Space);
        else
            QTest::keyClick(ok, press == "Return" ? Qt::Key_Return : Qt::Key_Enter);
        QCOMPARE(open_windows(kResultTitle.shown()).isEmpty(), taken);
    }

    // A held Return repeats: on Connect or on a row, only its first press counts, so that the
    // repeats neither open more dialogs nor press the password dialog's OK with the initial text.
    void aHeldReturnPressesOnce_data() {
        QTest::addColumn<bool>("onTheList");
        QTest::newRow("on Connect") << false;
        QTest::newRow("on a row") << true;
    }
    void aHeldReturnPressesOnce() {
        QFETCH(bool, onTheList);
        select(0);
        QWidget *pressed = onTheList ? static_cast<QWidget *>(listbox) : btnConnect;
        pressed->setFocus();
        QTest::keyPress(pressed, Qt::Key_Return);
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), entry_of(dialog));
        for (int repeat = 0; repeat < 5; ++repeat) {
            for (QWidget *target : {QApplication::focusWidget(), pressed}) {
                QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
                QApplication::sendEvent(target, &held);
            }
        }
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(open_windows(kPasswordTitle.shown()).size(), 1);
        QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
        // A new press is the user's own.
        QTest::keyClick(entry_of(dialog), Qt::Key_Return);
        QCOMPARE(sensor->received(), kUntouchedFrame);
    }

    // A network that is not in the list: its name goes out as the UTF-8 of what was typed,
    // unchanged. A name holding EOT or ETX would end its field early and is refused as a password
    // holding one; a name longer than Wi-Fi's 32 bytes is warned about and still sent.
    void theOtherNetworksFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("line");
        const QString warning = "Wi-Fi network names have at most 32 bytes: the sensor will "
                                "probably not find this one.";
        QTest::newRow("ASCII") << QString("Hidden")
                               << QByteArray("\x01Hidden\x04password\x04"
                                             "1 min\x03")
                               << QString();
        QTest::newRow("spaces kept") << QString(" Attic ")
                                     << QByteArray("\x01 Attic \x04password\x04"
                                                   "1 min\x03")
                                     << QString();
        QTest::newRow("UTF-8") << QString("Café ☕")
                               << QByteArray("\x01"
                                             "Caf\xC3\xA9 \xE2\x98\x95\x04"
                                             "password\x04"
                                             "1 min\x03")
                               << QString();
        QTest::newRow("EOT refused")
            << QString("Hid") + QChar(4) + "den" << QByteArray()
            << "The network name holds the control byte 0x04 (EOT), which the sensor would take "
               "for the end of the name.";
        QTest::newRow("ETX refused")
            << QString("Hidden") + QChar(3) << QByteArray()
            << "The network name holds the control byte 0x03 (ETX), which the sensor would take "
               "for the end of the name.";
        QTest::newRow("32 bytes") << QString(32, 'N')
                                  << "\x01" + QByteArray(32, 'N') +
                                         "\x04password\x04"
                                         "1 min\x03"
                                  << QString();
        QTest::newRow("33 bytes") << QString(33, 'N')
                                  << "\x01" + QByteArray(33, 'N') +
                                         "\x04password\x04"
                                         "1 min\x03"
                                  << warning;
        QTest::newRow("33 bytes in 17 characters") << QString(16, QChar(0xE9)) + "e"
                                                   << "\x01" + QByteArray("\xC3\xA9").repeated(16) +
                                                          "e\x04password\x04"
                                                          "1 min\x03"
                                                   << warning;
    }
    void theOtherNetworksFrame() {
        QFETCH(QString, name);
        QFETCH(QByteArray, frame);
        QFETCH(QString, line);
        QVERIFY(btnOtherNetwork->isVisible() && btnOtherNetwork->isEnabled());
        btnOtherNetwork->click();
        QWidget *dialog = other_network_dialog();
        QVERIFY(dialog);
        QVERIFY(password_dialog() == nullptr);
        QLineEdit *name_entry = name_entry_of(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), name_entry);
        // Typed where the test's keys can type it (ASCII); the rest comes as a paste brings it.
        if (std::ranges::all_of(name, [](QChar c) { return c.isPrint() && c.unicode() < 0x80; }))
            QTest::keyClicks(name_entry, name);
        else
            name_entry->insert(name);
        QCOMPARE(name_entry->text(), name);
        QTest::keyClick(name_entry, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), password_entry_of(dialog));
        QTest::keyClicks(password_entry_of(dialog), "password");
        auto *under = dialog->findChild<QLabel *>("line_under_the_entry");
        QCOMPARE(under->isVisible() ? under->text() : QString(), line);
        QCOMPARE(ok_button(dialog)->isEnabled(), !frame.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (frame.isEmpty()) {
            QVERIFY(sensor->received(150ms).empty());
            QCOMPARE(other_network_dialog(), dialog);
            return;
        }
        QCOMPARE(QByteArray::fromStdString(sensor->received()).toHex(' '), frame.toHex(' '));
        QVERIFY(other_network_dialog() == nullptr);
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
    }

    // Without a name there is nothing to send: OK and Return do nothing until one is typed, and
    // the entry's hint, never sent, says what it is for.
    void anEmptyNetworkNameCannotBeSent() {
        btnOtherNetwork->click();
        QWidget *dialog = other_network_dialog();
        QVERIFY(dialog);
        QLineEdit *name_entry = name_entry_of(dialog);
        QCOMPARE(name_entry->text(), QString());
        QCOMPARE(name_entry->placeholderText(), QString("Network name"));
        QVERIFY(!ok_button(dialog)->isEnabled());
        QTest::keyClick(name_entry, Qt::Key_Return);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(other_network_dialog(), dialog);
        QTest::keyClicks(name_entry, "x");
        QVERIFY(ok_button(dialog)->isEnabled());
        QTest::keyClick(name_entry, Qt::Key_Backspace);
        QVERIFY(!ok_button(dialog)->isEnabled());
        // No refusal under the entry: only the line about the untouched password.
        QCOMPARE(dialog->findChild<QLabel *>("line_under_the_entry")->text(),
                 kUntouchedPasswordLine.shown().arg("\"enter wifi password\""));
    }

    // The keyboard goes from the name to the password, "Show password" and OK; Escape closes the
    // dialog without sending. Screen readers name both entries, the password's with the network
    // typed above it. The dialog stands where the other one does.
    void theOtherNetworkDialogForKeyboardAndScreenReaders() {
        btnOtherNetwork->click();
        QWidget *dialog = other_network_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(380, 150));
        QCOMPARE(dialog->pos(), root->mapToGlobal(QPoint(0, 0)) + QPoint(300, 100));
        QLineEdit *name_entry = name_entry_of(dialog);
        QLineEdit *password_entry = password_entry_of(dialog);
        QVERIFY(name_entry->geometry().bottom() < password_entry->y());
        QCOMPARE(password_entry->text(), QString("enter wifi password"));
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTRY_COMPARE(QApplication::focusWidget(), name_entry);
        QTest::keyClicks(name_entry, "Attic");
        const QList<QWidget *> order = {password_entry, dialog->findChild<QCheckBox *>(),
                                        ok_button(dialog), name_entry};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QAccessibleInterface *name_access = QAccessible::queryAccessibleInterface(name_entry);
        QCOMPARE(name_access->text(QAccessible::Name), QString("Wi-Fi network name"));
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(password_entry);
        QCOMPARE(access->text(QAccessible::Name), QString("Wi-Fi password"));
        QCOMPARE(access->text(QAccessible::Description), QString("Attic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(other_network_dialog() == nullptr);
        QVERIFY(sensor->received(150ms).empty());
        QVERIFY(open_windows(kResultTitle.shown()).isEmpty());
    }

    // After a refusal, no answer or an unplug (once the sensor is back), "Try again" opens the
    // password dialog for the same network, with the password entry empty and with the keyboard,
    // and puts the attempt's period back in the selector; the new password goes out with them.
    // While the answer may still come after a time-out, Try again is disabled, as Connect is.
    void tryAgainSendsTheSameNetworkWithTheNewPassword_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << QString("NAK") << kErrorText.shown();
        QTest::newRow("no answer") << QString("time-out") << kNoAnswerText.shown();
        QTest::newRow("unplugged") << QString("unplug") << kDisconnectedText.shown();
    }
    void tryAgainSendsTheSameNetworkWithTheNewPassword() {
        QFETCH(QString, ending);
        QFETCH(QString, text);
        if (ending == "time-out")
            window_options.answer_timeout = 200ms;
        select(1);
        timerCombo->setCurrentText("15 min");
        btnConnect->click();
        confirm("wrong");
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04wrong\x04"
                                           "15 min\x03"));
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(result);
        QPushButton *again = try_again_of(result);
        QVERIFY(!again->isVisible());
        if (ending == "NAK") {
            sensor->send("\x15");
        } else if (ending == "time-out") {
            QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
            QVERIFY(again->isVisible());
            QVERIFY(!again->isEnabled());
            // A click that reaches it all the same (a screen reader's) meets its handler's guard.
            again->setEnabled(true);
            again->click();
            QVERIFY(open_windows(kPasswordTitle.shown()).isEmpty());
            QVERIFY(open_windows(kResultTitle.shown()).contains(result));
            QTRY_VERIFY_WITH_TIMEOUT(waiting != Wait::late, 20000);
        } else {
            sensor->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(labelInfo->text().startsWith(kWaitingText.shown()), 5000);
            QVERIFY(again->isVisible());
            QVERIFY(!again->isEnabled());
            QVERIFY(plug_in_again(sensor, *dir));
        }
        QTRY_COMPARE(info_label(result)->text(), text);
        QVERIFY(again->isVisible());
        QTRY_VERIFY(again->isEnabled());
        timerCombo->setCurrentText("1 min");
        QTest::mouseClick(again, Qt::LeftButton);
        QTRY_VERIFY(open_windows(kResultTitle.shown()).isEmpty());
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>()->text(), QString("Caf\\xE9"));
        QCOMPARE(entry_of(dialog)->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), entry_of(dialog));
        QCOMPARE(timerCombo->currentText(), QString("15 min"));
        QTest::keyClicks(entry_of(dialog), "right one");
        QCOMPARE(entry_of(dialog)->echoMode(), QLineEdit::Password);
        QTest::keyClick(entry_of(dialog), Qt::Key_Return);
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04right one\x04"
                                           "15 min\x03"));
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
    }

    // Every result dialog offers its details; Try again only after an ending that may be tried
    // again, not while "Connecting..." shows nor after a success.
    void whichResultDialogsOfferWhat() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(copy_details_of(result)->isVisible());
        QVERIFY(copy_details_of(result)->isEnabled());
        QVERIFY(!try_again_of(result)->isVisible());
        sensor->send("\x06");
        QTRY_COMPARE(info_label(result)->text(), kSuccessText.shown());
        QVERIFY(copy_details_of(result)->isVisible());
        QVERIFY(!try_again_of(result)->isVisible());
        // OK, Try again and Copy details, in that order, on one row inside the dialog.
        QCOMPARE(try_again_of(result)->y(), ok_button(result)->y());
        QCOMPARE(copy_details_of(result)->y(), ok_button(result)->y());
        QVERIFY(try_again_of(result)->geometry().right() < copy_details_of(result)->x());
        QVERIFY(copy_details_of(result)->geometry().right() < result->width());
    }

    // What "Copy details" puts on the clipboard is the attempt's record for support, and no form
    // of the password: the text, once the network's name is taken out of it (in a password that
    // is part of the name, the name would be found), holds neither the password, nor its bytes in
    // hexadecimal, nor its Base64.
    void copiedDetailsHoldNoFormOfThePassword_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("ASCII") << QString("correct horse");
        QTest::newRow("UTF-8") << QString("pässwörd €uro");
        QTest::newRow("part of the network's name") << QString("Office");
        QTest::newRow("the whole name") << QString("Home Office 2G");
        QTest::newRow("digits like a time") << QString("20261216");
        QTest::newRow("64 hexadecimal digits") << QString("0123456789abcdef").repeated(4);
    }
    void copiedDetailsHoldNoFormOfThePassword() {
        QFETCH(QString, password);
        const QByteArray network("Home Office 2G");
        listbox->item(0)->setData(kNameBytesRole, network);
        select(0);
        btnConnect->click();
        confirm(password);
        const QByteArray utf8 = password.toUtf8();
        QCOMPARE(sensor->received(), "\x01" + network.toStdString() + "\x04" + utf8.toStdString() +
                                         "\x04" + "1 min\x03");
        sensor->send("\x15");
        QWidget *result = open_windows(kResultTitle.shown()).value(0);
        QTRY_COMPARE(info_label(result)->text(), kErrorText.shown());
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copy_details_of(result), Qt::LeftButton);
        const QString details = QGuiApplication::clipboard()->text();

        QVERIFY2(details.startsWith("Program: quenlor-configurator "), qPrintable(details));
        QVERIFY(details.contains("\nNetwork: \"Home Office 2G\"\n"));
        QVERIFY(details.contains("\nPeriod: \"1 min\"\n"));
        const QString frame = "Frame: 01 " + spaced_hex(network) +
                              " 04 <password: " + QString::number(utf8.size()) +
                              " bytes> 04 31 20 6D 69 6E 03\n";
        QVERIFY2(details.contains(frame), qPrintable(details));
        QVERIFY(details.contains("\nAnswer: 15 (NAK) at "));
        QVERIFY(details.contains("\nPort: " + QString::fromStdString(sensor->link_path())));

        QString without_name = details;
        without_name.remove(QString::fromUtf8(network));
        without_name.remove(spaced_hex(network));
        QVERIFY(!without_name.contains("Home"));
        for (const QString &form :
             {password, QString::fromLatin1(utf8.toHex()), QString::fromLatin1(utf8.toHex(' ')),
              spaced_hex(utf8), QString::fromLatin1(utf8.toBase64()),
              QString::fromLatin1(utf8.toBase64(QByteArray::OmitTrailingEquals))})
            QVERIFY2(!without_name.contains(form, Qt::CaseInsensitive), qPrintable(form));
    }

    // Escape or the window manager's close on "Connecting...", made just before the answer comes
    // and delivered while the window waits on the link, never takes the answer away: the dialog
    // shows it, and stays until the user closes it.
    void aCloseAsTheAnswerComesLeavesTheAnswerShown_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("the window manager's close") << false;
    }
    void aCloseAsTheAnswerComesLeavesTheAnswerShown() {
        QFETCH(bool, escape);
        select(0);
        btnConnect->click();
        confirm();
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(info);
        QTRY_COMPARE(QApplication::activeWindow(), info);
        QWindow *window = info->windowHandle();
        std::thread t([&] {
            if (sensor->received(2s) != kUntouchedFrame)
                return;
            using Async = QWindowSystemInterface::AsynchronousDelivery;
            if (escape) {
                QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyPress,
                                                              Qt::Key_Escape, Qt::NoModifier);
                QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyRelease,
                                                              Qt::Key_Escape, Qt::NoModifier);
            } else {
                QWindowSystemInterface::handleCloseEvent<Async>(window);
            }
            sensor->send("\x06");
        });
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        t.join();
        // Whatever is still on its way reaches the window.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        QCOMPARE(open_windows(kResultTitle.shown()), QList<QWidget *>{info});
        QCOMPARE(info_label(info)->text(), kSuccessText.shown());
    }

    // A frame the link cannot put out (a device that does not read: its line stays full) is
    // said in the attempt's dialog. Part of it may have reached the sensor, which may answer it:
    // the window holds new attempts and listens, as after a time-out, and says so.
    void aFrameThatCannotGoOutIsSaid() {
        select(0);
        btnConnect->click();
        const int busy = sensor->fill_line('x');
        // Longer than the room a full line may still have left.
        confirm(QString(300, 'p'));
        ::close(busy);
        QWidget *info = open_windows(kResultTitle.shown()).value(0);
        QVERIFY(info);
        QCOMPARE(info_label(info)->text(), kNotSentText.shown());
        QCOMPARE(info->findChild<QLabel *>("advice")->text(), kPartSentAdvice.shown());
        QVERIFY(labelInfo->text().startsWith(kLateAnswerStatus.shown().section("%1", 0, 0)));
        for (QWidget *control :
             std::initializer_list<QWidget *>{btnScan, btnConnect, btnOtherNetwork, listbox})
            QVERIFY(!control->isEnabled());
        // An answer that comes is shown as this attempt's.
        sensor->send("\x15");
        QTRY_COMPARE(info_label(info)->text(), kErrorText.shown());
        QVERIFY(btnScan->isEnabled());
    }

    // A listed network whose name is empty is not the network typed in "Other network...":
    // Connect on its row opens its own dialog, and the typed name's closes, sending nothing.
    void anEmptyNamedRowIsNotTheOtherNetwork() {
        listbox->addItem(QString());
        listbox->item(2)->setData(kNameBytesRole, QByteArray(""));
        btnOtherNetwork->click();
        QWidget *other = other_network_dialog();
        QVERIFY(other);
        name_entry_of(other)->insert("Typed");
        select(2);
        btnConnect->click();
        QVERIFY(other_network_dialog() == nullptr);
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QLineEdit *>("network_name_txt"));
        QVERIFY(sensor->received(100ms).empty());
    }

    void closingTheMainWindowEndsTheProgramWithDialogsOpen() {
        select(0);
        btnConnect->click();
        QVERIFY(password_dialog());
        QTimer::singleShot(50, root, [] { root->close(); });
        QTimer::singleShot(3000, qApp, [] { qApp->exit(1); });
        QCOMPARE(qApp->exec(), 0);
    }
};

QTEST_MAIN(ConnectDialogsTest)
#include "connect_dialogs_test.moc"
