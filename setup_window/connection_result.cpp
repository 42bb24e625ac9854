// The frame sent on the password dialog's OK and the "INFO" dialog that awaits its answer. One
// attempt at a time: while an answer is awaited, Connect, Scan and the OK of every password dialog
// are disabled, so that no other frame or list request reads the link and takes the answer for
// its own. While "Connecting..." shows, the result dialog cannot be dismissed by OK, Return or
// Escape; the window manager may still close it, and it comes back with the answer.
#include "setup_window/connect_dialogs.h"

#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "setup_window/dialog_frame.h"
#include "setup_window/main_window.h"
#include "setup_window/press_guard.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

std::chrono::milliseconds answer_timeout{60000};

namespace {

constexpr std::chrono::milliseconds kPollDelay{1};
// The advice under "ERROR" starts below it and ends above OK.
constexpr int kAdviceY = 36;
const QString kAdviceName = QStringLiteral("advice");

// The attempt whose answer is awaited: its result dialog and the time since its frame went out.
bool answer_awaited = false;
QPointer<QDialog> awaiting_dialog;
QElapsedTimer since_sent;

Bytes utf8(const QString &text) { return text.toUtf8().toStdString(); }

// Escape would close the dialog through reject(); while the answer is awaited it does nothing.
class KeepWhileAwaited : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (answer_awaited && watched == awaiting_dialog.data() &&
            event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// The controls that would send: enabled again once no answer is awaited.
void update_controls() {
    if (btnScan)
        btnScan->setEnabled(!answer_awaited);
    btnConnect->setEnabled(!answer_awaited && !listbox->selectedItems().isEmpty());
    update_password_dialogs();
}

// Sets the text of the current result dialog and has screen readers say it, as they do not speak
// a label's own change of text: an alert on the label, and the text as the description of the
// dialog's OK, which has the keyboard, so that a change of it is read out and it is read with OK.
void show_result(const QString &text, const QString &advice = {}) {
    txtvarInfo.set(text);
    for (const QPointer<QLabel> &label : txtvarInfo.labels) {
        if (label.isNull())
            continue;
        QWidget *dialog = label->window();
        auto *advice_label = dialog->findChild<QLabel *>(kAdviceName);
        advice_label->setText(advice);
        advice_label->setVisible(!advice.isEmpty());
        if (auto *ok = dialog->findChild<QPushButton *>())
            ok->setAccessibleDescription(advice.isEmpty() ? text : text + '\n' + advice);
        if (!label->isVisible())
            continue;
        QAccessibleEvent alert(label.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        if (!advice.isEmpty()) {
            QAccessibleEvent advice_alert(advice_label, QAccessible::Alert);
            QAccessible::updateAccessibility(&advice_alert);
        }
    }
}

// The "INFO" dialog, its text bound to `txtvarInfo` alone: a dialog of an earlier attempt keeps
// the text of its own answer.
QDialog *make_result_dialog() {
    QDialog *popup = make_dialog(kResultTitle.shown());
    auto *ok = placed(new QPushButton(kOkText.shown(), popup), 10, 90);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, popup, &QWidget::close);
    auto *info = new QLabel(popup);
    info->setFont(font_label);
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->move(10, 10);
    auto *advice = new QLabel(popup);
    advice->setObjectName(kAdviceName);
    advice->setTextFormat(Qt::PlainText);
    advice->setWordWrap(true);
    advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    advice->setFixedWidth(popup->width() - 2 * kDialogMargin);
    advice->move(kDialogMargin, kAdviceY);
    advice->hide();
    txtvarInfo.labels.clear();
    txtvarInfo.bind(info);
    popup->installEventFilter(new KeepWhileAwaited(popup));
    show_and_activate(popup);
    ignore_presses_while_opening(popup);
    return popup;
}

void tell_disconnected() {
    make_result_dialog();
    show_result(kDisconnectedText.shown());
}

} // namespace

void wifi_connect() {
    // A sensor unplugged while the dialog was open: nothing is sent, and the user is told why.
    if (!s.is_open()) {
        tell_disconnected();
        return;
    }
    Bytes trame = build_trame(ssid, utf8(pwd), utf8(timerCombo->currentText()));
    try {
        s.write(trame);
    } catch (const SerialError &e) {
        if (e.device_gone()) {
            tell_disconnected();
            deviceDisconnected();
        }
        return;
    }
    answer_awaited = true;
    since_sent.start();
    update_controls();
    open_ConnectionResult_popup();
}

void open_ConnectionResult_popup() {
    QDialog *popup = make_result_dialog();
    show_result(kConnectingText.shown());
    if (!answer_awaited)
        return;
    awaiting_dialog = popup;
    // Kept while the window manager has it closed, so that it can come back with the answer.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    popup->findChild<QPushButton *>()->setEnabled(false);
    connection_waiting_loop();
}

void connection_waiting_loop() {
    if (!answer_awaited)
        return;
    std::optional<std::uint8_t> byte;
    try {
        byte = s.read_byte();
    } catch (const SerialError &e) {
        if (e.device_gone())
            deviceDisconnected();
        else
            end_wait_for_answer(kNoAnswerText.shown());
        return;
    }
    switch (classify_answer(byte)) {
    case Answer::success:
        end_wait_for_answer(kSuccessText.shown());
        return;
    case Answer::failure:
        end_wait_for_answer(kErrorText.shown());
        return;
    case Answer::none:
        // Bytes that are no answer do not end the wait; only the time-out does.
        if (since_sent.hasExpired(answer_timeout.count())) {
            end_wait_for_answer(kNoAnswerText.shown());
            return;
        }
        // Tied to the main window, not the dialog: closing the dialog does not stop the wait.
        QTimer::singleShot(kPollDelay, root, connection_waiting_loop);
        return;
    }
}

bool answer_is_awaited() { return answer_awaited; }

void forget_attempt() {
    answer_awaited = false;
    awaiting_dialog = nullptr;
}

void end_wait_for_answer(const QString &text) {
    if (!answer_awaited)
        return;
    answer_awaited = false;
    if (QDialog *popup = awaiting_dialog.data()) {
        // Closed by the window manager meanwhile: it comes back, so that no answer goes unseen,
        // before the answer is set, so that screen readers announce it there.
        if (!popup->isVisible())
            show_and_activate(popup);
        // OK takes the keyboard, as it had before it was disabled: Return closes the dialog.
        auto *ok = popup->findChild<QPushButton *>();
        ok->setEnabled(true);
        ok->setFocus();
        popup->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    show_result(text, text == kErrorText.shown() ? kRefusedAdvice.shown() : QString());
    awaiting_dialog = nullptr;
    update_controls();
}
