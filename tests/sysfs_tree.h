// A small sysfs of the test's own, laid out as Linux lays out serial ports: devices under
// devices/, USB devices and interfaces listed in bus/usb/devices, ttys in class/tty, all joined
// by relative links as the kernel makes them. Behind the USB devices sits a root hub, which has
// IDs of its own, as on a real machine.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>
#include <unistd.h>

class SysfsTree {
  public:
    explicit SysfsTree(const QString &root) : root_(root) {
        QDir().mkpath(root_ + "/class/tty");
        QDir().mkpath(root_ + "/bus/usb/devices");
        write(kHub + "/idVendor", "1d6b");
        write(kHub + "/idProduct", "0002");
        write(kHub + "/product", "xHCI Host Controller");
        list(kHub);
    }

    const QString &root() const { return root_; }

    // A USB device plugged into port `port` of the root hub (1-2 for port 2); its path in the
    // tree. Empty strings leave their file out, as devices without that string have none.
    QString addUsbDevice(int port, const QString &vendor_id, const QString &product_id,
                         const QString &maker = {}, const QString &product = {},
                         const QString &serial = {}) {
        const QString device = kHub + "/1-" + QString::number(port);
        write(device + "/idVendor", vendor_id);
        write(device + "/idProduct", product_id);
        write(device + "/manufacturer", maker);
        write(device + "/product", product);
        write(device + "/serial", serial);
        list(device);
        return device;
    }

    // Interface `number` of `device`, bound to `driver` (to none when empty); its path.
    QString addInterface(const QString &device, int number, const QString &driver) {
        const QString name = QFileInfo(device).fileName() + ":1." + QString::number(number);
        const QString interface = device + "/" + name;
        write(interface + "/bInterfaceNumber", QString("%1").arg(number, 2, 16, QChar('0')));
        if (!driver.isEmpty())
            link(interface + "/driver", "bus/usb/drivers/" + driver);
        list(interface);
        return interface;
    }

    // A tty as usb-serial drivers make it: a port device below the interface, and the tty below
    // that.
    void addSerialTty(const QString &interface, const QString &name) {
        const QString port = interface + "/" + name;
        addClassTty(port + "/tty/" + name, port);
    }

    // A tty as cdc_acm makes it: in the interface's tty directory, straight below it.
    void addAcmTty(const QString &interface, const QString &name) {
        addClassTty(interface + "/tty/" + name, interface);
    }

    // A tty on another bus, such as a built-in port.
    void addPlatformTty(const QString &name) {
        const QString device = "devices/platform/serial8250";
        addClassTty(device + "/tty/" + name, device);
    }

    // A tty with no device at all, such as a virtual console.
    void addVirtualTty(const QString &name) {
        const QString tty = "devices/virtual/tty/" + name;
        QDir().mkpath(root_ + "/" + tty);
        link("class/tty/" + name, tty);
    }

  private:
    inline static const QString kHub = "devices/pci0000:00/0000:00:14.0/usb1";

    void addClassTty(const QString &tty, const QString &device) {
        QDir().mkpath(root_ + "/" + tty);
        link(tty + "/device", device);
        link("class/tty/" + QFileInfo(tty).fileName(), tty);
    }

    // A file below the root holding `line`; none for an empty line.
    void write(const QString &path, const QString &line) {
        if (line.isEmpty())
            return;
        QDir().mkpath(QFileInfo(root_ + "/" + path).path());
        QFile file(root_ + "/" + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((line + "\n").toUtf8());
    }

    // A link at `path` to `target`, both below the root, the target given relative to the
    // link's directory as the kernel gives it.
    void link(const QString &path, const QString &target) {
        const QString at = root_ + "/" + path;
        QDir().mkpath(QFileInfo(at).path());
        const QString relative = QDir(QFileInfo(at).path()).relativeFilePath(root_ + "/" + target);
        QVERIFY(symlink(relative.toLocal8Bit().constData(), at.toLocal8Bit().constData()) == 0);
    }

    // Lists a device or interface in bus/usb/devices.
    void list(const QString &path) { link("bus/usb/devices/" + QFileInfo(path).fileName(), path); }

    QString root_;
};
