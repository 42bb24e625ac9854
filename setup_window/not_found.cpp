#include "setup_window/not_found.h"

#include "device_link/port_check.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found_report.h"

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

std::chrono::milliseconds not_found_delay{10000};
SystemView not_found_view;
QPushButton *btnNotFound = nullptr;

namespace {

constexpr QSize kReportSize{560, 360};

std::string device_directory = "/dev";
QPointer<QTimer> countdown;
QPointer<QDialog> dialog;
QString last_report;

// A diagnosis pass: each candidate probed once and closed again. It runs in a handler of this
// thread, so never while a discovery pass holds a port.
QString diagnose() {
    try {
        Diagnosis diagnosis;
        diagnosis.checks = check_ports(device_directory);
        std::vector<std::string> candidates;
        for (const PortCheck &check : diagnosis.checks) {
            candidates.push_back(check.port);
            diagnosis.adapters.push_back(adapter_of(check.port, not_found_view.sys_dir));
        }
        diagnosis.findings = system_findings(candidates, not_found_view);
        return report_text(diagnosis);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what()) + '\n';
    }
}

void refresh(QPlainTextEdit *text) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    last_report = diagnose();
    QGuiApplication::restoreOverrideCursor();
    text->setPlainText(last_report);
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
    QObject::connect(again, &QPushButton::clicked, popup, [text] { refresh(text); });
    QObject::connect(copy, &QPushButton::clicked, popup,
                     [] { QApplication::clipboard()->setText(last_report); });
    QObject::connect(close, &QPushButton::clicked, popup, &QWidget::close);
    again->setDefault(true);
    return popup;
}

} // namespace

void create_not_found_link(const std::string &device_dir) {
    device_directory = device_dir;
    btnNotFound = new QPushButton(kNotFoundLinkText.shown(), root);
    // Drawn as a link: it offers help, it does not set anything up.
    btnNotFound->setFlat(true);
    btnNotFound->setCursor(Qt::PointingHandCursor);
    QFont font = btnNotFound->font();
    font.setUnderline(true);
    btnNotFound->setFont(font);
    btnNotFound->setForegroundRole(QPalette::Link);
    btnNotFound->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none;"
                                              " text-align: left; padding: 0px; }"));
    btnNotFound->adjustSize();
    btnNotFound->move(10, 40);
    btnNotFound->hide();
    QObject::connect(btnNotFound, &QPushButton::clicked, open_not_found_dialog);
    countdown = new QTimer(root);
    countdown->setSingleShot(true);
    QObject::connect(countdown, &QTimer::timeout, btnNotFound, [] { btnNotFound->show(); });
}

void start_not_found_countdown() {
    if (countdown && !countdown->isActive() && !btnNotFound->isVisible())
        countdown->start(not_found_delay);
}

void hide_not_found_link() {
    if (countdown)
        countdown->stop();
    if (btnNotFound)
        btnNotFound->hide();
}

void open_not_found_dialog() {
    if (!dialog)
        dialog = make_not_found_dialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    refresh(dialog->findChild<QPlainTextEdit *>());
}

QString not_found_report() { return last_report; }
