// The adapter behind a port on macOS, from the I/O Registry: each serial port is an
// IOSerialBSDClient whose callout (/dev/cu.x) and dial-in (/dev/tty.x) names are its properties;
// above it in the service plane sit its driver, the USB interface and the USB device, which carry
// the IDs and the strings the device reported.
#include "device_link/iokit_usb_macos.h"
#include "device_link/usb_serial_chips.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/serial/IOSerialKeys.h>

#include <algorithm>
#include <cstring>

namespace {

// The USB properties' names, as I/O Kit's USB headers define them.
constexpr const char *kVendorIdKey = "idVendor";
constexpr const char *kProductIdKey = "idProduct";
constexpr const char *kInterfaceNumberKey = "bInterfaceNumber";
constexpr const char *kMakerKey = "USB Vendor Name";
constexpr const char *kProductKey = "USB Product Name";
constexpr const char *kSerialKey = "USB Serial Number";

// A Core Foundation object, released with its scope.
class CfObject {
  public:
    explicit CfObject(CFTypeRef object) : object_(object) {}
    ~CfObject() {
        if (object_)
            CFRelease(object_);
    }
    CfObject(const CfObject &) = delete;
    CfObject &operator=(const CfObject &) = delete;

    CFTypeRef get() const { return object_; }

  private:
    CFTypeRef object_;
};

CfObject property(io_registry_entry_t entry, const char *key, IOOptionBits search) {
    CfObject name(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
    if (!name.get())
        return CfObject(nullptr);
    return CfObject(IORegistryEntrySearchCFProperty(
        entry, kIOServicePlane, static_cast<CFStringRef>(name.get()), kCFAllocatorDefault, search));
}

std::string text_of(const CfObject &value) {
    if (!value.get() || CFGetTypeID(value.get()) != CFStringGetTypeID())
        return {};
    auto text = static_cast<CFStringRef>(value.get());
    CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (!CFStringGetCString(text, utf8.data(), size, kCFStringEncodingUTF8))
        return {};
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

std::optional<long long> number_of(const CfObject &value) {
    long long number = 0;
    if (!value.get() || CFGetTypeID(value.get()) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberLongLongType, &number))
        return std::nullopt;
    return number;
}

std::optional<std::uint16_t> usb_id(const CfObject &value) {
    auto number = number_of(value);
    if (!number || *number < 0 || *number > 0xffff)
        return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

// The class of the port's provider, which is its driver (AppleUSBFTDI, AppleUSBCHCOM, ...).
std::string driver_of(io_registry_entry_t port) {
    io_registry_entry_t parent = IO_OBJECT_NULL;
    if (IORegistryEntryGetParentEntry(port, kIOServicePlane, &parent) != KERN_SUCCESS)
        return {};
    iokit::Object provider(parent);
    io_name_t name = {};
    if (IOObjectGetClass(provider.get(), name) != KERN_SUCCESS)
        return {};
    return name;
}

// Calls `visit` with each serial port's service and its callout and dial-in names.
template <typename Visit> void each_serial_port(Visit visit) {
    iokit::each_service(kIOSerialBSDServiceValue, [&](io_object_t port) {
        return visit(port, text_of(property(port, kIOCalloutDeviceKey, 0)),
                     text_of(property(port, kIODialinDeviceKey, 0)));
    });
}

constexpr IOOptionBits kUpToTheDevice = kIORegistryIterateRecursively | kIORegistryIterateParents;

std::optional<AdapterIdentity> port_identity(io_object_t port) {
    auto identity = iokit::usb_identity(port, kUpToTheDevice);
    if (identity)
        identity->driver = driver_of(port);
    return identity;
}

} // namespace

namespace iokit {

std::optional<AdapterIdentity> usb_identity(io_registry_entry_t entry, IOOptionBits search) {
    AdapterIdentity identity;
    identity.vendor_id = usb_id(property(entry, kVendorIdKey, search));
    identity.product_id = usb_id(property(entry, kProductIdKey, search));
    if (!identity.vendor_id || !identity.product_id)
        return std::nullopt;
    identity.maker = text_of(property(entry, kMakerKey, search));
    identity.product = text_of(property(entry, kProductKey, search));
    identity.serial = text_of(property(entry, kSerialKey, search));
    if (auto number = number_of(property(entry, kInterfaceNumberKey, search)))
        identity.interface_number = static_cast<unsigned>(*number);
    identity.chip_name = chip_name(identity.vendor_id, identity.product_id);
    return identity;
}

} // namespace iokit

std::optional<AdapterIdentity> adapter_of(const std::string &port_path, const std::string &) {
    std::optional<AdapterIdentity> found;
    each_serial_port([&](io_object_t port, const std::string &callout, const std::string &dialin) {
        if (port_path != callout && port_path != dialin)
            return false;
        found = port_identity(port);
        return true;
    });
    return found;
}

std::vector<NamedAdapter> usb_serial_ports(const std::string &) {
    std::vector<NamedAdapter> ports;
    each_serial_port([&](io_object_t port, const std::string &callout, const std::string &) {
        if (auto identity = port_identity(port))
            ports.push_back({callout, *identity});
        return false;
    });
    std::ranges::sort(ports, {}, &NamedAdapter::port);
    return ports;
}
