// The main window and its program-wide objects: the status line, the period selector, the
// network list with Scan, and Connect. It waits for the sensor, then reveals the set-up controls.
#pragma once

#include "device_link/system_dirs.h"
#include "setup_window/text_value.h"
#include "setup_window/ui_text.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

extern QWidget *root;
extern QFont font_label;
extern QFont font_list;
extern const QColor black;
extern const QColor blue;
extern QListWidget *listbox;
extern QComboBox *timerCombo;
extern TextValue txtvar;
extern TextValue txtvarInfo;
extern QLabel *labelInfo;
extern QLabel *labelComboTitle;
extern QLabel *labelScanWifi;
extern QPushButton *btnScan;
extern QPushButton *btnConnect;
// Under Connect: the password dialog for a network that is not in the list.
extern QPushButton *btnOtherNetwork;

// The row's bytes are kept under this role; the row shows them drawn as text.
constexpr int kNameBytesRole = Qt::UserRole;

inline constexpr UiText kWindowTitle{"MainWindow",
                                     QT_TRANSLATE_NOOP("MainWindow", "Quenlor wifi configurator")};
inline constexpr UiText kWaitingText{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Waiting for Quenlor device connection")};
inline constexpr UiText kFoundText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Device Found!")};
inline constexpr UiText kComboTitleText{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Select Data Update Period:")};
inline constexpr UiText kScanWifiText{"MainWindow",
                                      QT_TRANSLATE_NOOP("MainWindow", "Scan for Wifi Networks:")};
inline constexpr UiText kScanText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Scan")};
inline constexpr UiText kConnectText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Connect")};
inline constexpr UiText kOtherNetworkText{"MainWindow",
                                          QT_TRANSLATE_NOOP("MainWindow", "Other network...")};
// What screen readers call the list and the period selector.
inline constexpr UiText kNetworksAccessibleName{"MainWindow",
                                                QT_TRANSLATE_NOOP("MainWindow", "Wi-Fi networks")};
inline constexpr UiText kPeriodAccessibleName{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Data update period")};

// The period choices go to the sensor as they are written: never translated.
inline const QStringList kPeriods = {"1 min",   "5 min",   "10 min",  "15 min",
                                     "30 min",  "60 min",  "120 min", "180 min",
                                     "240 min", "360 min", "720 min", "1440 min"};

// Creates every program-wide object, shows the main window and runs the first device-wait step,
// which looks for the sensor among the serial ports listed in `device_dir`. The event loop is
// the caller's.
void start_configurator(const std::string &device_dir = kDeviceDir);

void display_text(const QString &text);
void waitForConnection(QString pt);
void deviceConnected();
// The sensor's device went away: the link is closed, any answer still awaited ends, and the
// window waits for a sensor again as at start, with an empty list.
void deviceDisconnected();
void onselect();
// Which link to a sensor the window has: a new number after each unplug, so that a dialog opened
// on one link never acts on the next, even on the same sensor plugged back in.
unsigned current_link();
