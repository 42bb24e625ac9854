// The common names of converter chips: by the makers' IDs, else by the family that the driver or
// FTDI's vendor ID shows; and the exact IDs that alone count as a converter plugged in.
#include "port_help/usb_serial_chips.h"

#include <QtTest>

using MaybeId = std::optional<std::uint16_t>;
Q_DECLARE_METATYPE(MaybeId)

class UsbSerialChipsTest : public QObject {
    Q_OBJECT

  private slots:
    void chipName_data() {
        QTest::addColumn<MaybeId>("vendor_id");
        QTest::addColumn<MaybeId>("product_id");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::newRow("CH340") << MaybeId(0x1a86) << MaybeId(0x7523) << ""
                               << "WCH CH340";
        QTest::newRow("CH340, other ID") << MaybeId(0x1a86) << MaybeId(0x7522) << ""
                                         << "WCH CH340";
        QTest::newRow("CH341") << MaybeId(0x1a86) << MaybeId(0x5523) << ""
                               << "WCH CH341";
        QTest::newRow("CH341, WinChipHead's ID") << MaybeId(0x4348) << MaybeId(0x5523) << ""
                                                 << "WCH CH341";
        QTest::newRow("CP210x") << MaybeId(0x10c4) << MaybeId(0xea60) << ""
                                << "Silicon Labs CP210x";
        QTest::newRow("CP2105") << MaybeId(0x10c4) << MaybeId(0xea70) << ""
                                << "Silicon Labs CP2105";
        QTest::newRow("CP2108") << MaybeId(0x10c4) << MaybeId(0xea71) << ""
                                << "Silicon Labs CP2108";
        QTest::newRow("FT232") << MaybeId(0x0403) << MaybeId(0x6001) << ""
                               << "FTDI FT232";
        QTest::newRow("FT231X") << MaybeId(0x0403) << MaybeId(0x6015) << ""
                                << "FTDI FT-X (FT231X, FT230X)";
        QTest::newRow("FT2232") << MaybeId(0x0403) << MaybeId(0x6010) << ""
                                << "FTDI FT2232";
        QTest::newRow("another FTDI product") << MaybeId(0x0403) << MaybeId(0xabcd) << ""
                                              << "FTDI";
        QTest::newRow("PL2303") << MaybeId(0x067b) << MaybeId(0x2303) << ""
                                << "Prolific PL2303";
        QTest::newRow("PL2303GC") << MaybeId(0x067b) << MaybeId(0x23a3) << ""
                                  << "Prolific PL2303GC";
        QTest::newRow("the IDs win over the driver")
            << MaybeId(0x1a86) << MaybeId(0x7523) << "ch341"
            << "WCH CH340";
        QTest::newRow("a rebranded CP210x by its driver")
            << MaybeId(0x1234) << MaybeId(0x5678) << "cp210x"
            << "Silicon Labs CP210x";
        QTest::newRow("a CH34x by its driver, no IDs") << MaybeId() << MaybeId() << "ch341"
                                                       << "WCH CH340/CH341";
        QTest::newRow("an FTDI chip by its driver")
            << MaybeId(0x1234) << MaybeId(0x5678) << "ftdi_sio"
            << "FTDI";
        QTest::newRow("a PL2303 by its driver") << MaybeId(0x1234) << MaybeId(0x5678) << "pl2303"
                                                << "Prolific PL2303";
        QTest::newRow("a CDC ACM device is no converter chip")
            << MaybeId(0x1209) << MaybeId(0x2201) << "cdc_acm"
            << "";
        QTest::newRow("a CH341 in its I2C mode, no driver")
            << MaybeId(0x1a86) << MaybeId(0x5512) << ""
            << "";
        QTest::newRow("no IDs, no driver") << MaybeId() << MaybeId() << ""
                                           << "";
    }
    void chipName() {
        QFETCH(MaybeId, vendor_id);
        QFETCH(MaybeId, product_id);
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(chip_name(vendor_id, product_id, driver.toStdString())),
                 name);
    }

    void onlyExactIdsAreAConverter_data() {
        QTest::addColumn<int>("vendor_id");
        QTest::addColumn<int>("product_id");
        QTest::addColumn<bool>("converter");
        QTest::newRow("CH340") << 0x1a86 << 0x7523 << true;
        QTest::newRow("CP210x") << 0x10c4 << 0xea60 << true;
        QTest::newRow("FT232") << 0x0403 << 0x6001 << true;
        QTest::newRow("PL2303") << 0x067b << 0x2303 << true;
        QTest::newRow("FTDI's hub") << 0x0403 << 0x8040 << false;
        QTest::newRow("Silicon Labs' HID bridge") << 0x10c4 << 0xea90 << false;
        QTest::newRow("Prolific's storage bridge") << 0x067b << 0x2507 << false;
        QTest::newRow("a product ID of another maker") << 0x1a86 << 0x6001 << false;
    }
    void onlyExactIdsAreAConverter() {
        QFETCH(int, vendor_id);
        QFETCH(int, product_id);
        QFETCH(bool, converter);
        QCOMPARE(converter_chip(static_cast<std::uint16_t>(vendor_id),
                                static_cast<std::uint16_t>(product_id))
                     .has_value(),
                 converter);
    }
};

QTEST_GUILESS_MAIN(UsbSerialChipsTest)
#include "usb_serial_chips_test.moc"
