#include "setup_window/connect_dialogs.h"

#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "setup_window/main_window.h"
#include "setup_window/name_display.h"
#include "setup_window/press_guard.h"
#include "setup_window/text_colours.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>

Bytes ssid;
QString pwd;

namespace {

constexpr std::chrono::milliseconds kPollDelay{1};
constexpr int kEntryWidthChars = 32;
constexpr int kDialogMargin = 10;
// Below OK, the last free row of the 150-pixel dialog.
constexpr int kRefusalY = 118;
constexpr QSize kDialogSize{380, 150};
constexpr QPoint kDialogOffset{300, 100};

// Where a dialog, frame and all, would stand out of the screen's free area (beside the main window
// on a small screen at 200 %), it is moved back just inside, so that its OK stays within reach.
QPoint on_screen(QPoint at, QSize size) {
    const QRect room = root->screen()->availableGeometry();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
    return at;
}

// A dialog window of the main window, so that it stays above it, not modal, placed from the main
// window's content area. Escape closes it as the window manager would.
QDialog *make_dialog(const QString &title) {
    auto *dialog = new QDialog(root);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->setWindowTitle(title);
    dialog->resize(kDialogSize);
    dialog->move(root->mapToGlobal(QPoint(0, 0)) + kDialogOffset);
    return dialog;
}

// Shown on the screen, and with the keyboard, also where the window manager would leave it on the
// main window: the user has just asked for it.
void show_and_activate(QDialog *dialog) {
    dialog->show();
    dialog->move(on_screen(dialog->pos(), dialog->frameGeometry().size()));
    dialog->activateWindow();
}

template <typename W> W *placed(W *widget, int x, int y) {
    widget->adjustSize();
    widget->move(x, y);
    return widget;
}

std::optional<Bytes> selected_network() {
    const auto rows = listbox->selectedItems();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first()->data(kNameBytesRole).toByteArray().toStdString();
}

Bytes utf8(const QString &text) { return text.toUtf8().toStdString(); }

// The network's name as the dialog's first line: cut with an ellipsis where the dialog ends, and
// whole in its tooltip and for screen readers. Never read as markup.
QLabel *make_name_label(const Bytes &network_name, QWidget *popup) {
    const QString text = drawn_name(network_name);
    auto *name = new QLabel(popup);
    name->setTextFormat(Qt::PlainText);
    name->setFont(font_label);
    const int room = popup->width() - 2 * kDialogMargin;
    name->setText(QFontMetrics(font_label).elidedText(text, Qt::ElideRight, room));
    name->setToolTip(exact_tooltip(text));
    name->setAccessibleName(text);
    // Else screen readers take the tooltip, markup and all, for the description.
    name->setAccessibleDescription(kNetworkAccessibleDescription.shown());
    return placed(name, kDialogMargin, kDialogMargin);
}

// The entry's initial text is a hint, not a password: shown in clear and kept selected as a whole
// while untouched, so that the first key, paste or drop replaces all of it wherever the user
// clicked. What the user types is masked unless "Show password" is ticked; an undo back to the
// untouched text makes it the hint again.
void keep_hint_whole(QLineEdit *entry, QCheckBox *reveal) {
    auto untouched = [entry] { return !entry->isModified(); };
    auto update_echo = [entry, reveal, untouched] {
        const bool clear = untouched() || reveal->isChecked();
        entry->setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password);
    };
    auto keep_selected = [entry, untouched] {
        if (untouched() && entry->selectedText() != entry->text())
            entry->selectAll();
    };
    QObject::connect(entry, &QLineEdit::cursorPositionChanged, entry, keep_selected);
    QObject::connect(entry, &QLineEdit::selectionChanged, entry, keep_selected);
    QObject::connect(entry, &QLineEdit::textEdited, entry, update_echo);
    QObject::connect(reveal, &QCheckBox::toggled, entry, update_echo);
    update_echo();
    entry->selectAll();
}

// Why the frame cannot carry the password or the period as they stand, or nothing.
QString refusal(const QLineEdit *password_txt) {
    if (auto byte = frame_breaking_byte(utf8(password_txt->text())))
        return kPasswordRefusedText.shown().arg(
            QString::fromStdString(frame_breaking_byte_name(*byte)));
    if (auto byte = frame_breaking_byte(utf8(timerCombo->currentText())))
        return kPeriodRefusedText.shown().arg(
            QString::fromStdString(frame_breaking_byte_name(*byte)));
    return {};
}

