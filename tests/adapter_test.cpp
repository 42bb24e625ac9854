// The adapter behind a port on Linux, read from a sysfs tree of the test's own: a CH340 with no
// serial number, a CP210x with one, an FTDI chip with two ports, a CDC ACM device, and ttys with
// no USB device behind them. Ports are asked for as a pass names them: links in a device
// directory of the test's own.
#include "port_help/adapter.h"
#include "sysfs_tree.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using MaybeAdapter = std::optional<AdapterIdentity>;
// QTest's data columns need the type known to Qt's meta-type system. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(MaybeAdapter)

namespace {

// Adapters are compared as text, so that a failed comparison prints every field and shows which
// one differs.
QString describe(const MaybeAdapter &adapter) {
    if (!adapter)
        return "no adapter";
    // Four hex digits padded with zeros, as sysfs writes them: 0x0403 gives `0403`, not `403`. A
    // missing id gives `-`, which no number can produce.
    auto id = [](const std::optional<std::uint16_t> &value) {
        return value ? QString("%1").arg(*value, 4, 16, QChar('0')) : QString("-");
    };
    // The first arg() call fills %1 to %7 in one pass; the second fills %8, the only marker left.
    return QString("%1:%2 maker=%3 product=%4 serial=%5 chip=%6 driver=%7 interface=%8")
        .arg(id(adapter->vendor_id), id(adapter->product_id),
             QString::fromStdString(adapter->maker), QString::fromStdString(adapter->product),
             QString::fromStdString(adapter->serial), QString::fromStdString(adapter->chip_name),
             QString::fromStdString(adapter->driver))
        .arg(adapter->interface_number ? QString::number(*adapter->interface_number) : "-");
}

// Takes plain values for the optional fields, so an identity made here has both ids and an
// interface number.
AdapterIdentity identity(std::uint16_t vendor_id, std::uint16_t product_id, const char *maker,
                         const char *product, const char *serial, const char *chip,
                         const char *driver, unsigned interface) {
    return {vendor_id, product_id, maker, product, serial, chip, driver, interface};
}

// The chip's name is not among the strings the tree is given, so adapter_of() has to supply it
// itself. The maker and the serial number are left out of the tree and expected empty.
const AdapterIdentity kCh340 =
    identity(0x1a86, 0x7523, "", "USB Serial", "", "WCH CH340", "ch341", 0);
const AdapterIdentity kCp2102 =
    identity(0x10c4, 0xea60, "Silicon Labs", "CP2102 USB to UART Bridge Controller", "0001",
             "Silicon Labs CP210x", "cp210x", 0);
const AdapterIdentity kFt2232First =
    identity(0x0403, 0x6010, "FTDI", "Dual RS232-HS", "", "FTDI FT2232", "ftdi_sio", 0);
// Differs from the first port in the interface number alone, the one field that tells two ports of
// the same chip apart.
const AdapterIdentity kFt2232Second =
    identity(0x0403, 0x6010, "FTDI", "Dual RS232-HS", "", "FTDI FT2232", "ftdi_sio", 1);
// No chip name is expected here: the device has its own maker and product texts, and an empty chip
// field must not keep it from being reported.
const AdapterIdentity kCdcAcm =
    identity(0x1209, 0x2201, "Quenlor", "Air sensor", "QS-000417", "", "cdc_acm", 0);

} // namespace

class AdapterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString sys_;
    QString dev_;

    QString device(const QString &name) const { return dev_ + "/" + name; }

    // A relative target is resolved from the link's own directory, so `ttyUSB0` means the entry
    // beside the link. The target need not exist for symlink() to succeed.
    void link(const QString &name, const QString &target) {
        QVERIFY(symlink(target.toLocal8Bit().constData(), device(name).toLocal8Bit().constData()) ==
                0);
    }

  private slots:
    // Runs once before the tests, which all read this one tree and leave it as it is.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        sys_ = dir_.filePath("sys");
        dev_ = dir_.filePath("dev");
        SysfsTree tree(sys_);

        tree.addSerialTty(
            tree.addInterface(tree.addUsbDevice(2, "1a86", "7523", {}, "USB Serial"), 0, "ch341"),
            "ttyUSB0");
        tree.addSerialTty(
            tree.addInterface(tree.addUsbDevice(3, "10c4", "ea60", "Silicon Labs",
                                                "CP2102 USB to UART Bridge Controller", "0001"),
                              0, "cp210x"),
            "ttyUSB1");
        // One device with two interfaces, each with its own tty: both ports must report the same
        // ids and texts.
        const QString ftdi = tree.addUsbDevice(4, "0403", "6010", "FTDI", "Dual RS232-HS");
        tree.addSerialTty(tree.addInterface(ftdi, 0, "ftdi_sio"), "ttyUSB2");
        tree.addSerialTty(tree.addInterface(ftdi, 1, "ftdi_sio"), "ttyUSB3");
        const QString acm =
            tree.addUsbDevice(5, "1209", "2201", "Quenlor", "Air sensor", "QS-000417");
        tree.addAcmTty(tree.addInterface(acm, 0, "cdc_acm"), "ttyACM0");
        tree.addInterface(acm, 1, "cdc_acm"); // its data interface, which has no tty
        // This tty and the next have no USB device above them, so they must give no adapter and
        // stay out of the list of USB ports.
        tree.addPlatformTty("ttyS0");
        tree.addVirtualTty("tty1");

        // The device nodes themselves are not needed: only the names the links lead to count.
        QVERIFY(QDir().mkpath(dev_ + "/pts"));
        // These two form a chain, `cu.quenlor` to `tty.quenlor` to `ttyUSB0`, so following a
        // single link is not enough.
        link("tty.quenlor", "ttyUSB0");
        link("cu.quenlor", "tty.quenlor");
        link("tty.usbserial-0001", dev_ + "/ttyUSB1");
        // Following this link never reaches a name, so the lookup has to give up by itself instead
        // of looping.
        link("tty.loop", "tty.loop");
    }

    // The first rows reach the CH340 by three different names and expect the same identity. The
    // last five expect an empty value, each for a different reason.
    void adapterOfPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<MaybeAdapter>("expected");
        QTest::newRow("a CH340 through its link") << "tty.quenlor" << MaybeAdapter(kCh340);
        QTest::newRow("through a link to the link") << "cu.quenlor" << MaybeAdapter(kCh340);
        QTest::newRow("by the kernel's own name") << "ttyUSB0" << MaybeAdapter(kCh340);
        QTest::newRow("a CP210x with a serial number, linked by its absolute path")
            << "tty.usbserial-0001" << MaybeAdapter(kCp2102);
        QTest::newRow("an FTDI chip's first port") << "ttyUSB2" << MaybeAdapter(kFt2232First);
        QTest::newRow("the same chip's second port") << "ttyUSB3" << MaybeAdapter(kFt2232Second);
        QTest::newRow("a CDC ACM device") << "ttyACM0" << MaybeAdapter(kCdcAcm);
        QTest::newRow("a built-in serial port") << "ttyS0" << MaybeAdapter();
        QTest::newRow("a virtual console") << "tty1" << MaybeAdapter();
        QTest::newRow("a pseudo-terminal") << "pts/3" << MaybeAdapter();
        // The tree stops at ttyUSB3, so the name looks like a USB port's but has nothing behind
        // it.
        QTest::newRow("a tty the system does not have") << "ttyUSB9" << MaybeAdapter();
        QTest::newRow("a link to itself") << "tty.loop" << MaybeAdapter();
    }
    void adapterOfPort() {
        QFETCH(QString, port);
        QFETCH(MaybeAdapter, expected);
        // Both roots belong to the test, so the adapters plugged into the machine cannot change
        // the result.
        QCOMPARE(describe(adapter_of(device(port).toStdString(), sys_.toStdString())),
                 describe(expected));
    }

    void everyUsbPortIsListedInNameOrder() {
        // The ports are under /dev although the links are elsewhere: usb_serial_ports() is given
        // only the sysfs tree. Five entries are expected from the seven ttys, without ttyS0 and
        // tty1, and the ACM device appears once despite its two interfaces.
        const std::vector<NamedAdapter> expected{{"/dev/ttyACM0", kCdcAcm},
                                                 {"/dev/ttyUSB0", kCh340},
                                                 {"/dev/ttyUSB1", kCp2102},
                                                 {"/dev/ttyUSB2", kFt2232First},
                                                 {"/dev/ttyUSB3", kFt2232Second}};
        QStringList listed;
        for (const auto &[port, adapter] : usb_serial_ports(sys_.toStdString()))
            listed << QString::fromStdString(port) + " " + describe(adapter);
        QStringList wanted;
        for (const auto &[port, adapter] : expected)
            wanted << QString::fromStdString(port) + " " + describe(adapter);
        // Comparing the lists whole checks their order and length too, so an extra port fails as a
        // missing one does.
        QCOMPARE(listed, wanted);
    }

    void noSysfsMeansNoAdapter() {
        // The port's link exists and only the sysfs directory is absent, so the empty result comes
        // from the missing tree.
        QCOMPARE(describe(adapter_of(device("tty.quenlor").toStdString(),
                                     dir_.filePath("nowhere").toStdString())),
                 describe(std::nullopt));
        QVERIFY(usb_serial_ports(dir_.filePath("nowhere").toStdString()).empty());
    }
};

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(AdapterTest)
#include "adapter_test.moc"
