// Windows' device IDs read as adapter_win32.cpp reads them from SetupAPI: the vendor, product and
// interface in hardware IDs of USB, FTDI's bus and others, and the serial number that ends a USB
// device's instance ID unless Windows made it up.
#include "port_help/windows_device_ids.h"

#include <QtTest>

// QTest hands the rows' HardwareIds to the test through Qt's meta-type system. The macro
// specialises a Qt template, so it stays at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(HardwareIds)

namespace {

// Both sides are compared as this text, so a failure prints readable IDs: ids(0x0403, 0x6010, 1)
// becomes "vendor 403 product 6010 interface 1".
QString describe(const HardwareIds &ids) {
    auto field = [](const auto &value) {
        // Tests whether a value is held, not whether it is nonzero: interface 0 would print "0",
        // while a missing one prints "-".
        return value ? QString::number(*value, 16) : QString("-");
    };
    return QString("vendor %1 product %2 interface %3")
        .arg(field(ids.vendor_id), field(ids.product_id), field(ids.interface_number));
}

// An empty {} stands for an ID that must not be found; leaving out the third argument expects no
// interface number.
HardwareIds ids(std::optional<std::uint16_t> vendor_id, std::optional<std::uint16_t> product_id,
                std::optional<unsigned> interface_number = std::nullopt) {
    return {vendor_id, product_id, interface_number};
}

} // namespace

class WindowsDeviceIdsTest : public QObject {
    Q_OBJECT

  private slots:
    void hardwareIds_data() {
        QTest::addColumn<QString>("hardware_id");
        QTest::addColumn<HardwareIds>("expected");
        QTest::newRow("USB with the revision")
            << "USB\\VID_1A86&PID_7523&REV_0264" << ids(0x1a86, 0x7523);
        QTest::newRow("USB without") << "USB\\VID_10C4&PID_EA60" << ids(0x10c4, 0xea60);
        QTest::newRow("small letters") << "usb\\vid_10c4&pid_ea60" << ids(0x10c4, 0xea60);
        QTest::newRow("FTDI's bus driver")
            << "FTDIBUS\\COMPORT&VID_0403&PID_6001" << ids(0x0403, 0x6001);
        // Here plus signs part the fields, and the text after the product must not run into it.
        QTest::newRow("FTDI's bus, an instance ID")
            << "FTDIBUS\\VID_0403+PID_6010+FT4ABCDEA\\0000" << ids(0x0403, 0x6010);
        QTest::newRow("a function of a composite device")
            << "USB\\VID_0403&PID_6010&MI_01" << ids(0x0403, 0x6010, 1);
        QTest::newRow("a USB device's instance ID with its serial number")
            << "USB\\VID_0403&PID_6001\\A50285BI" << ids(0x0403, 0x6001);
        QTest::newRow("a built-in port") << "ACPI\\PNP0501" << ids({}, {});
        // VID and PID are followed by an ampersand instead of an underscore, so neither may be
        // read.
        QTest::newRow("a Bluetooth port")
            << "BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_VID&0001005d_PID&223b"
            << ids({}, {});
        // Exactly four hexadecimal digits count, and a bad vendor leaves the product readable. The
        // five digits of the next row must not be cut to 1A86.
        QTest::newRow("a vendor ID too short") << "USB\\VID_1A8&PID_7523" << ids({}, 0x7523);
        QTest::newRow("a vendor ID too long") << "USB\\VID_1A860&PID_7523" << ids({}, 0x7523);
        QTest::newRow("a vendor ID not in hexadecimal")
            << "USB\\VID_1AZ6&PID_7523" << ids({}, 0x7523);
        // "-1A8" fills four characters, but a number parser that takes signs would let it through.
        QTest::newRow("a sign in the vendor ID") << "USB\\VID_-1A8&PID_7523" << ids({}, 0x7523);
        QTest::newRow("nothing") << "" << ids({}, {});
    }
    void hardwareIds() {
        QFETCH(QString, hardware_id);
        QFETCH(HardwareIds, expected);
        QCOMPARE(describe(hardware_ids_of(hardware_id.toStdString())), describe(expected));
    }

    void serialOfInstanceId_data() {
        QTest::addColumn<QString>("instance_id");
        QTest::addColumn<QString>("serial");
        QTest::newRow("FTDI's serial number") << "USB\\VID_0403&PID_6001\\A50285BI"
                                              << "A50285BI";
        QTest::newRow("a CP210x's") << "USB\\VID_10C4&PID_EA60\\0001"
                                    << "0001";
        // The last part holds ampersands, unlike the two serial numbers above, and gives an empty
        // result.
        QTest::newRow("made up by Windows") << "USB\\VID_1A86&PID_7523\\5&2C0B3B4D&0&2"
                                            << "";
        // Without a backslash the whole text must not pass for a serial number.
        QTest::newRow("no parts") << "USB"
                                  << "";
        QTest::newRow("nothing after the last backslash") << "USB\\VID_1A86&PID_7523\\"
                                                          << "";
    }
    void serialOfInstanceId() {
        QFETCH(QString, instance_id);
        QFETCH(QString, serial);
        QCOMPARE(QString::fromStdString(serial_of_instance_id(instance_id.toStdString())), serial);
    }
};

QTEST_GUILESS_MAIN(WindowsDeviceIdsTest)
#include "windows_device_ids_test.moc"
