/*
 * Defines the state that the window's handlers share, and the few functions that act on it as a
 * whole. may_start_exchange() draws one answer from the sensor's presence, its port, the hold and
 * any wait on the link. reset_window_state() returns everything to its starting values, the link
 * included, so that another window can be made in the same process.
 */
#include "setup_window/window_state.h"

#include "device_link/sensor_link.h"
#include "setup_window/link_wait.h"

QWidget *root = nullptr;
QListWidget *listbox = nullptr;
QComboBox *timerCombo = nullptr;
QLabel *labelInfo = nullptr;
QLabel *labelPort = nullptr;
QLabel *labelHold = nullptr;
QLabel *labelComboTitle = nullptr;
QLabel *labelScanWifi = nullptr;
QPushButton *btnScan = nullptr;
QPushButton *btnConnect = nullptr;
QPushButton *btnOtherNetwork = nullptr;
QPushButton *btnNotFound = nullptr;

QFont font_label;
QFont font_list;
const QColor black(QStringLiteral("#000000"));
const QColor blue(QStringLiteral("#0096cf"));

TextValue txtvar;
TextValue txtvarInfo;

void display_text(const QString &text) { txtvar.set(text); }

Bytes ssid;
QString pwd;

bool sensor_found = false;
unsigned link_number = 0;
bool network_picked = false;

Wait waiting = Wait::none;

// All four must agree: after a time-out `waiting` is `late`, so the answer is no even with the
// sensor found and its port open.
bool may_start_exchange() {
    return sensor_found && s.is_open() && !attempt_held() && !waiting_on_link();
}

bool window_closed = false;
void (*on_hold_change)() = nullptr;

void (*on_device_gone)() = nullptr;

WindowOptions window_options;

void close_sensor_link() {
    try {
        s.close();
    } catch (const SerialError &) {
        // The port of a sensor that was unplugged may refuse to close; it is gone all the same.
    }
}

void reset_window_state() {
    // The widgets are children of `root`, and go with it.
    delete root;
    // The delete leaves this pointer and those below dangling; null makes them testable again.
    root = nullptr;
    listbox = nullptr;
    timerCombo = nullptr;
    labelInfo = nullptr;
    labelPort = nullptr;
    labelHold = nullptr;
    labelComboTitle = nullptr;
    labelScanWifi = nullptr;
    btnScan = nullptr;
    btnConnect = nullptr;
    btnOtherNetwork = nullptr;
    btnNotFound = nullptr;
    font_label = QFont();
    font_list = QFont();
    // A fresh value drops the old labels' entries along with the text.
    txtvar = TextValue{};
    txtvarInfo = TextValue{};
    ssid.clear();
    pwd.clear();
    sensor_found = false;
    link_number = 0;
    network_picked = false;
    waiting = Wait::none;
    on_device_gone = nullptr;
    on_hold_change = nullptr;
    window_closed = false;
    window_options = WindowOptions{};
    close_sensor_link();
}
