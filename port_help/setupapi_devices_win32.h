// Windows' device lists through SetupAPI, as the adapter and the system's findings read them.
// Defined in adapter_win32.cpp.
#pragma once

#include "port_help/adapter.h"

#include <windows.h>

#include <setupapi.h>

#include <optional>
#include <string>

namespace setupapi {

// A list of devices from SetupDiGetClassDevsW, destroyed with its scope; empty when the system
// gave none.
class DeviceList {
  public:
    explicit DeviceList(HDEVINFO list) : list_(list) {}
    ~DeviceList();
    DeviceList(const DeviceList &) = delete;
    DeviceList &operator=(const DeviceList &) = delete;

    HDEVINFO handle() const { return list_; }
    // The device at `index`; false past the last one.
    bool device(DWORD index, SP_DEVINFO_DATA &device) const;

  private:
    HDEVINFO list_;
};

// The USB adapter that a listed device is or belongs to; nothing when its IDs name no USB
// vendor and product (a built-in port, a Bluetooth port).
std::optional<AdapterIdentity> identity_of(HDEVINFO list, SP_DEVINFO_DATA &device);

} // namespace setupapi
