// The frame sent on the password dialog's OK and the "INFO" dialog that awaits its answer. One
// attempt at a time: while an answer may come, Connect, Scan and the OK of every password dialog
// are disabled, so that no other frame or list request reads the link and takes the answer for
// its own. While "Connecting..." shows, the result dialog cannot be dismissed by OK, Return or
// Escape; the window manager may still close it, and it comes back with the answer.
//
// The answer carries nothing that names its frame, so an answer that comes after the time-out
// could be taken for the next attempt's. The window therefore goes on listening on the same link
// after the time-out and holds new attempts: a late answer is shown as the timed-out attempt's,
// in its own dialog, naming its network. The hold ends with that answer, with an unplug (a sensor
// plugged in again has forgotten the frame), or kLateAnswerFactor times the time-out after the
// frame went out.
//
// Each result dialog keeps the record of its attempt, which "Copy details" hands to the clipboard
// for the seller's support: the record holds the password's length, never the password. "Try
// again" opens the password dialog for the attempt's network, with the attempt's period, when
// the sensor refused the settings, did not answer or was disconnected; it is enabled under the
// same rule as Connect, and while the sensor is there.
#include "setup_window/connection_result.h"

#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/dialog_frame.h"
#include "setup_window/link_wait.h"
#include "setup_window/name_display.h"
#include "setup_window/press_guard.h"
#include "setup_window/window_state.h"
#include "support_details/support_details.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <memory>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kPollDelay{1};
// After a read that failed, the next poll waits as long as a read would have: a link that fails
// at once must not be polled in a spin.
constexpr std::chrono::milliseconds kPollDelayAfterError{100};
// How long "Copy details" says "Copied".
constexpr std::chrono::milliseconds kCopiedShown{2000};
// The advice under the result starts below it and ends above OK; the note stands under OK.
constexpr int kAdviceY = 36;
constexpr int kNoteY = 118;
const QString kResultDialogName = QStringLiteral("result_dialog");
const QString kInfoName = QStringLiteral("info");
const QString kAdviceName = QStringLiteral("advice");
const QString kNoteName = QStringLiteral("note");
const QString kTryAgainName = QStringLiteral("try_again");
const QString kCopyDetailsName = QStringLiteral("copy_details");
// Set on the result dialog of an attempt at a network whose name was typed ("Other network..."):
// its Try again gives the name to mend.
const char *const kTypedNameProperty = "typed_name";
// Set on the result dialog of an OK pressed after the sensor had gone: nothing was sent.
const char *const kNothingSentProperty = "nothing_sent";

// The attempt whose answer may still come (`waiting`): its result dialog, its network and the
// time since its frame went out.
QPointer<QDialog> awaiting_dialog;
Bytes awaited_network;
QElapsedTimer since_sent;
// What support may be told about the attempt whose answer may still come, or the last one; the
// result dialogs of an attempt share its record, and see it grow as the answer comes.
std::shared_ptr<AttemptRecord> attempt;
// Where the main window's keyboard was when update_controls() disabled the control that had it:
// the keyboard waits on the window itself meanwhile, not on the next control (the period, which
// the next keys would change), and goes back once the control is enabled again.
QPointer<QWidget> parked_from;
// Whether the last OK's network name was typed in its dialog.
bool typed_network = false;

// The record of what the last OK took on `port`, before anything is sent: the password only
// counted.
std::shared_ptr<AttemptRecord> record_of_ok(const std::string &port) {
    auto record = std::make_shared<AttemptRecord>(
        attempt_on("quenlor-configurator " QUENLOR_VERSION, port, window_options.system.dirs.sys));
    record->ssid = ssid;
    record->password_size = pwd.toUtf8().size();
    record->period = timerCombo->currentText().toUtf8().toStdString();
    return record;
}

// "60 s", or "800 ms" for a time-out that is no whole number of seconds.
std::string duration_text(std::chrono::milliseconds duration) {
    if (duration.count() % 1000 == 0)
        return std::to_string(duration.count() / 1000) + " s";
    return std::to_string(duration.count()) + " ms";
}

