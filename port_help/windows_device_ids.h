// What Windows' device IDs say about a USB serial adapter: the vendor, product and interface in a
// hardware ID (USB\VID_1A86&PID_7523&REV_0264, FTDIBUS\COMPORT&VID_0403&PID_6001,
// USB\VID_0403&PID_6010&MI_01) and the serial number at the end of a USB device's instance ID
// (USB\VID_0403&PID_6001\A50285BI). Pure functions, so that they build and are tested on every
// system; adapter_win32.cpp reads the IDs through SetupAPI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HardwareIds {
    std::optional<std::uint16_t> vendor_id;
    std::optional<std::uint16_t> product_id;
    std::optional<unsigned> interface_number; // MI_xx: one function of a composite device

    bool operator==(const HardwareIds &) const = default;
};

// The IDs in a hardware or instance ID, in any case of letters; each one missing when the ID has
// no well-formed field of its own for it.
HardwareIds hardware_ids_of(std::string_view hardware_id);

// The serial number that ends a USB device's instance ID when the device reports one; empty when
// Windows made that ending up itself (5&2c0b3b4d&0&2, always with an &).
std::string serial_of_instance_id(std::string_view instance_id);
