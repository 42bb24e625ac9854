#include "setup_window/connect_dialogs.h"

#include "device_link/config_frame.h"
#include "device_link/sensor_link.h"
#include "setup_window/dialog_frame.h"
#include "setup_window/name_display.h"
#include "setup_window/press_guard.h"
#include "setup_window/text_colours.h"
#include "setup_window/window_state.h"
#include "wifi_rules/wifi_rules.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>

namespace {

constexpr int kEntryWidthChars = 32;
// Below OK, the last free row of the 150-pixel dialog.
constexpr int kLineY = 118;
// Names the password dialogs and the parts of them that update_password_dialogs() reads.
const QString kPasswordDialogName = QStringLiteral("password_dialog");
const QString kLineName = QStringLiteral("line_under_the_entry");
const QString kPasswordEntryName = QStringLiteral("password_txt");
// Only in the dialog of "Other network...".
const QString kNameEntryName = QStringLiteral("network_name_txt");
// The link the dialog was opened on (`link_number`), and its port.
const char *const kLinkProperty = "link";
const char *const kPortProperty = "port";
// The listed network's name, as the sensor's bytes; none in the dialog of "Other network...".
const char *const kNetworkProperty = "network";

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

// The characters, plus the entry's own frame and margins.
void set_entry_width(QLineEdit *entry) {
    QFontMetrics metrics(entry->font());
    entry->setFixedWidth(kEntryWidthChars * metrics.horizontalAdvance(QLatin1Char('0')) + 12);
}

// Where a listed network's name stands, an entry for the name of a network that is not in the
// list. What is typed goes to the sensor as its UTF-8, unchanged; the hint is not a name and is
// never sent.
QLineEdit *make_name_entry(QWidget *popup, const Bytes &typed_name) {
    auto *entry = new QLineEdit(
        QString::fromUtf8(typed_name.data(), static_cast<qsizetype>(typed_name.size())), popup);
    entry->setObjectName(kNameEntryName);
    entry->setPlaceholderText(kNetworkNamePlaceholder.shown());
    entry->setAccessibleName(kNetworkNameAccessibleName.shown());
    keep_selection_readable(entry, root->palette());
    set_entry_width(entry);
    return placed(entry, kDialogMargin, 8);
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

// The network `popup` is for: the name typed in it, or the listed network's bytes.
Bytes network_of(const QWidget *popup, const QLineEdit *name_txt) {
    if (name_txt)
        return utf8(name_txt->text());
    return popup->property(kNetworkProperty).toByteArray().toStdString();
}

// Why the frame cannot carry the network name, the password or the period as they stand, or
// nothing. An empty typed name has no line: the hint in its entry says what it waits for.
QString refusal(const QWidget *popup, const QLineEdit *name_txt, const QLineEdit *password_txt) {
    const auto refused = trame_refusal(network_of(popup, name_txt), utf8(password_txt->text()),
                                       utf8(timerCombo->currentText()));
    if (!refused)
        return {};
    if (!refused->byte)
        return name_txt ? QString() : kEmptyNameRefusedText.shown();
    const QString byte = QString::fromStdString(frame_breaking_byte_name(*refused->byte));
    switch (refused->field) {
    case TrameRefusal::Field::network_name:
        return kNameRefusedText.shown().arg(byte);
    case TrameRefusal::Field::password:
        return kPasswordRefusedText.shown().arg(byte);
    case TrameRefusal::Field::period:
        return kPeriodRefusedText.shown().arg(byte);
    }
    return {};
}

// The line under the entry and OK, in order of weight: a dialog of a sensor that has gone sends
// nothing, and its OK only says so; a byte the frame cannot carry and an answer that may still
// come disable OK, and so does an empty typed name, which the hint in its entry explains; a name
// or a password no network has only warns.
void update_password_dialog(QDialog *popup) {
    auto *name_txt = popup->findChild<QLineEdit *>(kNameEntryName);
    auto *password_txt = popup->findChild<QLineEdit *>(kPasswordEntryName);
    auto *ok = popup->findChild<QPushButton *>();
    auto *line = popup->findChild<QLabel *>(kLineName);
    QString text;
    bool may_send = true;
    if (opened_on_a_gone_link(popup)) {
        text = sensor_found && s.is_open() ? kGoneSensorBackLine.shown() : kGoneSensorLine.shown();
    } else {
        text = refusal(popup, name_txt, password_txt);
        may_send = text.isEmpty();
        if (may_send && !may_start_exchange()) {
            text = attempt_held() ? kStillAnsweringText.shown() : kBusyText.shown();
            may_send = false;
        }
        if (name_txt && name_txt->text().isEmpty())
            may_send = false;
    }
    if (text.isEmpty() && name_txt && network_name_too_long(utf8(name_txt->text())))
        text = kNetworkNameLengthWarning.shown();
    // The untouched initial text is the sensor's own default, not the user's password.
    if (text.isEmpty() && password_txt->isModified() &&
        passphrase_no_network_takes(utf8(password_txt->text())))
        text = kPasswordLengthWarning.shown();
    if (text.isEmpty() && !password_txt->isModified() &&
        password_txt->text() == kPasswordPlaceholder)
        text = kUntouchedPasswordLine.shown().arg(QLatin1Char('"') + kPasswordPlaceholder +
                                                  QLatin1Char('"'));
    ok->setEnabled(may_send);
    line->setText(text);
    line->adjustSize();
    line->setVisible(!text.isEmpty());
}

// The frame has no escaping: a typed name, a password or a period holding EOT or ETX would end its
// field early and the sensor would read another period than the one chosen. While either holds one,
// OK (and Return with it) does nothing and a line under the entry says why. The period is the main
// window's, which stays usable while the dialog is open.
void watch_password_dialog(QDialog *popup, QLineEdit *password_txt) {
    auto *line = new QLabel(popup);
    line->setObjectName(kLineName);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setFixedWidth(popup->width() - 2 * kDialogMargin);
    line->move(kDialogMargin, kLineY);
    line->hide();
    auto update = [popup] { update_password_dialog(popup); };
    if (auto *name_txt = popup->findChild<QLineEdit *>(kNameEntryName))
        QObject::connect(name_txt, &QLineEdit::textChanged, popup, update);
    QObject::connect(password_txt, &QLineEdit::textChanged, popup, update);
    QObject::connect(timerCombo, &QComboBox::currentTextChanged, popup, update);
    update();
}

} // namespace

void open_password_dialog(const std::optional<Bytes> &network_name, const QString &password,
                          PasswordOk ok_action, const Bytes &typed_name) {
    // One password dialog at a time: the one open has sent nothing, and its OK must never send
    // once another attempt has started. The same network's is brought forward as it stands.
    for (QDialog *open :
         root->findChildren<QDialog *>(kPasswordDialogName, Qt::FindDirectChildrenOnly)) {
        // The dialog of "Other network..." has no listed network, not an empty one.
        if (network_name && !dialog_has_typed_name(open) &&
            open->property(kNetworkProperty).toByteArray() ==
                QByteArray(network_name->data(), static_cast<qsizetype>(network_name->size())) &&
            !opened_on_a_gone_link(open)) {
            show_and_activate(open);
            return;
        }
        open->close();
    }
    QDialog *popup =
        make_dialog(network_name ? kPasswordTitle.shown() : kOtherNetworkTitle.shown());
    popup->setObjectName(kPasswordDialogName);
    popup->setProperty(kLinkProperty, link_number);
    popup->setProperty(kPortProperty, QString::fromStdString(s.name()));
    if (network_name)
        popup->setProperty(
            kNetworkProperty,
            QByteArray(network_name->data(), static_cast<qsizetype>(network_name->size())));
    QLabel *name = network_name ? make_name_label(*network_name, popup) : nullptr;
    QLineEdit *name_txt = network_name ? nullptr : make_name_entry(popup, typed_name);

    auto *password_txt = new QLineEdit(password, popup);
    password_txt->setObjectName(kPasswordEntryName);
    password_txt->setAccessibleName(kPasswordAccessibleName.shown());
    keep_selection_readable(password_txt, root->palette());
    if (name) {
        password_txt->setAccessibleDescription(name->accessibleName());
        name->setBuddy(password_txt);
    } else {
        QObject::connect(name_txt, &QLineEdit::textChanged, password_txt,
                         [password_txt](const QString &typed) {
                             password_txt->setAccessibleDescription(typed);
                         });
    }
    set_entry_width(password_txt);
    placed(password_txt, 10, 40);

    auto *reveal = placed(new QCheckBox(kShowPassword.shown(), popup), 10, 66);
    keep_indicator_visible(reveal, root->palette());
    keep_hint_whole(password_txt, reveal);

    // Return anywhere in the dialog does what OK does.
    auto *ok = placed(new QPushButton(kOkText.shown(), popup), 10, 90);
    ok->setDefault(true);
    QObject::connect(
        ok, &QPushButton::clicked, popup, [password_txt, name_txt, popup, network_name, ok_action] {
            ok_action(password_txt, popup, network_name ? *network_name : utf8(name_txt->text()));
        });
    watch_password_dialog(popup, password_txt);

    show_and_activate(popup);
    ignore_presses_while_opening(popup);
    if (name_txt && name_txt->text().isEmpty())
        name_txt->setFocus();
    else
        password_txt->setFocus();
}

bool dialog_has_typed_name(const QWidget *popup) {
    return popup->findChild<QLineEdit *>(kNameEntryName) != nullptr;
}

bool opened_on_a_gone_link(const QWidget *popup) {
    return popup->property(kLinkProperty).toUInt() != link_number;
}

std::string port_opened_on(const QWidget *popup) {
    return popup->property(kPortProperty).toString().toStdString();
}

void update_password_dialogs() {
    for (QDialog *popup :
         root->findChildren<QDialog *>(kPasswordDialogName, Qt::FindDirectChildrenOnly))
        update_password_dialog(popup);
}