void record_answer(Answer answer) {
    attempt->answer = answer;
    attempt->answered = std::chrono::system_clock::now();
    attempt->no_answer.clear();
}

// Escape would close the dialog through reject(); while "Connecting..." shows it does nothing.
class KeepWhileAwaited : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (waiting == Wait::answer && watched == awaiting_dialog.data() &&
            event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// The endings after which the same network may be tried again.
bool offers_try_again(const QString &text) {
    return text == kErrorText.shown() || text == kNoAnswerText.shown() ||
           text == kDisconnectedText.shown() || text == kNotSentText.shown();
}

// "A late answer, to the settings for NAME.", the name cut with an ellipsis where the line would
// leave the dialog.
QString late_note(QLabel *note) {
    const QString empty = kLateAnswerNote.shown().arg(QString());
    const QFontMetrics metrics(note->font());
    const int room = note->width() - metrics.horizontalAdvance(empty);
    return kLateAnswerNote.shown().arg(
        metrics.elidedText(drawn_name(awaited_network), Qt::ElideMiddle, room));
}

// Sets the text of `dialog`, the advice under it and the note under OK, and has screen readers
// say them, as they do not speak a label's own change of text: an alert on the label, and the
// texts as the description of the dialog's OK, which has the keyboard, so that a change of it is
// read out and it is read with OK. `txtvarInfo` is bound to the dialog last set.
void show_result(QDialog *dialog, const QString &text, const QString &advice = {},
                 bool late = false) {
    auto *info = dialog->findChild<QLabel *>(kInfoName);
    txtvarInfo.labels.clear();
    txtvarInfo.bind(info);
    txtvarInfo.set(text);
    auto *advice_label = dialog->findChild<QLabel *>(kAdviceName);
    advice_label->setText(advice);
    advice_label->adjustSize();
    advice_label->setVisible(!advice.isEmpty());
    auto *note = dialog->findChild<QLabel *>(kNoteName);
    note->setText(late ? late_note(note) : QString());
    note->adjustSize();
    note->setVisible(late);
    QStringList read{text};
    for (const QLabel *label : {advice_label, note})
        if (!label->text().isEmpty())
            read << label->text();
    dialog->findChild<QPushButton *>()->setAccessibleDescription(read.join('\n'));
    dialog->findChild<QPushButton *>(kTryAgainName)->setVisible(offers_try_again(text));
    update_try_again_buttons();
    if (!info->isVisible())
        return;
    for (QLabel *label : {info, advice_label, note}) {
        if (label->text().isEmpty())
            continue;
        QAccessibleEvent alert(label, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QLabel *make_info_label(QDialog *popup, const QString &name, int y) {
    auto *label = new QLabel(popup);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedWidth(popup->width() - 2 * kDialogMargin);
    label->move(kDialogMargin, y);
    label->hide();
    return label;
}

// The network of the row selected in the list, as the sensor's bytes.
std::optional<Bytes> selected_network() {
    const auto rows = listbox->selectedItems();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first()->data(kNameBytesRole).toByteArray().toStdString();
}

// The password dialog again, for the network and the period of `record`, with the password entry
// empty; this dialog closes, as the attempt is over.
void try_again(QDialog *popup, const AttemptRecord &record) {
    if (waiting_on_link() || !may_start_exchange())
        return;
    timerCombo->setCurrentText(QString::fromStdString(record.period));
    const Bytes network = record.ssid;
    const bool typed = popup->property(kTypedNameProperty).toBool();
    popup->close();
    // The password entry starts empty and has the keyboard; a typed name stays one to mend.
    if (typed)
        open_password_dialog(std::nullopt, QString(), popup_close, network);
    else
        open_password_dialog(network, QString(), popup_close);
}

// The "INFO" dialog of the attempt `record`: its text, the advice under it and the note under OK
// belong to it alone, so that a dialog of an earlier attempt keeps the text of its own answer.
// "Try again" stands beside OK, shown after the endings that offer it; "Copy details" at the
// right.
QDialog *make_result_dialog(const std::shared_ptr<AttemptRecord> &record, bool quietly = false) {
    QDialog *popup = make_dialog(kResultTitle.shown());
    popup->setObjectName(kResultDialogName);
    popup->setProperty(kTypedNameProperty, typed_network);
    auto *ok = placed(new QPushButton(kOkText.shown(), popup), 10, 90);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, popup, &QWidget::close);
    auto *again = placed(new QPushButton(kTryAgainText.shown(), popup),
                         ok->geometry().right() + 1 + kDialogMargin, 90);
    again->setObjectName(kTryAgainName);
    again->hide();
    QObject::connect(again, &QPushButton::clicked, popup,
                     [popup, record] { try_again(popup, *record); });
    auto *copy = new QPushButton(kCopyDetailsText.shown(), popup);
    copy->setObjectName(kCopyDetailsName);
    // As wide as the longer of its two texts, so that "Copied" does not move it.
    copy->adjustSize();
    const QFontMetrics copy_metrics(copy->font());
    copy->setFixedWidth(copy->width() +
                        std::max(0, copy_metrics.horizontalAdvance(kCopiedText.shown()) -
                                        copy_metrics.horizontalAdvance(kCopyDetailsText.shown())));
    copy->move(popup->width() - kDialogMargin - copy->width(), 90);
    QObject::connect(copy, &QPushButton::clicked, popup, [record, copy] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(attempt_details(*record)));
        // Said on the button for a moment, and to screen readers.
        copy->setText(kCopiedText.shown());
        QAccessibleEvent said(copy, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&said);
        QTimer::singleShot(kCopiedShown, copy, [copy] { copy->setText(kCopyDetailsText.shown()); });
    });
    auto *info = new QLabel(popup);
    info->setObjectName(kInfoName);
    info->setFont(font_label);
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->move(10, 10);
    make_info_label(popup, kAdviceName, kAdviceY);
    auto *note = make_info_label(popup, kNoteName, kNoteY);
    note->setWordWrap(false);
    popup->installEventFilter(new KeepWhileAwaited(popup));
    show_dialog(popup, quietly);
    ignore_presses_while_opening(popup);
    return popup;
}

// The advice follows the sensor: plug it in again while it is away, Try again once it is back.
void update_disconnected_advice();

void tell_disconnected(const std::shared_ptr<AttemptRecord> &record, const QString &advice,
                       bool nothing_sent = false) {
    QDialog *popup = make_result_dialog(record);
    popup->setProperty(kNothingSentProperty, nothing_sent);
    show_result(popup, kDisconnectedText.shown(), advice);
}

// True while the user is in another of the program's dialogs than `popup`, typing a password
// perhaps: a result that comes then must not take the keyboard from it.
bool user_is_elsewhere(const QWidget *popup) {
    const QWidget *active = QApplication::activeWindow();
    return active && active != popup && active != root;
}

// The attempt's dialog, shown again if the window manager closed it meanwhile (before its text is
// set, so that screen readers announce the text there), or a new one if it has gone; OK takes the
// keyboard, as it had before it was disabled, and Return closes the dialog. When the user is in
// another dialog, it comes back behind it and leaves the keyboard there; when it comes back, it
// ignores the presses already on their way, as when it first opened.
QDialog *attempt_dialog_shown() {
    QDialog *popup = awaiting_dialog.data();
    const bool quietly = user_is_elsewhere(popup);
    if (!popup) {
        popup = make_result_dialog(attempt, quietly);
    } else if (!popup->isVisible()) {
        show_dialog(popup, quietly);
        ignore_presses_while_opening(popup);
    }
    auto *ok = popup->findChild<QPushButton *>();
    ok->setEnabled(true);
    ok->setFocus();
    return popup;
}

// The end of the late wait's time: when the hold ends, the attempt's result is not known.
QTime late_wait_end() {
    return QTime::currentTime().addMSecs(kLateAnswerFactor * window_options.answer_timeout.count() -
                                         since_sent.elapsed());
}

// The advice of a result dialog of an attempt on a sensor that was disconnected, once the sensor
// is there again: no longer "plug it in again".
void update_disconnected_advice() {
    for (QDialog *popup :
         root->findChildren<QDialog *>(kResultDialogName, Qt::FindDirectChildrenOnly)) {
        auto *info = popup->findChild<QLabel *>(kInfoName);
        if (popup == awaiting_dialog.data() || info->text() != kDisconnectedText.shown())
            continue;
        // Whether a sensor is there, not whether it takes an exchange this moment: the advice
        // does not change for the length of a scan.
        const bool back = sensor_found && s.is_open();
        const QString advice = back ? kSensorBackAdvice.shown()
                               : popup->property(kNothingSentProperty).toBool()
                                   ? kNothingSentAdvice.shown()
                                   : kDisconnectedAdvice.shown();
        if (popup->findChild<QLabel *>(kAdviceName)->text() != advice)
            show_result(popup, kDisconnectedText.shown(), advice);
    }
}

// No answer may come any more: the attempt's dialog closes as any other, the window takes new
// attempts, and the main window's keyboard goes back where it was when the frame went out.
void end_attempt() {
    const bool was_late = waiting == Wait::late;
    waiting = Wait::none;
    if (QDialog *popup = awaiting_dialog.data()) {
        popup->setAttribute(Qt::WA_DeleteOnClose, true);
        if (!popup->isVisible())
            popup->deleteLater();
    }
    awaiting_dialog = nullptr;
    if (was_late && s.is_open())
        display_text(kFoundText.shown());
    update_controls();
}

void take_answer(const QString &text, const QString &advice = {}) {
    const bool late = waiting == Wait::late;
    show_result(attempt_dialog_shown(), text, advice, late);
    end_attempt();
}

// The time-out, or a link that failed while the answer was awaited: the user hears that no answer
// came, and may close the dialog, which stays at hand for a late answer; nothing else is sent
// meanwhile, and the status line says why and until when.
void start_late_wait() {
    waiting = Wait::late;
    show_result(attempt_dialog_shown(), kNoAnswerText.shown(), kNoAnswerAdvice.shown());
    display_text(
        kLateAnswerStatus.shown().arg(QLocale().toString(late_wait_end(), QLocale::ShortFormat)));
    update_controls();
}

// The frame did not go out whole, and the user is told so. When part of it may have reached the
// sensor, which may then answer, the window holds new attempts and listens for that answer as
// after a time-out; when none of it did, the same settings may be tried again at once.
void tell_not_sent(const std::shared_ptr<AttemptRecord> &record, const TrameNotSent &e) {
    if (!e.part_may_have_gone()) {
        record->no_answer = std::string("the frame could not be sent: ") + e.what();
        show_result(make_result_dialog(record), kNotSentText.shown(),
                    kNothingWentOutAdvice.shown());
        return;
    }
    record->no_answer = std::string("the frame may have gone out in part: ") + e.what() +
                        "; the window listens for a late answer until " +
                        duration_text(kLateAnswerFactor * window_options.answer_timeout) +
                        " after the frame";
    attempt = record;
    waiting = Wait::late;
    awaited_network = ssid;
    since_sent.start();
    QDialog *popup = make_result_dialog(attempt);
    awaiting_dialog = popup;
    // Kept while the window manager has it closed, so that it can come back with the answer.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    show_result(popup, kNotSentText.shown(), kPartSentAdvice.shown());
    display_text(
        kLateAnswerStatus.shown().arg(QLocale().toString(late_wait_end(), QLocale::ShortFormat)));
    update_controls();
    connection_waiting_loop();
}

// The late wait's time is over and no answer came: whether the sensor took the settings is not
// known, and the attempt's dialog, brought back, says so.
void end_late_wait_unanswered() {
    attempt->no_answer =
        "no answer within " + duration_text(kLateAnswerFactor * window_options.answer_timeout);
    show_result(attempt_dialog_shown(), kNoAnswerText.shown(), kUnknownResultAdvice.shown());
    end_attempt();
}

enum class Poll { answered, goes_on, goes_on_after_error, ended };

// One step of the wait and what it means.
Poll poll_once() {
    Answer answer = Answer::none;
    try {
        LinkWait held;
        answer = poll_answer(s);
    } catch (const SerialError &e) {
        if (window_closed)
            return Poll::ended;
        if (e.device_gone()) {
            on_device_gone();
            return Poll::ended;
        }
        // The frame may have gone out whole, and an answer may still come on a link that
        // recovers: the same hold as after a time-out.
        if (waiting == Wait::answer) {
            attempt->no_answer = std::string("the link failed: ") + e.what() +
                                 "; the window listens for a late answer until " +
                                 duration_text(kLateAnswerFactor * window_options.answer_timeout) +
                                 " after the frame";
            start_late_wait();
        } else if (since_sent.hasExpired(kLateAnswerFactor *
                                         window_options.answer_timeout.count())) {
            end_late_wait_unanswered();
            return Poll::ended;
        }
        return Poll::goes_on_after_error;
    }
    switch (answer) {
    case Answer::success:
        record_answer(answer);
        take_answer(kSuccessText.shown());
        return Poll::answered;
    case Answer::failure:
        record_answer(answer);
        take_answer(kErrorText.shown(), kRefusedAdvice.shown());
        return Poll::answered;
    case Answer::none:
        break;
    }
    // Bytes that are no answer do not end the wait; only the time-outs do.
    if (waiting == Wait::answer && since_sent.hasExpired(window_options.answer_timeout.count())) {
        attempt->no_answer = "no answer within " + duration_text(window_options.answer_timeout) +
                             "; the window listens for a late answer until " +
                             duration_text(kLateAnswerFactor * window_options.answer_timeout) +
                             " after the frame";
        start_late_wait();
    } else if (waiting == Wait::late &&
               since_sent.hasExpired(kLateAnswerFactor * window_options.answer_timeout.count())) {
        end_late_wait_unanswered();
    }
    return waiting != Wait::none ? Poll::goes_on : Poll::ended;
}

} // namespace

