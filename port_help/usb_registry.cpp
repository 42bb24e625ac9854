#include "port_help/usb_registry.h"
#include "port_help/usb_serial_chips.h"

#include <algorithm>

namespace {

std::string text_of(const RegistryEntry &entry, const char *key) {
    auto found = entry.texts.find(key);
    return found == entry.texts.end() ? std::string() : found->second;
}

std::optional<long long> number_of(const RegistryEntry &entry, const char *key) {
    auto found = entry.numbers.find(key);
    if (found == entry.numbers.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::uint16_t> usb_id(const RegistryEntry &entry, const char *key) {
    auto number = number_of(entry, key);
    if (!number || *number < 0 || *number > 0xffff)
        return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

} // namespace

std::optional<AdapterIdentity> usb_identity_of_chain(const std::vector<RegistryEntry> &chain) {
    auto is_device = [](const RegistryEntry &entry) {
        return entry.kind == RegistryEntry::Kind::usb_device;
    };
    auto device = std::ranges::find_if(chain, is_device);
    if (device == chain.end())
        return std::nullopt;
    AdapterIdentity identity;
    identity.vendor_id = usb_id(*device, kUsbVendorIdKey);
    identity.product_id = usb_id(*device, kUsbProductIdKey);
    if (!identity.vendor_id || !identity.product_id)
        return std::nullopt;
    identity.maker = text_of(*device, kUsbMakerKey);
    identity.product = text_of(*device, kUsbProductKey);
    identity.serial = text_of(*device, kUsbSerialKey);
    auto interface = std::find_if(chain.begin(), device, [](const RegistryEntry &entry) {
        return entry.kind == RegistryEntry::Kind::usb_interface;
    });
    if (interface != device) {
        auto number = number_of(*interface, kUsbInterfaceNumberKey);
        if (number && *number >= 0 && *number <= 0xff)
            identity.interface_number = static_cast<unsigned>(*number);
    }
    identity.chip_name = chip_name(identity.vendor_id, identity.product_id);
    return identity;
}
