// The Scan button: asks the sensor for the networks it sees and puts their names in the list.
#pragma once

#include "setup_window/ui_text.h"

inline constexpr UiText kNoListTitle{"NetworkScan",
                                     QT_TRANSLATE_NOOP("NetworkScan", "No network list")};
inline constexpr UiText kNoListText{
    "NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "The sensor did not send its list of Wi-Fi "
                                                    "networks.\nPress Scan to ask it again.")};
inline constexpr UiText kNoListOk{"NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "OK")};

// The status line while the scan holds the window, and after a list that ended before its end byte.
inline constexpr UiText kScanningText{
    "NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "Scanning for Wi-Fi networks...")};
inline constexpr UiText kListCutText{
    "NetworkScan",
    QT_TRANSLATE_NOOP("NetworkScan", "The list was cut short: names may be missing.")};

void scanForWifiNetworks();
