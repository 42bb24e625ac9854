// What Wi-Fi allows of a network's name and of its password, so that the window and the command
// line warn alike about settings no network takes. The sensor is sent them all the same: the user
// may know better.
#pragma once

#include "device_link/bytes.h"

// True for a password no Wi-Fi network takes: 1 to 7 bytes, or more than 63 without being 64
// hexadecimal digits (WPA's passphrase and raw key). An empty password is an open network's.
bool passphrase_no_network_takes(const Bytes &password);

// True for a network name no Wi-Fi network has: more than 32 bytes, the limit of the name in
// Wi-Fi's own frames.
bool network_name_too_long(const Bytes &ssid);
