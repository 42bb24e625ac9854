// The main window and its program-wide objects: the status line, the period selector, the
// network list with Scan, and Connect. It waits for the sensor, then reveals the set-up controls.
#pragma once

#include "setup_window/text_value.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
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

// The row's bytes are kept under this role; the row shows them drawn as text.
constexpr int kNameBytesRole = Qt::UserRole;

inline const QString kWaitingText = QStringLiteral("Waiting for Quenlor device connection");
inline const QString kFoundText = QStringLiteral("Device Found!");
// What screen readers call the list and the period selector.
inline const QString kNetworksAccessibleName = QStringLiteral("Wi-Fi networks");
inline const QString kPeriodAccessibleName = QStringLiteral("Data update period");

// Creates every program-wide object, shows the main window and runs the first device-wait step,
// which looks for the sensor among the serial ports listed in `device_dir`. The event loop is
// the caller's.
void start_configurator(const std::string &device_dir = "/dev");

void display_text(const QString &text);
void waitForConnection(QString pt);
void deviceConnected();
void onselect();
