#include "setup_window/connect_dialogs.h"

#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "setup_window/main_window.h"
#include "name_text/name_text.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>
#include <chrono>

Bytes ssid;
QString pwd;

namespace {

constexpr std::chrono::milliseconds kPollDelay{1};
constexpr int kEntryWidthChars = 32;

// A top-level window of the main window, not modal, placed from the main window's content area.
QWidget *make_dialog(const QString &title) {
    auto *dialog = new QWidget(root, Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->setWindowTitle(title);
    QPoint origin = root->mapToGlobal(QPoint(0, 0));
    dialog->resize(380, 150);
    dialog->move(origin.x() + 300, origin.y() + 100);
    return dialog;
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

} // namespace

void open_password_popup() {
    // With no row selected (a later Scan cleared it) there is no network to configure.
    auto network_name = selected_network();
    if (!network_name)
        return;
    QWidget *popup = make_dialog(kPasswordTitle);
    auto *name = new QLabel(QString::fromStdString(name_as_text(*network_name)), popup);
    name->setFont(font_label);
    placed(name, 10, 10);

    auto *password_txt = new QLineEdit(kPasswordPlaceholder, popup);
    password_txt->setEchoMode(QLineEdit::Password);
    QFontMetrics metrics(password_txt->font());
    // The characters, plus the entry's own frame and margins.
    password_txt->setFixedWidth(kEntryWidthChars * metrics.horizontalAdvance(QLatin1Char('0')) +
                                12);
    placed(password_txt, 10, 40);

    auto *reveal = placed(new QCheckBox(kShowPassword, popup), 10, 66);
    QObject::connect(reveal, &QCheckBox::toggled, password_txt, [password_txt](bool shown) {
        password_txt->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto *ok = placed(new QPushButton(QStringLiteral("OK"), popup), 10, 90);
    ok->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, popup, [password_txt, popup, name = *network_name] {
        popup_close(password_txt, popup, name);
    });

    popup->show();
    password_txt->setFocus();
    password_txt->selectAll();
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
    QWidget *popup = make_dialog(kResultTitle);
    auto *ok = placed(new QPushButton(QStringLiteral("OK"), popup), 10, 90);
    ok->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, popup, &QWidget::close);
    auto *info = new QLabel(popup);
    info->setFont(font_label);
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->move(10, 10);
    txtvarInfo.bind(info);
    txtvarInfo.set(kConnectingText);
    popup->show();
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
        txtvarInfo.set(kSuccessText);
        return;
    case Answer::failure:
        txtvarInfo.set(kErrorText);
        return;
    case Answer::none:
        // Tied to the main window, not the dialog: closing the dialog does not stop the wait.
        QTimer::singleShot(kPollDelay, root, connection_waiting_loop);
        return;
    }
}