void update_controls() {
    const bool may = may_start_exchange();
    // The list is the attempt's while its answer may come: drawn and acting disabled.
    const std::pair<QWidget *, bool> controls[] = {{btnScan, may},
                                                   {btnConnect, may && network_picked},
                                                   {btnOtherNetwork, may},
                                                   {listbox, !attempt_held()}};
    QWidget *keyboard = root->focusWidget();
    for (const auto &[control, enabled] : controls)
        if (control && control == keyboard && !enabled) {
            parked_from = control;
            root->setFocus();
        }
    for (const auto &[control, enabled] : controls)
        if (control)
            control->setEnabled(enabled);
    // While an answer may come, the line under the status says why the controls are grey.
    const bool held = sensor_found && attempt_held();
    labelHold->setVisible(held);
    labelPort->setVisible(sensor_found && !held && !labelPort->text().isEmpty());
    if (parked_from && parked_from->isEnabled() && parked_from->isVisible() &&
        root->focusWidget() == root) {
        parked_from->setFocus();
        parked_from = nullptr;
    }
    update_password_dialogs();
    update_try_again_buttons();
    update_disconnected_advice();
}

void open_password_popup() {
    if (waiting_on_link() || !may_start_exchange())
        return;
    // With no row selected (a later Scan cleared it) there is no network to configure.
    if (auto network_name = selected_network())
        open_password_dialog(network_name, kPasswordPlaceholder, popup_close);
}

