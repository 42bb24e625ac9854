// The adapter that macOS's I/O Registry gives a serial port, from chains of registry entries of
// the test's own (the port's service first, then each parent): the strings and IDs are the USB
// device's own, never those of a hub above it, and the interface number is the one below it.
#include "port_help/usb_registry.h"

#include <QtTest>
#include <optional>

using MaybeAdapter = std::optional<AdapterIdentity>;
using Chain = std::vector<RegistryEntry>;
Q_DECLARE_METATYPE(MaybeAdapter)
Q_DECLARE_METATYPE(Chain)

namespace {

using Kind = RegistryEntry::Kind;

QString describe(const MaybeAdapter &adapter) {
    if (!adapter)
        return "no adapter";
    auto id = [](const std::optional<std::uint16_t> &value) {
        return value ? QString("%1").arg(*value, 4, 16, QChar('0')) : QString("-");
    };
    return QString("%1:%2 maker=%3 product=%4 serial=%5 chip=%6 interface=%7")
        .arg(id(adapter->vendor_id), id(adapter->product_id),
             QString::fromStdString(adapter->maker), QString::fromStdString(adapter->product),
             QString::fromStdString(adapter->serial), QString::fromStdString(adapter->chip_name))
        .arg(adapter->interface_number ? QString::number(*adapter->interface_number) : "-");
}

// The serial port's service and its driver, which hold none of the USB properties.
const RegistryEntry kPort{Kind::other, {{"IOCalloutDevice", "/dev/cu.usbserial-10"}}, {}};
const RegistryEntry kDriver{Kind::other, {}, {}};

RegistryEntry interface(long long number) {
    return {Kind::usb_interface, {}, {{kUsbInterfaceNumberKey, number}}};
}

RegistryEntry device(long long vendor_id, long long product_id, const char *maker,
                     const char *product, const char *serial) {
    RegistryEntry entry{Kind::usb_device, {}, {}};
    entry.numbers = {{kUsbVendorIdKey, vendor_id}, {kUsbProductIdKey, product_id}};
    if (maker)
        entry.texts[kUsbMakerKey] = maker;
    if (product)
        entry.texts[kUsbProductKey] = product;
    if (serial)
        entry.texts[kUsbSerialKey] = serial;
    return entry;
}

// A hub that names its maker and has a serial number, with the controller's root above it.
const RegistryEntry kHub = device(0x05e3, 0x0610, "GenesysLogic", "USB2.1 Hub", "HUB-77");
const RegistryEntry kRoot{Kind::other, {}, {{kUsbVendorIdKey, 0x106b}}};

AdapterIdentity identity(std::uint16_t vendor_id, std::uint16_t product_id, const char *maker,
                         const char *product, const char *serial, const char *chip,
                         std::optional<unsigned> interface) {
    return {vendor_id, product_id, maker, product, serial, chip, "", interface};
}

} // namespace

class UsbRegistryTest : public QObject {
    Q_OBJECT

  private slots:
    void identityOfTheFirstUsbDevice_data() {
        QTest::addColumn<Chain>("chain");
        QTest::addColumn<MaybeAdapter>("expected");

        // A CH340 reports no maker and no serial string: the hub's are not its own.
        QTest::newRow("CH340 under a hub with a maker and a serial")
            << Chain{kPort,        kDriver,
                     interface(0), device(0x1a86, 0x7523, nullptr, "USB Serial", nullptr),
                     kHub,         kRoot}
            << MaybeAdapter(identity(0x1a86, 0x7523, "", "USB Serial", "", "WCH CH340", 0));
        QTest::newRow("CP2102 with strings of its own, under the same hub")
            << Chain{kPort,
                     kDriver,
                     interface(0),
                     device(0x10c4, 0xea60, "Silicon Labs", "CP2102 USB to UART Bridge Controller",
                            "0001"),
                     kHub,
                     kRoot}
            << MaybeAdapter(identity(0x10c4, 0xea60, "Silicon Labs",
                                     "CP2102 USB to UART Bridge Controller", "0001",
                                     "Silicon Labs CP210x", 0));
        QTest::newRow("second port of an FT2232")
            << Chain{kPort, kDriver, interface(1),
                     device(0x0403, 0x6010, "FTDI", "Dual RS232-HS", nullptr), kRoot}
            << MaybeAdapter(
                   identity(0x0403, 0x6010, "FTDI", "Dual RS232-HS", "", "FTDI FT2232", 1));
        QTest::newRow("device without interface entry below it")
            << Chain{kPort, device(0x1209, 0x2201, "Quenlor", "Air sensor", "QS-000417"), kHub}
            << MaybeAdapter(identity(0x1209, 0x2201, "Quenlor", "Air sensor", "QS-000417", "",
                                     std::nullopt));
        // The hub's IDs would name the wrong device.
        QTest::newRow("device without IDs under a hub")
            << Chain{kPort, kDriver, interface(0),
                     RegistryEntry{Kind::usb_device, {{kUsbProductKey, "USB Serial"}}, {}}, kHub}
            << MaybeAdapter();
        QTest::newRow("vendor ID out of range")
            << Chain{kPort, kDriver, interface(0),
                     device(0x10000, 0x7523, nullptr, nullptr, nullptr)}
            << MaybeAdapter();
        QTest::newRow("built-in port, no USB device")
            << Chain{kPort, kDriver, kRoot} << MaybeAdapter();
        QTest::newRow("empty chain") << Chain{} << MaybeAdapter();
    }

    void identityOfTheFirstUsbDevice() {
        QFETCH(Chain, chain);
        QFETCH(MaybeAdapter, expected);
        QCOMPARE(describe(usb_identity_of_chain(chain)), describe(expected));
        QCOMPARE(usb_identity_of_chain(chain), expected);
    }
};

QTEST_GUILESS_MAIN(UsbRegistryTest)
#include "usb_registry_test.moc"
