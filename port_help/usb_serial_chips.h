// The USB serial converter chips that sensors are sold with, by the IDs they report: so that help
// can say "a CH340 adapter" rather than "USB device 1a86:7523", and tell a converter that lacks
// its driver from any other USB device. The IDs come from the Linux kernel's own driver tables
// (ch341.c, cp210x.c, ftdi_sio_ids.h, pl2303.h) and the usb.ids list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The chip of a known converter, such as "WCH CH340", by its exact vendor and product IDs;
// nothing for any other device. Exact, so that a hub or a programmer of the same maker is never
// taken for a serial converter.
std::optional<std::string> converter_chip(std::uint16_t vendor_id, std::uint16_t product_id);

// A common name for the chip behind a serial port: converter_chip() when the IDs are known, else
// the family that the maker's vendor ID or the port's driver shows (a rebranded CP2102 is still
// served by cp210x, and every FTDI product is a serial chip); empty when none of them tells.
// `driver` is the system's name for the port's driver: Linux's ch341, cp210x, ftdi_sio or
// pl2303, or empty.
std::string chip_name(std::optional<std::uint16_t> vendor_id,
                      std::optional<std::uint16_t> product_id, const std::string &driver = "");
