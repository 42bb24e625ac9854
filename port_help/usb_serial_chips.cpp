#include "port_help/usb_serial_chips.h"

#include <array>

namespace {

struct KnownChip {
    std::uint16_t vendor_id;
    std::uint16_t product_id;
    const char *name;
};

constexpr std::uint16_t kWch = 0x1a86;
constexpr std::uint16_t kWinChipHead = 0x4348; // WCH's older vendor ID
constexpr std::uint16_t kSiliconLabs = 0x10c4;
constexpr std::uint16_t kFtdi = 0x0403;
constexpr std::uint16_t kProlific = 0x067b;

// The makers' own IDs only: the third-party products that the kernel's tables also list carry
// their own names, which the system gives as the product string.
constexpr std::array kKnownChips{
    KnownChip{kWch, 0x7523, "WCH CH340"},
    KnownChip{kWch, 0x7522, "WCH CH340"},
    KnownChip{kWch, 0x5523, "WCH CH341"},
    KnownChip{kWinChipHead, 0x5523, "WCH CH341"},
    KnownChip{kSiliconLabs, 0xea60, "Silicon Labs CP210x"},
    KnownChip{kSiliconLabs, 0xea61, "Silicon Labs CP210x"},
    KnownChip{kSiliconLabs, 0xea63, "Silicon Labs CP210x"},
    KnownChip{kSiliconLabs, 0xea70, "Silicon Labs CP2105"},
    KnownChip{kSiliconLabs, 0xea7a, "Silicon Labs CP2105"},
    KnownChip{kSiliconLabs, 0xea71, "Silicon Labs CP2108"},
    KnownChip{kSiliconLabs, 0xea7b, "Silicon Labs CP2108"},
    KnownChip{kFtdi, 0x6001, "FTDI FT232"},
    KnownChip{kFtdi, 0x6006, "FTDI FT232"},
    KnownChip{kFtdi, 0xfbfa, "FTDI FT232"},
    KnownChip{kFtdi, 0x6014, "FTDI FT232H"},
    KnownChip{kFtdi, 0x6015, "FTDI FT-X (FT231X, FT230X)"},
    KnownChip{kFtdi, 0x6010, "FTDI FT2232"},
    KnownChip{kFtdi, 0x6011, "FTDI FT4232H"},
    KnownChip{kProlific, 0x2303, "Prolific PL2303"},
    KnownChip{kProlific, 0x2304, "Prolific PL2303TB"},
    KnownChip{kProlific, 0x23a3, "Prolific PL2303GC"},
    KnownChip{kProlific, 0x23b3, "Prolific PL2303GB"},
    KnownChip{kProlific, 0x23c3, "Prolific PL2303GT"},
    KnownChip{kProlific, 0x23d3, "Prolific PL2303GL"},
    KnownChip{kProlific, 0x23e3, "Prolific PL2303GE"},
    KnownChip{kProlific, 0x23f3, "Prolific PL2303GS"},
};

struct DriverFamily {
    const char *driver;
    const char *name;
};

// Linux's drivers, each serving one maker's chips under whatever IDs a product was given.
constexpr std::array kDriverFamilies{
    DriverFamily{"ch341", "WCH CH340/CH341"},
    DriverFamily{"cp210x", "Silicon Labs CP210x"},
    DriverFamily{"ftdi_sio", "FTDI"},
    DriverFamily{"pl2303", "Prolific PL2303"},
};

} // namespace

std::optional<std::string> converter_chip(std::uint16_t vendor_id, std::uint16_t product_id) {
    for (const auto &chip : kKnownChips) {
        if (chip.vendor_id == vendor_id && chip.product_id == product_id)
            return chip.name;
    }
    return std::nullopt;
}

std::string chip_name(std::optional<std::uint16_t> vendor_id,
                      std::optional<std::uint16_t> product_id, const std::string &driver) {
    if (vendor_id && product_id) {
        if (auto chip = converter_chip(*vendor_id, *product_id))
            return *chip;
    }
    for (const auto &family : kDriverFamilies) {
        if (driver == family.driver)
            return family.name;
    }
    if (vendor_id == kFtdi)
        return "FTDI";
    return {};
}
