#include "wifi_rules/wifi_rules.h"

#include <algorithm>
#include <cstddef>

bool passphrase_no_network_takes(const Bytes &password) {
    const std::size_t size = password.size();
    if (size == 0)
        return false;
    if (size < 8)
        return true;
    if (size == 64)
        return !std::ranges::all_of(password, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    return size > 63;
}

bool network_name_too_long(const Bytes &ssid) {
    constexpr std::size_t kMaxSsidBytes = 32;
    return ssid.size() > kMaxSsidBytes;
}
