// A serial port's USB adapter as macOS's I/O Registry shows it: the port's service and the entries
// above it in the service plane (its driver, the USB interface, the USB device, then the hubs up to
// the controller). What is read from which entry is decided here, over plain values, so that it is
// tested on every system; adapter_macos.cpp walks the registry and reads the properties.
#pragma once

#include "port_help/adapter.h"

#include <map>
#include <string>
#include <vector>

// The property names, as I/O Kit's USB headers define them.
inline constexpr const char *kUsbVendorIdKey = "idVendor";
inline constexpr const char *kUsbProductIdKey = "idProduct";
inline constexpr const char *kUsbInterfaceNumberKey = "bInterfaceNumber";
inline constexpr const char *kUsbMakerKey = "USB Vendor Name";
inline constexpr const char *kUsbProductKey = "USB Product Name";
inline constexpr const char *kUsbSerialKey = "USB Serial Number";

// One entry of the registry, with the properties of the names above that it holds.
struct RegistryEntry {
    enum class Kind { other, usb_interface, usb_device };
    Kind kind = Kind::other;
    std::map<std::string, std::string> texts;
    std::map<std::string, long long> numbers;
};

// The identity of the USB device of `chain`, a port's service first and then its parents in turn:
// the IDs and the strings of the first USB device entry alone (a device without a maker or a serial
// string has none, whatever a hub above it has), and the number of the first USB interface below
// it. Nothing when the chain reaches no USB device, or its device has no vendor or product ID.
// `driver` is set by the caller.
std::optional<AdapterIdentity> usb_identity_of_chain(const std::vector<RegistryEntry> &chain);
