// The screenshot tour: runs the whole set-up offscreen against the sensor simulator and saves a
// picture of each step, from the wait for the sensor to the sensor's answer, Try again and the
// dialog for a network that is not in the list, then one in French and one in a dark theme. It
// drives the window the way a user would, through its own buttons and entries.
//
//   QT_QPA_PLATFORM=offscreen screenshot-tour SIMULATOR OUTPUT_DIR
#include "device_link/discovery.h"
#include "screenshot_tour/window_shots.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"
#include "setup_window/not_found.h"
#include "tools/adwaita_dark_palette.h"
#include "tools/simulator_process.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

const QString kNetwork = QStringLiteral("Café Wi-Fi");
const QString kPassword = QStringLiteral("croissant");

// What the simulated sensor sees: a name in UTF-8, one in Latin-1 (not UTF-8) and plain ones.
const QStringList kSimulatorOptions = {"--network",       "Home-5G=" + kPassword,
                                       "--network",       "Café Wi-Fi=" + kPassword,
                                       "--network",       "Caf\\xE9 Latin-1=" + kPassword,
                                       "--network",       "Office Guest=" + kPassword,
                                       "--scan-delay-ms", "600",
                                       "--join-delay-ms", "1500"};

void wait_for(const char *step, const std::function<bool()> &done, int timeout_ms = 8000) {
    if (!QTest::qWaitFor(done, timeout_ms))
        throw std::runtime_error(std::string("gave up waiting for ") + step);
}