void open_other_network_popup() {
    if (waiting_on_link() || !may_start_exchange())
        return;
    open_password_dialog(std::nullopt, kPasswordPlaceholder, popup_close);
}

void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name) {
    // The network and the list it came from are another sensor's than the one there now, if any:
    // nothing goes out, and the user is told so at once, also while the window looks for a sensor.
    const bool gone = opened_on_a_gone_link(popup);
    if (!gone && waiting_on_link())
        return;
    // A field the frame cannot carry: the dialog stays, and its line says why.
    if (!gone &&
        trame_refusal(network_name, utf8(password_txt->text()), utf8(timerCombo->currentText()))) {
        update_password_dialogs();
        return;
    }
    pwd = password_txt->text();
    ssid = network_name;
    typed_network = dialog_has_typed_name(popup);
    if (gone) {
        popup->close();
        tell_disconnected_nothing_sent(port_opened_on(popup));
        return;
    }
    // Another attempt's answer may still come: this OK is disabled then, and sends nothing.
    if (!may_start_exchange() && s.is_open())
        return;
    popup->close();
    wifi_connect();
}

void tell_disconnected_nothing_sent(const std::string &port) {
    auto record = record_of_ok(port);
    record->no_answer = "the sensor was disconnected before the frame went out";
    tell_disconnected(record, kNothingSentAdvice.shown(), true);
    // The sensor may be back already, found while the dialog stood open.
    update_disconnected_advice();
}

