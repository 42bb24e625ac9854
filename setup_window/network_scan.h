// The Scan button: asks the sensor for the networks it sees and puts their names in the list.
#pragma once

inline const char *const kNoListTitle = "No network list";
inline const char *const kNoListText =
    "The sensor did not send its list of Wi-Fi networks.\nPress Scan to ask it again.";

void scanForWifiNetworks();