QWidget *dialog(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

QWidget *wait_for_dialog(const char *step, const QString &title) {
    wait_for(step, [&] { return dialog(title) != nullptr; });
    return dialog(title);
}

void click_ok(QWidget *dialog) {
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            return button->click();
    throw std::runtime_error("no OK in " + dialog->windowTitle().toStdString());
}

void select_row(const QString &text) {
    for (int row = 0; row < listbox->count(); ++row) {
        if (listbox->item(row)->text() == text) {
            listbox->setCurrentRow(row);
            return;
        }
    }
    throw std::runtime_error("no row " + text.toStdString());
}

// From Connect to the INFO dialog's "Connecting...": the password dialog is shot on the way
// when `password_shot` is given.
QWidget *connect_with(const QString &password, const QString &out, const QString &password_shot) {
    btnConnect->click();
    QWidget *popup = wait_for_dialog("the password dialog", kPasswordTitle.shown());
    // Typed over the hint, which the dialog opens with selected, as the user's first key would.
    popup->findChild<QLineEdit *>()->insert(password);
    QTest::qWait(100);
    if (!password_shot.isEmpty())
        save_shot(dialog_over_window(popup, root), out, password_shot);
    click_ok(popup);
    return wait_for_dialog("the INFO dialog", kResultTitle.shown());
}

void tour(const QString &simulator, const QString &out) {
    QTemporaryDir devices;
    // The help is offered sooner than in use, so that the tour need not wait for it.
    window_options.not_found_delay = std::chrono::seconds{2};
    start_configurator(devices.path().toStdString());
    wait_for("the waiting dots", [] { return txtvar.text.endsWith(QLatin1String("..")); });
    save_shot(window_shot(root), out, "01-waiting.png");

    SimulatorProcess sensor(simulator, devices.path(), kSimulatorOptions);
    if (!sensor.start())
        throw std::runtime_error("the simulator did not start:\n" + sensor.output().toStdString());
    wait_for("the sensor", [] { return txtvar.text == kFoundText.shown(); });
    QTest::qWait(100);
    save_shot(window_shot(root), out, "02-found.png");

    btnScan->click();
    wait_for("the network list", [] { return listbox->count() > 0; });
    select_row(kNetwork);
    QTest::qWait(100);
    save_shot(window_shot(root), out, "03-network-list.png");

    QWidget *info = connect_with(kPassword, out, "04-password.png");
    QTest::qWait(100);
    save_shot(dialog_over_window(info, root), out, "05-connecting.png");
    wait_for("the success", [] { return txtvarInfo.text == kSuccessText.shown(); });
    QTest::qWait(100);
    save_shot(dialog_over_window(info, root), out, "06-success.png");
    click_ok(info);

    info = connect_with("not the password", out, QString());
    wait_for("the error", [] { return txtvarInfo.text == kErrorText.shown(); });
    QTest::qWait(100);
    save_shot(dialog_over_window(info, root), out, "07-error.png");

    // Try again: the same network, the password entry empty and with the keyboard.
    QPushButton *again = info->findChild<QPushButton *>("try_again");
    wait_for("Try again", [again] { return again->isEnabled(); });
    again->click();
    QWidget *popup = wait_for_dialog("the password dialog again", kPasswordTitle.shown());
    QTest::qWait(100);
    save_shot(dialog_over_window(popup, root), out, "12-try-again.png");
    popup->findChild<QLineEdit *>()->insert(kPassword);
    click_ok(popup);
    info = wait_for_dialog("the INFO dialog", kResultTitle.shown());
    wait_for("the success", [] { return txtvarInfo.text == kSuccessText.shown(); });
    click_ok(info);

    // A network that is not in the list: its name typed above the password.
    btnOtherNetwork->click();
    popup = wait_for_dialog("the other network's dialog", kOtherNetworkTitle.shown());
    popup->findChild<QLineEdit *>("network_name_txt")->insert(QStringLiteral("Attic Wi-Fi"));
    popup->findChild<QLineEdit *>("password_txt")->setFocus();
    popup->findChild<QLineEdit *>("password_txt")->insert(kPassword);
    QTest::qWait(100);
    save_shot(dialog_over_window(popup, root), out, "13-other-network.png");
    popup->close();

    // Unplugged: the window waits again, and offers its help once the wait lasts.
    if (!sensor.stop())
        throw std::runtime_error("the simulator did not stop");
    wait_for("the wait after the unplug",
             [] { return txtvar.text.startsWith(kWaitingText.shown()); });
    QTest::qWait(100);
    save_shot(window_shot(root), out, "10-unplugged.png");
    wait_for("the link to the help", [] { return btnNotFound->isVisible(); });
    btnNotFound->click();
    QWidget *help = wait_for_dialog("the help", kNotFoundTitle.shown());
    QTest::qWait(100);
    save_shot(dialog_over_window(help, root), out, "11-not-found.png");

    reset_window_state();
}

// The set-up again up to the network list, in another language or scheme, for one picture: the
// password dialog over the window (`password_shot`), or the sensor's answer.
void tour_again(const QString &simulator, const QString &out, const QString &password_shot,
                const QString &success_shot) {
    QTemporaryDir devices;
    SimulatorProcess sensor(simulator, devices.path(), kSimulatorOptions);
    if (!sensor.start())
        throw std::runtime_error("the simulator did not start:\n" + sensor.output().toStdString());
    start_configurator(devices.path().toStdString());
    wait_for("the sensor", [] { return txtvar.text == kFoundText.shown(); });
    btnScan->click();
    wait_for("the network list", [] { return listbox->count() > 0; });
    select_row(kNetwork);
    QWidget *info = connect_with(kPassword, out, password_shot);
    if (!success_shot.isEmpty()) {
        wait_for("the success", [] { return txtvarInfo.text == kSuccessText.shown(); });
        QTest::qWait(100);
        save_shot(dialog_over_window(info, root), out, success_shot);
    }
    reset_window_state();
}

// The window as a French desktop shows it, and in a dark theme.
void tour_french_and_dark(const QString &simulator, const QString &out) {
    install_translation({QStringLiteral("fr")});
    tour_again(simulator, out, QString(), "09-french.png");
    install_translation({});
    QApplication::setPalette(adwaita_dark_palette());
    tour_again(simulator, out, "08-dark.png", QString());
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIMULATOR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        tour(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        tour_french_and_dark(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
