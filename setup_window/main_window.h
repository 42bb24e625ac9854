// The main window: the status line, the period selector, the network list with Scan, Connect and
// Other network..., made on the program-wide objects of window_state.h. It waits for the sensor,
// then reveals the set-up controls, and waits again once the sensor is gone.
#pragma once

#include "device_link/system_dirs.h"
#include "setup_window/ui_text.h"

#include <QStringList>
#include <string>

inline constexpr UiText kWindowTitle{"MainWindow",
                                     QT_TRANSLATE_NOOP("MainWindow", "Quenlor wifi configurator")};
inline constexpr UiText kComboTitleText{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Select Data Update Period:")};
inline constexpr UiText kScanWifiText{"MainWindow",
                                      QT_TRANSLATE_NOOP("MainWindow", "Scan for Wifi Networks:")};
inline constexpr UiText kScanText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Scan")};
inline constexpr UiText kConnectText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Connect")};
inline constexpr UiText kOtherNetworkText{"MainWindow",
                                          QT_TRANSLATE_NOOP("MainWindow", "Other network...")};
// Under "Device Found!": the sensor's port, and with it the adapter where the system names it.
inline constexpr UiText kPortText{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Port: %1")};
inline constexpr UiText kPortAdapterText{"MainWindow",
                                         QT_TRANSLATE_NOOP("MainWindow", "Port: %1, %2")};
// In its place while the answer to a frame may still come.
inline constexpr UiText kHoldText{
    "MainWindow",
    QT_TRANSLATE_NOOP("MainWindow", "Buttons wait for the answer; unplug the sensor to stop.")};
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
// the caller's: false when the user closed the window during that first step, and the program
// ends without it (no port held).
bool start_configurator(const std::string &device_dir = kDeviceDir);

void waitForConnection(QString pt);
void deviceConnected();
// The sensor's device went away: the link is closed, any answer still awaited ends, and the
// window waits for a sensor again as at start, with an empty list.
void deviceDisconnected();
void onselect();
