// The window's own flow inside the guest, offscreen, on the guest's real /dev and /sys: the sensor
// behind an emulated FTDI adapter that the host suite (usb_vm_suite) plugs and pulls out. The host
// plays the sensor and says when to pull it; this side presses what a user would press, waits for
// what the window shows, and prints each state it reaches, a line each, for the host to check:
//   found PORT           the window has found the sensor on PORT
//   waiting STATUS       it waits for a sensor again: the link closed, the set-up controls hidden
//   listed N             Scan filled the list with N names
//   awaiting RESULT      OK sent the frame; the result dialog shows RESULT
//   result RESULT        what the result dialog shows once the window waits again
//   report / LINES       the text of "Sensor not found" (help), each line indented by two spaces
//   stuck STATE          a state did not come in time; the program then ends with status 1
//
//   usb-vm-window flow    found, pulled at rest, found, pulled during a Scan, found, Scan,
//                         Connect and OK, pulled while the answer is awaited, found
//   usb-vm-window help    the "Sensor not found" dialog's text, once its link is offered
//   usb-vm-window find    found, once
#include "device_link/sensor_link.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The guest runs several times slower than a machine of its own; the host pulls and plugs the
// adapter through QEMU's monitor meanwhile.
constexpr int kBoundMs = 90000;

void say(const QString &line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QWidget *visible_window(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

QPushButton *button(QWidget *dialog, const QString &text) {
    for (auto *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QString result_text() {
    QWidget *result = visible_window(kResultTitle.shown());
    return result ? result->findChild<QLabel *>()->text() : QString();
}

bool found() { return labelInfo->text() == kFoundText.shown() && s.is_open(); }

bool waiting() {
    return labelInfo->text().startsWith(kWaitingText.shown()) && !s.is_open() &&
           !listbox->isVisible() && listbox->count() == 0 && !btnScan->isVisible() &&
           !btnConnect->isVisible() && !timerCombo->isVisible();
}

// Waits for `state` while the window runs; when it does not come, says so and ends.
void await(const std::function<bool()> &state, const QString &what) {
    if (QTest::qWaitFor(state, kBoundMs))
        return;
    say("stuck before " + what + ": the status line says \"" + labelInfo->text() +
        "\", the link is " + (s.is_open() ? "open" : "closed"));
    std::exit(1);
}

void await_found() {
    await(found, "found");
    say("found " + QString::fromStdString(s.name()));
}

void await_waiting() {
    await(waiting, "waiting");
    say("waiting " + labelInfo->text());
}

// What a user does to set the sensor up: Scan, the first network, Connect, a password and OK.
void scan_and_connect() {
    btnScan->click();
    say("listed " + QString::number(listbox->count()));
    if (listbox->count() == 0)
        std::exit(1);
    listbox->setCurrentRow(0);
    btnConnect->click();
    QWidget *password = visible_window(kPasswordTitle.shown());
    if (!password) {
        say("stuck before the password dialog: the status line says \"" + labelInfo->text() + "\"");
        std::exit(1);
    }
    password->findChild<QLineEdit *>()->setText("s3cret");
    button(password, kOkText.shown())->click();
    say("awaiting " + result_text());
}

void flow() {
    await_found();
    // The host pulls the adapter out at rest.
    await_waiting();
    await_found();
    // The host pulls it out while Scan waits for the list: the window is held in the read.
    btnScan->click();
    await_waiting();
    await_found();
    // And while the answer to the frame is awaited.
    scan_and_connect();
    await_waiting();
    say("result " + result_text());
    await_found();
}

void help() {
    await([] { return btnNotFound->isVisible(); }, "the link to \"" + kNotFoundTitle.shown() + "\"");
    btnNotFound->click();
    say("report");
    for (const QString &line : not_found_report().split('\n'))
        say("  " + line);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc == 2 ? argv[1] : QString();
    if (mode != "flow" && mode != "help" && mode != "find") {
        std::fprintf(stderr, "usage: usb-vm-window flow|help|find\n");
        return 2;
    }
    window_options.not_found_delay = 1s;
    start_configurator("/dev");
    if (mode == "flow")
        flow();
    else if (mode == "help")
        help();
    else
        await_found();
    reset_window_state();
    return 0;
}
