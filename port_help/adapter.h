// The adapter behind a serial port: the USB device that the system says the port belongs to, with
// its IDs, its maker's strings and the chip it is built on, so that help for a sensor that is not
// found can name what is plugged in. Each system reads its own registry: sysfs on Linux
// (adapter_linux.cpp), SetupAPI on Windows (adapter_win32.cpp), IOKit on macOS
// (adapter_macos.cpp).
#pragma once

#include "device_link/system_dirs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AdapterIdentity {
    std::optional<std::uint16_t> vendor_id;
    std::optional<std::uint16_t> product_id;
    std::string maker;     // as the device or its driver names the maker, where the system says
    std::string product;   // as the device names itself
    std::string serial;    // the device's serial number, where it has one
    std::string chip_name; // a common name of a known converter chip (usb_serial_chips.h)
    // The system's driver of the port: Linux's interface driver (ch341, cp210x, ftdi_sio,
    // pl2303, cdc_acm; usbfs when a program has claimed the device), Windows' driver service,
    // macOS's driver class.
    std::string driver;
    // Which interface of the USB device: adapters with several ports have one per port.
    std::optional<unsigned> interface_number;

    bool operator==(const AdapterIdentity &) const = default;
};

// The USB adapter of the serial port `port_path` (a name a discovery pass tries: /dev/tty.x or a
// link to a tty on Linux and macOS, COM7 or \\.\COM7 on Windows); nothing when the system knows
// no USB device behind it: a built-in port, a pseudo-terminal, a port that is not there.
// `sys_dir` is where Linux's sysfs is read; the other systems ignore it.
std::optional<AdapterIdentity> adapter_of(const std::string &port_path,
                                          const std::string &sys_dir = kSysDir);

// The adapter as the system names it, for both front ends: "WCH CH340 (QinHeng), USB 1a86:7523,
// serial A1B2"; the parts the system does not give are left out.
std::string adapter_description(const AdapterIdentity &adapter);

struct NamedAdapter {
    std::string port; // the system's own name: /dev/ttyUSB0, COM7, /dev/cu.usbserial-10
    AdapterIdentity adapter;

    bool operator==(const NamedAdapter &) const = default;
};

// Every serial port with a USB device behind it that the system lists, whether or not a
// discovery pass tries it under that name.
std::vector<NamedAdapter> usb_serial_ports(const std::string &sys_dir = kSysDir);
