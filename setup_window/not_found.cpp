#include "setup_window/not_found.h"

#include "device_link/sensor_link.h"
#include "name_text/name_text.h"
#include "port_help/diagnosis.h"
#include "setup_window/keyboard.h"
#include "setup_window/link_wait.h"
#include "setup_window/not_found_report.h"
#include "setup_window/text_colours.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr QSize kReportSize{560, 360};

QPointer<QTimer> countdown;
QPointer<QDialog> dialog;
// The link of the window now shown: a window closed and made again leaves `btnNotFound` behind.
QPointer<QPushButton> shown_link;
QString last_report;

// A diagnosis pass: each candidate probed once and closed again, but the sensor's port while the
// window holds it. It runs in a handler of this thread, so never while a discovery pass holds a
// port.
QString diagnosis_text() {
    try {
        return report_text(diagnose(window_options.system, s.name()));
    } catch (const std::exception &e) {
        return system_message(e.what()) + '\n';
    }
}

// Whether a check waits for the end of the window's wait on the link.
bool check_due = false;

void show_report(const QString &report) {
    if (!dialog)
        return;
    dialog->findChild<QPlainTextEdit *>()->setPlainText(report);
    if (auto *again = dialog->findChild<QPushButton *>(QStringLiteral("check_again")))
        again->setEnabled(!check_due);
}

// Probes the ports: the window answers its desktop meanwhile, and its controls that would start
// an exchange are disabled. A discovery pass holds the ports: the check then comes right after it,
// and the dialog says so meanwhile.
void refresh() {
    if (waiting_on_link()) {
        if (!check_due) {
            check_due = true;
            after(std::chrono::milliseconds{0}, [] {
                check_due = false;
                refresh();
            });
        }
        show_report(kCheckingText.shown());
        return;
    }
    if (!dialog)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString report;
    {
        LinkWait held;
        report = diagnosis_text();
    }
    QGuiApplication::restoreOverrideCursor();
    if (window_closed)
        return;
    last_report = report;
    show_report(last_report);
}

QDialog *make_not_found_dialog() {
    auto *popup = new QDialog(root);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAttribute(Qt::WA_QuitOnClose, false);
    popup->setWindowTitle(kNotFoundTitle.shown());
    popup->resize(kReportSize);
    auto *text = new QPlainTextEdit(popup);
    text->setReadOnly(true);
    text->setAccessibleName(kNotFoundTitle.shown());
    auto *again = new QPushButton(kCheckAgainText.shown(), popup);
    again->setObjectName(QStringLiteral("check_again"));
    auto *copy = new QPushButton(kCopyText.shown(), popup);
    auto *close = new QPushButton(kCloseText.shown(), popup);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(again);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(popup);
    layout->addWidget(text);
    layout->addLayout(buttons);
    QObject::connect(again, &QPushButton::clicked, popup, [] { refresh(); });
    QObject::connect(copy, &QPushButton::clicked, popup,
                     [] { QApplication::clipboard()->setText(last_report); });
    QObject::connect(close, &QPushButton::clicked, popup, &QWidget::close);
    again->setDefault(true);
    return popup;
}

} // namespace

void create_not_found_link() {
    check_due = false;
    btnNotFound = new QPushButton(kNotFoundLinkText.shown(), root);
    shown_link = btnNotFound;
    // Drawn as a link: it offers help, it does not set anything up.
    btnNotFound->setFlat(true);
    btnNotFound->setCursor(Qt::PointingHandCursor);
    // The size of the window's other texts.
    QFont font = font_label;
    font.setUnderline(true);
    btnNotFound->setFont(font);
    btnNotFound->setForegroundRole(QPalette::Link);
    colour_not_found_link();
    btnNotFound->adjustSize();
    btnNotFound->move(10, 40);
    btnNotFound->hide();
    QObject::connect(btnNotFound, &QPushButton::clicked, open_not_found_dialog);
    press_on_return(btnNotFound);
    countdown = new QTimer(root);
    make_window_step(countdown);
    countdown->setSingleShot(true);
    QObject::connect(countdown, &QTimer::timeout, btnNotFound, [] { btnNotFound->show(); });
}

void start_not_found_countdown() {
    if (countdown && !countdown->isActive() && !btnNotFound->isVisible())
        countdown->start(window_options.not_found_delay);
}

void hide_not_found_link() {
    if (countdown)
        countdown->stop();
    if (btnNotFound)
        btnNotFound->hide();
    // What it said about the ports no longer holds: the sensor is here now.
    if (dialog && s.is_open()) {
        last_report =
            kSensorFoundText.shown().arg(QString::fromStdString(name_as_text(s.name()))) + '\n';
        dialog->findChild<QPlainTextEdit *>()->setPlainText(last_report);
    }
}

void tell_not_found_dialog_sensor_gone() {
    if (!dialog || last_report.isEmpty())
        return;
    last_report = kSensorGoneText.shown() + '\n';
    dialog->findChild<QPlainTextEdit *>()->setPlainText(last_report);
}

void colour_not_found_link() {
    if (!shown_link)
        return;
    // A style sheet, for the style draws a flat button's text in its own colour otherwise.
    shown_link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0px; }")
            .arg(link_colour(root->palette()).name()));
}

void open_not_found_dialog() {
    if (!dialog)
        dialog = make_not_found_dialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    refresh();
}

QString not_found_report() { return last_report; }
