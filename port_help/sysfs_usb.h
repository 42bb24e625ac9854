// Linux's sysfs as the adapter and the system's findings read it: USB devices, their interfaces
// and the ttys on them, under a root that is a parameter, so that tests read trees of their own.
// Defined in adapter_linux.cpp.
#pragma once

#include "port_help/adapter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sysfs {

// The adapter of the tty that the kernel names `tty_name` (ttyUSB0, ttyACM0).
std::optional<AdapterIdentity> adapter_of_tty(const std::string &tty_name,
                                              const std::string &sys_dir);

// One interface of a USB device, seen from the device.
struct UsbInterface {
    AdapterIdentity adapter; // the device's identity, with this interface's number and driver
    bool has_tty = false;    // a driver made a tty of it
};

// Every interface of every USB device the system lists.
std::vector<UsbInterface> usb_interfaces(const std::string &sys_dir);

} // namespace sysfs
