// The findings on macOS: a known converter plugged in with no serial port below it, which on the
// macOS versions without a driver for its chip means the maker's driver is to be installed, and
// no USB serial device at all. The candidate ports and the trees of a SystemView serve Linux and
// are not read here.
#include "port_help/iokit_usb_macos.h"
#include "port_help/system_findings.h"
#include "port_help/usb_serial_chips.h"

#include <IOKit/serial/IOSerialKeys.h>

namespace {

// The USB device's class since OS X 10.11.
constexpr const char *kUsbDeviceClass = "IOUSBHostDevice";

bool has_serial_port_below(io_registry_entry_t device) {
    io_iterator_t found = IO_OBJECT_NULL;
    if (IORegistryEntryCreateIterator(device, kIOServicePlane, kIORegistryIterateRecursively,
                                      &found) != KERN_SUCCESS)
        return false;
    iokit::Object below(found);
    while (io_object_t next = IOIteratorNext(below.get())) {
        iokit::Object entry(next);
        if (IOObjectConformsTo(entry.get(), kIOSerialBSDServiceValue))
            return true;
    }
    return false;
}

} // namespace

std::vector<Finding> system_findings(const std::vector<std::string> &, const SystemView &,
                                     const std::vector<NamedAdapter> &usb_ports) {
    std::vector<Finding> findings;
    iokit::each_service(kUsbDeviceClass, [&](io_object_t device) {
        auto adapter = usb_identity_of_chain({iokit::registry_entry(device)});
        if (adapter && converter_chip(*adapter->vendor_id, *adapter->product_id) &&
            !has_serial_port_below(device)) {
            Finding finding;
            finding.kind = FindingKind::converter_driver_missing;
            finding.adapter = *adapter;
            findings.push_back(finding);
        }
        return false;
    });
    if (findings.empty() && usb_ports.empty())
        findings.push_back(Finding{});
    return findings;
}