void wifi_connect() {
    // A sensor unplugged while the dialog was open: nothing is sent, and the user is told why.
    if (!s.is_open()) {
        tell_disconnected_nothing_sent(s.name());
        return;
    }
    auto record = record_of_ok(s.name());
    const std::optional<Bytes> trame =
        build_trame(ssid, utf8(pwd), utf8(timerCombo->currentText()));
    // The password dialog said why, and kept its OK disabled.
    if (!trame)
        return;
    try {
        record->sent = std::chrono::system_clock::now();
        send_trame(s, *trame);
    } catch (const TrameNotSent &e) {
        if (e.device_gone()) {
            // The write may have put part of the frame on the wire.
            record->no_answer = "the sensor was disconnected while the frame went out";
            tell_disconnected(record, kDisconnectedAdvice.shown());
            on_device_gone();
        } else {
            tell_not_sent(record, e);
        }
        return;
    }
    attempt = record;
    waiting = Wait::answer;
    awaited_network = ssid;
    since_sent.start();
    update_controls();
    open_ConnectionResult_popup();
}

void open_ConnectionResult_popup() {
    QDialog *popup = make_result_dialog(attempt);
    show_result(popup, kConnectingText.shown(), kConnectingAdvice.shown());
    if (waiting != Wait::answer)
        return;
    awaiting_dialog = popup;
    // Kept while the window manager has it closed, so that it can come back with the answer.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    popup->findChild<QPushButton *>()->setEnabled(false);
    connection_waiting_loop();
}

