// The window's program-wide objects, in one place: the widgets, fonts, colours and text values
// its handlers share, what the last OK took, the sensor's presence and the hold on new attempts,
// and the options a test sets. Every handler file includes this header; it includes none of
// theirs.
#pragma once

#include "device_link/config_frame.h"
#include "device_link/network_list.h"
#include "device_link/serial_port.h"
#include "port_help/system_findings.h"
#include "setup_window/text_value.h"
#include "setup_window/ui_text.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <chrono>
#include <string>

// The main window and its widgets, made by start_configurator(). Scan is made when a sensor is
// first found, and stays null until then.
extern QWidget *root;
extern QListWidget *listbox;
extern QComboBox *timerCombo;
extern QLabel *labelInfo;
// Under the status line once the sensor is found: its port, and the adapter where the system
// names it.
extern QLabel *labelPort;
// In the port's place while an answer to a frame may still come: why Scan, Connect and Other
// network are disabled, and how to end the wait at once.
extern QLabel *labelHold;
extern QLabel *labelComboTitle;
extern QLabel *labelScanWifi;
extern QPushButton *btnScan;
extern QPushButton *btnConnect;
// Under Connect: the password dialog for a network that is not in the list.
extern QPushButton *btnOtherNetwork;
// "Sensor not found?", under the status line while the window waits for the sensor.
extern QPushButton *btnNotFound;

extern QFont font_label;
extern QFont font_list;
extern const QColor black;
extern const QColor blue;

// The status line, and the text of the result dialog last set.
extern TextValue txtvar;
extern TextValue txtvarInfo;
inline constexpr UiText kWaitingText{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Waiting for Quenlor device connection")};
inline constexpr UiText kFoundText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Device Found!")};
void display_text(const QString &text);

// A row of the network list keeps the name's bytes under this role; it shows them drawn as text.
constexpr int kNameBytesRole = Qt::UserRole;

// What the last OK took: the network name as the sensor's bytes, and the password.
extern Bytes ssid;
extern QString pwd;

// Whether the window holds a sensor's link, and which link: a new number after each unplug, so
// that a dialog opened on one link never acts on the next, even on the same sensor plugged back
// in.
extern bool sensor_found;
extern unsigned link_number;
// A row of the list has been picked since the sensor was found. Connect is enabled from then on
// (while the rule below allows): a later Scan clears the selection and leaves Connect as it was.
extern bool network_picked;

// The hold on new attempts: from a frame's going out until its answer, its time-out or an unplug
// (`answer`), then, after the time-out, while a late answer may still come (`late`). While it
// holds, no other frame or list request goes out.
enum class Wait { none, answer, late };
extern Wait waiting;
// The hold on new attempts holds: an answer to a frame may still come.
inline bool attempt_held() { return waiting != Wait::none; }
// The one rule for every control that sends (Scan, Connect, Other network, Try again, a password
// dialog's OK): an exchange may start now, as the sensor is there, no answer may still come and
// no step of the window is waiting on the link.
bool may_start_exchange();

// The user has closed the main window: the program ends, and a step that was waiting on the link
// when it happened does nothing more once its wait is over.
extern bool window_closed;

// Called at the start and at the end of every wait on the link (link_wait.h): the main window's
// update_controls(), put here when the window is made.
extern void (*on_hold_change)();

// The main window's deviceDisconnected(), put here when the window is made, for the handlers
// that find the sensor's device gone (a scan, a write, the answer's poll): the main window calls
// those handlers itself, so they reach it through this and not through its header.
extern void (*on_device_gone)();

// What a test may set before it starts the window; the program runs with these values.
struct WindowOptions {
    // How long an answer is awaited after the frame went out.
    std::chrono::milliseconds answer_timeout = kAnswerTimeout;
    // How long a scan waits for the start of the sensor's list.
    std::chrono::milliseconds list_start_bound = kListStartBound;
    // How long the window waits for the sensor before it offers "Sensor not found?".
    std::chrono::milliseconds not_found_delay{10000};
    // Where the window reads the system: the device directory it looks for the sensor in
    // (`system.dirs.dev`, given to start_configurator()), and the trees that help reads; the
    // machine's own, unless a test gives trees.
    SystemView system;
};
extern WindowOptions window_options;

// Closes the sensor's link `s`. The port of a sensor that was unplugged may refuse to close; it
// is closed all the same, and the close is not tried again.
void close_sensor_link();

// Closes the main window, its dialogs with it, and the sensor's link, and puts every object above
// and the options back as they were before the window was first made.
void reset_window_state();
