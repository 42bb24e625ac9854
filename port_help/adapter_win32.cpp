// The adapter behind a COM port on Windows, from SetupAPI: the devices of the Ports class, each
// with its COM name as PortName in its device key, its hardware ID (USB\VID_1A86&PID_7523...,
// FTDIBUS\COMPORT&VID_0403&PID_6001) and the names its driver package and the device gave. The
// serial number ends the instance ID of the USB device it belongs to, which is the port itself or
// a parent of it (a composite device's function, FTDI's bus driver).
#include "device_link/utf16_win32.h"
#include "device_link/windows_ports.h"
#include "port_help/setupapi_devices_win32.h"
#include "port_help/usb_serial_chips.h"
#include "port_help/windows_device_ids.h"

// Defines, rather than declares, the class and property keys used here.
#include <initguid.h>

#include <devguid.h>
#include <devpkey.h>

#include <cfgmgr32.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

const wchar_t *const kPortNameValue = L"PortName";
// Far more parents than lie between a port and its USB device.
constexpr int kMostParents = 8;

std::string text_of(const std::vector<wchar_t> &buffer) {
    // A string, or the first of a list of strings, ends at its first NUL.
    auto end = std::find(buffer.begin(), buffer.end(), L'\0');
    return utf8_of(buffer.data(), static_cast<int>(end - buffer.begin()));
}

// A text property of the device; the first string of a list of strings.
std::string registry_text(HDEVINFO list, SP_DEVINFO_DATA &device, DWORD property) {
    DWORD needed = 0;
    SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr, nullptr, 0, &needed);
    if (needed == 0)
        return {};
    std::vector<wchar_t> buffer(needed / sizeof(wchar_t) + 1, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr,
                                           reinterpret_cast<BYTE *>(buffer.data()), needed,
                                           nullptr))
        return {};
    return text_of(buffer);
}

// The product's name as the device itself reported it, which the driver's own description
// (USB-SERIAL CH340) may replace.
std::string reported_description(HDEVINFO list, SP_DEVINFO_DATA &device) {
    DEVPROPTYPE type = 0;
    DWORD needed = 0;
    SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type, nullptr,
                              0, &needed, 0);
    if (needed == 0)
        return {};
    std::vector<wchar_t> buffer(needed / sizeof(wchar_t) + 1, L'\0');
    if (!SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                   reinterpret_cast<BYTE *>(buffer.data()), needed, nullptr, 0) ||
        type != DEVPROP_TYPE_STRING)
        return {};
    return text_of(buffer);
}

std::string instance_id(DEVINST node) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
    if (CM_Get_Device_IDW(node, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS)
        return {};
    return utf8_of(id, static_cast<int>(wcslen(id)));
}

// The serial number of the USB device that `node` is or belongs to: the first node up from it
// whose instance ID is a whole USB device's.
std::string usb_serial_of(DEVINST node) {
    for (int parents = 0; parents < kMostParents; ++parents) {
        std::string id = instance_id(node);
        if (id.starts_with("USB\\") && !hardware_ids_of(id).interface_number)
            return serial_of_instance_id(id);
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, node, 0) != CR_SUCCESS)
            break;
        node = parent;
    }
    return {};
}

std::string port_name_of(HDEVINFO list, SP_DEVINFO_DATA &device) {
    HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    std::vector<wchar_t> name(256, L'\0');
    DWORD bytes = static_cast<DWORD>((name.size() - 1) * sizeof(wchar_t));
    DWORD type = 0;
    LONG status = RegQueryValueExW(key, kPortNameValue, nullptr, &type,
                                   reinterpret_cast<BYTE *>(name.data()), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return text_of(name);
}

// Calls `visit` with each present device of the Ports class that has a COM name.
template <typename Visit> void each_com_port(Visit visit) {
    setupapi::DeviceList ports(
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT));
    SP_DEVINFO_DATA device{};
    for (DWORD index = 0; ports.device(index, device); ++index) {
        std::string name = port_name_of(ports.handle(), device);
        if (!name.empty() && visit(name, ports.handle(), device))
            return;
    }
}

} // namespace

namespace setupapi {

DeviceList::~DeviceList() {
    if (list_ != INVALID_HANDLE_VALUE)
        SetupDiDestroyDeviceInfoList(list_);
}

bool DeviceList::device(DWORD index, SP_DEVINFO_DATA &device) const {
    if (list_ == INVALID_HANDLE_VALUE)
        return false;
    device = SP_DEVINFO_DATA{};
    device.cbSize = sizeof device;
    return SetupDiEnumDeviceInfo(list_, index, &device) != FALSE;
}

std::optional<AdapterIdentity> identity_of(HDEVINFO list, SP_DEVINFO_DATA &device) {
    HardwareIds ids = hardware_ids_of(registry_text(list, device, SPDRP_HARDWAREID));
    if (!ids.vendor_id || !ids.product_id)
        return std::nullopt;
    AdapterIdentity identity;
    identity.vendor_id = ids.vendor_id;
    identity.product_id = ids.product_id;
    identity.interface_number = ids.interface_number;
    identity.maker = registry_text(list, device, SPDRP_MFG);
    identity.product = reported_description(list, device);
    if (identity.product.empty())
        identity.product = registry_text(list, device, SPDRP_DEVICEDESC);
    identity.serial = usb_serial_of(device.DevInst);
    identity.driver = registry_text(list, device, SPDRP_SERVICE);
    identity.chip_name = chip_name(identity.vendor_id, identity.product_id);
    return identity;
}

} // namespace setupapi

std::optional<AdapterIdentity> adapter_of(const std::string &port_path, const std::string &) {
    const std::string wanted = windows_port_name(port_path);
    std::optional<AdapterIdentity> found;
    each_com_port([&](const std::string &name, HDEVINFO list, SP_DEVINFO_DATA &device) {
        if (windows_port_name(name) != wanted)
            return false;
        found = setupapi::identity_of(list, device);
        return true;
    });
    return found;
}

std::vector<NamedAdapter> usb_serial_ports(const std::string &) {
    std::vector<NamedAdapter> ports;
    each_com_port([&](const std::string &name, HDEVINFO list, SP_DEVINFO_DATA &device) {
        if (auto identity = setupapi::identity_of(list, device))
            ports.push_back({name, *identity});
        return false;
    });
    // In number order: COM9 before COM10.
    std::ranges::sort(ports, [](const NamedAdapter &a, const NamedAdapter &b) {
        return std::pair(a.port.size(), a.port) < std::pair(b.port.size(), b.port);
    });
    return ports;
}