void connection_waiting_loop() {
    if (waiting == Wait::none || window_closed)
        return;
    const Poll poll = poll_once();
    // Tied to the main window, not the dialog: closing the dialog does not stop the wait.
    if (poll == Poll::goes_on)
        after(kPollDelay, connection_waiting_loop);
    else if (poll == Poll::goes_on_after_error)
        after(kPollDelayAfterError, connection_waiting_loop);
}

void forget_attempt() {
    waiting = Wait::none;
    awaiting_dialog = nullptr;
    parked_from = nullptr;
    typed_network = false;
    attempt = std::make_shared<AttemptRecord>();
}

void update_try_again_buttons() {
    for (QDialog *popup :
         root->findChildren<QDialog *>(kResultDialogName, Qt::FindDirectChildrenOnly))
        popup->findChild<QPushButton *>(kTryAgainName)->setEnabled(may_start_exchange());
}

void end_wait_for_answer_on_unplug() {
    switch (waiting) {
    case Wait::none:
        return;
    case Wait::answer:
        attempt->no_answer = "the sensor was disconnected";
        take_answer(kDisconnectedText.shown(), kDisconnectedAdvice.shown());
        return;
    case Wait::late:
        attempt->no_answer = "no answer within " + duration_text(window_options.answer_timeout) +
                             "; then the sensor was disconnected";
        // The user saw the time-out and may have unplugged the sensor on its advice: the dialog
        // says the answer will not come, without coming back if it was closed.
        if (QDialog *popup = awaiting_dialog.data(); popup && popup->isVisible())
            show_result(popup, kDisconnectedText.shown(), kDisconnectedAdvice.shown());
        end_attempt();
        return;
    }
}
