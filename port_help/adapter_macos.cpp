// The adapter behind a port on macOS, from the I/O Registry: each serial port is an
// IOSerialBSDClient whose callout (/dev/cu.x) and dial-in (/dev/tty.x) names are its properties;
// above it in the service plane sit its driver, the USB interface and the USB device, which carry
// the IDs and the strings the device reported. The walk stops at that device: a hub above it has
// strings of its own, which are not the adapter's.
#include "port_help/iokit_usb_macos.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/serial/IOSerialKeys.h>

#include <algorithm>
#include <cstring>

namespace {

// The USB classes: IOUSBHostDevice and IOUSBHostInterface since OS X 10.11, IOUSBDevice and
// IOUSBInterface before.
constexpr const char *kUsbDeviceClasses[] = {"IOUSBHostDevice", "IOUSBDevice"};
constexpr const char *kUsbInterfaceClasses[] = {"IOUSBHostInterface", "IOUSBInterface"};

constexpr const char *kTextKeys[] = {kUsbMakerKey, kUsbProductKey, kUsbSerialKey};
constexpr const char *kNumberKeys[] = {kUsbVendorIdKey, kUsbProductIdKey, kUsbInterfaceNumberKey};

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

// The property `key` of `entry` itself, never searched for among its parents.
CfObject property(io_registry_entry_t entry, const char *key) {
    CfObject name(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
    if (!name.get())
        return CfObject(nullptr);
    return CfObject(IORegistryEntryCreateCFProperty(entry, static_cast<CFStringRef>(name.get()),
                                                    kCFAllocatorDefault, 0));
}

std::optional<std::string> text_of(const CfObject &value) {
    if (!value.get() || CFGetTypeID(value.get()) != CFStringGetTypeID())
        return std::nullopt;
    auto text = static_cast<CFStringRef>(value.get());
    CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (!CFStringGetCString(text, utf8.data(), size, kCFStringEncodingUTF8))
        return std::nullopt;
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

bool conforms_to_any(io_registry_entry_t entry, const auto &class_names) {
    return std::ranges::any_of(class_names, [&](const char *class_name) {
        return IOObjectConformsTo(entry, class_name) != 0;
    });
}

// `entry` and its parents in the service plane, each with its first parent, up to the first USB
// device or the registry's root.
void climb_to_usb_device(io_registry_entry_t entry, std::vector<RegistryEntry> &chain) {
    chain.push_back(iokit::registry_entry(entry));
    if (chain.back().kind == RegistryEntry::Kind::usb_device)
        return;
    io_registry_entry_t parent = IO_OBJECT_NULL;
    if (IORegistryEntryGetParentEntry(entry, kIOServicePlane, &parent) != KERN_SUCCESS)
        return;
    iokit::Object held(parent);
    climb_to_usb_device(held.get(), chain);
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
        return visit(port, text_of(property(port, kIOCalloutDeviceKey)).value_or(""),
                     text_of(property(port, kIODialinDeviceKey)).value_or(""));
    });
}

std::optional<AdapterIdentity> port_identity(io_object_t port) {
    std::vector<RegistryEntry> chain;
    climb_to_usb_device(port, chain);
    auto identity = usb_identity_of_chain(chain);
    if (identity)
        identity->driver = driver_of(port);
    return identity;
}

} // namespace

namespace iokit {

RegistryEntry registry_entry(io_registry_entry_t entry) {
    RegistryEntry read;
    if (conforms_to_any(entry, kUsbDeviceClasses))
        read.kind = RegistryEntry::Kind::usb_device;
    else if (conforms_to_any(entry, kUsbInterfaceClasses))
        read.kind = RegistryEntry::Kind::usb_interface;
    else
        return read;
    for (const char *key : kTextKeys)
        if (auto text = text_of(property(entry, key)))
            read.texts[key] = *text;
    for (const char *key : kNumberKeys)
        if (auto number = number_of(property(entry, key)))
            read.numbers[key] = *number;
    return read;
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
