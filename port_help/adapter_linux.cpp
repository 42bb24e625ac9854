// The adapter behind a port on Linux, from sysfs. A tty's entry in class/tty leads through its
// `device` link to the USB interface (ttyACM0 hangs on it directly, ttyUSB0 on a port device
// below it); the first directory above that has idVendor is the USB device, whose files hold the
// IDs and the strings the device reported.
#include "device_link/port_candidates.h"
#include "port_help/sysfs_usb.h"
#include "port_help/usb_serial_chips.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs file, empty when there is none.
std::string first_line(const fs::path &file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

template <typename Number> std::optional<Number> hex_number(const std::string &text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

bool is_usb_device(const fs::path &dir) {
    std::error_code error;
    return fs::is_regular_file(dir / "idVendor", error);
}

bool is_usb_interface(const fs::path &dir) {
    std::error_code error;
    return fs::is_regular_file(dir / "bInterfaceNumber", error);
}

// The name of the driver bound to `dir`, empty when none is.
std::string driver_of(const fs::path &dir) {
    std::error_code error;
    fs::path target = fs::read_symlink(dir / "driver", error);
    return error ? std::string() : target.filename().string();
}

AdapterIdentity identity_of_device(const fs::path &device) {
    AdapterIdentity identity;
    identity.vendor_id = hex_number<std::uint16_t>(first_line(device / "idVendor"));
    identity.product_id = hex_number<std::uint16_t>(first_line(device / "idProduct"));
    identity.maker = first_line(device / "manufacturer");
    identity.product = first_line(device / "product");
    identity.serial = first_line(device / "serial");
    identity.chip_name = chip_name(identity.vendor_id, identity.product_id);
    return identity;
}

void add_interface(AdapterIdentity &identity, const fs::path &interface) {
    identity.interface_number = hex_number<unsigned>(first_line(interface / "bInterfaceNumber"));
    identity.driver = driver_of(interface);
    identity.chip_name = chip_name(identity.vendor_id, identity.product_id, identity.driver);
}

// A tty below `interface`: ttyUSB0 straight below it, or ttyACM0 in its tty directory.
bool has_tty(const fs::path &interface) {
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(interface, error)) {
        if (entry.path().filename().string().starts_with("tty") && entry.is_directory(error))
            return true;
    }
    return false;
}

} // namespace

namespace sysfs {

std::optional<AdapterIdentity> adapter_of_tty(const std::string &tty_name,
                                              const std::string &sys_dir) {
    std::error_code error;
    const fs::path root = fs::canonical(sys_dir, error);
    if (error)
        return std::nullopt;
    fs::path dir = fs::canonical(fs::path(sys_dir) / "class" / "tty" / tty_name / "device", error);
    if (error)
        return std::nullopt; // a virtual console or a pseudo-terminal: no device at all
    fs::path interface;
    for (; dir != root && dir != dir.root_path(); dir = dir.parent_path()) {
        if (is_usb_device(dir)) {
            AdapterIdentity identity = identity_of_device(dir);
            if (!interface.empty())
                add_interface(identity, interface);
            return identity;
        }
        if (is_usb_interface(dir))
            interface = dir;
    }
    return std::nullopt; // a built-in port, or one on another bus
}

std::vector<UsbInterface> usb_interfaces(const std::string &sys_dir) {
    std::error_code error;
    std::vector<fs::path> devices;
    for (const auto &listed :
         fs::directory_iterator(fs::path(sys_dir) / "bus/usb/devices", error)) {
        fs::path device = fs::canonical(listed.path(), error);
        if (!error && is_usb_device(device))
            devices.push_back(device); // the interfaces, listed beside the devices, come below
    }
    std::ranges::sort(devices);
    std::vector<UsbInterface> interfaces;
    for (const auto &device : devices) {
        const AdapterIdentity identity = identity_of_device(device);
        const auto first = interfaces.size();
        for (const auto &entry : fs::directory_iterator(device, error)) {
            if (!is_usb_interface(entry.path()))
                continue;
            UsbInterface found{identity, has_tty(entry.path())};
            add_interface(found.adapter, entry.path());
            interfaces.push_back(found);
        }
        std::sort(interfaces.begin() + static_cast<std::ptrdiff_t>(first), interfaces.end(),
                  [](const UsbInterface &a, const UsbInterface &b) {
                      return a.adapter.interface_number < b.adapter.interface_number;
                  });
    }
    return interfaces;
}

} // namespace sysfs

std::optional<AdapterIdentity> adapter_of(const std::string &port_path,
                                          const std::string &sys_dir) {
    // The kernel's name of the tty: the last target of the port's links (tty.x -> ttyUSB0).
    return sysfs::adapter_of_tty(follow_links(port_path).filename().string(), sys_dir);
}

std::vector<NamedAdapter> usb_serial_ports(const std::string &sys_dir) {
    std::vector<NamedAdapter> ports;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(fs::path(sys_dir) / "class/tty", error)) {
        const std::string name = entry.path().filename().string();
        if (auto adapter = sysfs::adapter_of_tty(name, sys_dir))
            ports.push_back({"/dev/" + name, *adapter});
    }
    std::ranges::sort(ports, {}, &NamedAdapter::port);
    return ports;
}