// The frame has no escaping: a password or period holding EOT or ETX would end its field early
// and the sensor would read another period than the one chosen. While either holds one, OK (and
// Return with it) does nothing and a line under the entry says why. The period is the main
// window's, which stays usable while the dialog is open.
void refuse_frame_breaking_bytes(QLineEdit *password_txt, QPushButton *ok, QWidget *popup) {
    auto *why = new QLabel(popup);
    why->setTextFormat(Qt::PlainText);
    why->setWordWrap(true);
    why->setFixedWidth(popup->width() - 2 * kDialogMargin);
    why->move(kDialogMargin, kRefusalY);
    why->hide();
    auto update = [password_txt, ok, why] {
        const QString text = refusal(password_txt);
        ok->setEnabled(text.isEmpty());
        why->setText(text);
        why->adjustSize();
        why->setVisible(!text.isEmpty());
    };
    QObject::connect(password_txt, &QLineEdit::textChanged, popup, update);
    QObject::connect(timerCombo, &QComboBox::currentTextChanged, popup, update);
    update();
}

// Sets the text of every result dialog and has screen readers say it, as they do not speak a
// label's own change of text: an alert on the label, and the text as the description of the
// dialog's OK, which has the keyboard, so that a change of it is read out and it is read with OK.
void show_result(const QString &text) {
    txtvarInfo.set(text);
    for (const QPointer<QLabel> &label : txtvarInfo.labels) {
        if (label.isNull() || !label->isVisible())
            continue;
        if (auto *ok = label->window()->findChild<QPushButton *>())
            ok->setAccessibleDescription(text);
        QAccessibleEvent alert(label.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace

void open_password_popup() {
    // With no row selected (a later Scan cleared it) there is no network to configure.
    auto network_name = selected_network();
    if (!network_name)
        return;
    QDialog *popup = make_dialog(kPasswordTitle.shown());
    QLabel *name = make_name_label(*network_name, popup);

    auto *password_txt = new QLineEdit(kPasswordPlaceholder, popup);
    password_txt->setAccessibleName(kPasswordAccessibleName.shown());
    keep_selection_readable(password_txt, root->palette());
    password_txt->setAccessibleDescription(name->accessibleName());
    name->setBuddy(password_txt);
    QFontMetrics metrics(password_txt->font());
    // The characters, plus the entry's own frame and margins.
    password_txt->setFixedWidth(kEntryWidthChars * metrics.horizontalAdvance(QLatin1Char('0')) +
                                12);
    placed(password_txt, 10, 40);

    auto *reveal = placed(new QCheckBox(kShowPassword.shown(), popup), 10, 66);
    keep_hint_whole(password_txt, reveal);

    // Return anywhere in the dialog does what OK does.
    auto *ok = placed(new QPushButton(kOkText.shown(), popup), 10, 90);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, popup, [password_txt, popup, name = *network_name] {
        popup_close(password_txt, popup, name);
    });
    refuse_frame_breaking_bytes(password_txt, ok, popup);

    show_and_activate(popup);
    ignore_presses_while_opening(popup);
    password_txt->setFocus();
}

void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name) {
    pwd = password_txt->text();
    ssid = network_name;
    popup->close();
    wifi_connect();
}

void wifi_connect() {
    Bytes trame = build_trame(ssid, utf8(pwd), utf8(timerCombo->currentText()));
    try {
        s.write(trame);
    } catch (const SerialError &) {
        return;
    }
    open_ConnectionResult_popup();
}

void open_ConnectionResult_popup() {
    QDialog *popup = make_dialog(kResultTitle.shown());
    // Return closes the dialog through OK, Escape as the window manager would: the wait goes on.
    auto *ok = placed(new QPushButton(kOkText.shown(), popup), 10, 90);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, popup, &QWidget::close);
    auto *info = new QLabel(popup);
    info->setFont(font_label);
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->move(10, 10);
    txtvarInfo.bind(info);
    show_and_activate(popup);
    ignore_presses_while_opening(popup);
    show_result(kConnectingText.shown());
    connection_waiting_loop();
}

void connection_waiting_loop() {
    std::optional<std::uint8_t> byte;
    try {
        byte = s.read_byte();
    } catch (const SerialError &) {
        return;
    }
    switch (classify_answer(byte)) {
    case Answer::success:
        show_result(kSuccessText.shown());
        return;
    case Answer::failure:
        show_result(kErrorText.shown());
        return;
    case Answer::none:
        // Tied to the main window, not the dialog: closing the dialog does not stop the wait.
        QTimer::singleShot(kPollDelay, root, connection_waiting_loop);
        return;
    }
}
