// Windows: the COM ports, less the Bluetooth ones and with those past COM256, as the system's list
// of serial ports tells them apart (windows_ports.h). The drivers of serial ports, USB adapters
// and Bluetooth's serial profile fill that list as their devices come and go.
#include "device_link/port_candidates.h"
#include "device_link/utf16_win32.h"
#include "device_link/windows_ports.h"

#include <windows.h>

namespace {

const wchar_t *const kListKey = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
// Far longer than any device or COM name.
constexpr DWORD kNameLength = 256;

std::string text_of(const wchar_t *text, DWORD bytes) {
    auto length = static_cast<int>(bytes / sizeof(wchar_t));
    // Stored with its terminating NUL, or without.
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return utf8_of(text, length);
}

// The system's list, nothing when there is none: a Windows without the key.
std::optional<std::vector<ListedPort>> system_serial_ports() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kListKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<ListedPort> listed;
    for (DWORD index = 0;; ++index) {
        wchar_t device[kNameLength];
        wchar_t port[kNameLength];
        DWORD device_length = kNameLength;
        DWORD port_bytes = sizeof port;
        DWORD type = 0;
        LONG status = RegEnumValueW(key, index, device, &device_length, nullptr, &type,
                                    reinterpret_cast<BYTE *>(port), &port_bytes);
        if (status == ERROR_MORE_DATA)
            continue; // not a port's name: nothing of ours is that long
        if (status != ERROR_SUCCESS)
            break;
        if (type == REG_SZ)
            listed.push_back(
                {utf8_of(device, static_cast<int>(device_length)), text_of(port, port_bytes)});
    }
    RegCloseKey(key);
    return listed;
}

} // namespace

std::string device_name_of(const std::string &port) { return windows_port_name(port); }

std::vector<std::string> candidate_ports(const std::string &) {
    return windows_candidates(system_serial_ports());
}
