// The COM ports a pass tries on Windows, from the system's list of serial ports: COM1 to COM256
// less the Bluetooth ones, then the listed ports past COM256 in number order.
#include "device_link/windows_ports.h"

#include <QtTest>

using Listed = std::optional<std::vector<ListedPort>>;
// The optional keeps "no list" apart from "an empty list"; the rows cover both.
Q_DECLARE_METATYPE(Listed)

namespace {

// Gives QCOMPARE a QStringList, the type the expected lists are built and joined in.
QStringList names(const std::vector<std::string> &ports) {
    QStringList list;
    for (const auto &port : ports)
        list << QString::fromStdString(port);
    return list;
}

// Builds the expected first part without calling the code under test. Whole names are matched with
// their case, so "COM4" removes neither COM40 nor "com4", and rows must give left_out in capitals.
QStringList com1_to_256_without(const QStringList &left_out) {
    QStringList list;
    for (int n = 1; n <= 256; ++n) {
        QString name = QString("COM%1").arg(n);
        if (!left_out.contains(name))
            list << name;
    }
    return list;
}

} // namespace

class WindowsPortsTest : public QObject {
    Q_OBJECT

  private slots:
    // The path that opens a port's name, and the name it is told apart by.
    void devicePaths_data() {
        // With the C++ escapes undone, "\\\\.\\COM7" is a path of two backslashes, a dot, a
        // backslash and COM7.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("portName");
        QTest::newRow("COM7") << "COM7"
                              << "\\\\.\\COM7"
                              << "COM7";
        QTest::newRow("COM300") << "COM300"
                                << "\\\\.\\COM300"
                                << "COM300";
        // The path keeps the letters as given; only the name used for telling ports apart is put
        // in capitals.
        QTest::newRow("in small letters") << "com7"
                                          << "\\\\.\\com7"
                                          << "COM7";
        // A prefix already present is not added twice, and it is dropped from the port name. The
        // next row asks the same of the other prefix, which stays as it is in the path.
        QTest::newRow("given with the device prefix") << "\\\\.\\COM7"
                                                      << "\\\\.\\COM7"
                                                      << "COM7";
        QTest::newRow("given with the long-path prefix") << "\\\\?\\com7"
                                                         << "\\\\?\\com7"
                                                         << "COM7";
        QTest::newRow("a driver's own name") << "CNCA0"
                                             << "\\\\.\\CNCA0"
                                             << "CNCA0";
        QTest::newRow("a byte of UTF-8 is kept") << "cnc\u00e90"
                                                 << "\\\\.\\cnc\u00e90"
                                                 << "CNC\u00e90";
    }
    void devicePaths() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, portName);
        QCOMPARE(QString::fromStdString(windows_device_path(name.toStdString())), path);
        QCOMPARE(QString::fromStdString(windows_port_name(name.toStdString())), portName);
    }

    // Each row states its result as a difference from COM1 to COM256: the names in left_out go,
    // and those in added follow at the end.
    void candidates_data() {
        QTest::addColumn<Listed>("listed");
        QTest::addColumn<QStringList>("left_out");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("no list: COM1 to COM256") << Listed() << QStringList() << QStringList();
        QTest::newRow("an empty list")
            << Listed(std::vector<ListedPort>{}) << QStringList() << QStringList();
        // COM1 and COM7 are candidates already, so listing them must not repeat them, nor drop the
        // unlisted ones.
        QTest::newRow("plain and USB ports below 257 change nothing")
            << Listed({{"\\Device\\Serial0", "COM1"}, {"\\Device\\VCP0", "COM7"}}) << QStringList()
            << QStringList();
        QTest::newRow("a Bluetooth port is left out")
            << Listed({{"\\Device\\BthModem0", "COM4"}, {"\\Device\\Serial0", "COM1"}})
            << QStringList{"COM4"} << QStringList();
        // The port listed as "com5" must remove the candidate COM5, so both the device's name and
        // the port's are matched without regard to case.
        QTest::newRow("Bluetooth, in any case of letters")
            << Listed({{"\\DEVICE\\BTHMODEM12", "com5"}, {"\\device\\bthmodem3", "COM6"}})
            << QStringList{"COM5", "COM6"} << QStringList();
        // Sorting as text would put COM1000 before COM257; the numbers decide.
        QTest::newRow("ports past COM256 come after, in number order")
            << Listed({{"\\Device\\VCP2", "COM1000"},
                       {"\\Device\\VCP0", "COM300"},
                       {"\\Device\\VCP1", "COM257"}})
            << QStringList() << QStringList{"COM257", "COM300", "COM1000"};
        QTest::newRow("a port listed twice comes once")
            << Listed({{"\\Device\\VCP0", "COM300"}, {"\\Device\\VCP1", "COM300"}}) << QStringList()
            << QStringList{"COM300"};
        QTest::newRow("a Bluetooth port past COM256 is not added")
            << Listed({{"\\Device\\BthModem1", "COM301"}, {"\\Device\\VCP0", "COM300"}})
            << QStringList() << QStringList{"COM300"};
        // In turn: another prefix, no digits, zero, a trailing letter, a number too big for 32
        // bits, and a Bluetooth device whose name is no COM port. COM3x must not be read as COM3,
        // and LPT1 must not remove COM1.
        QTest::newRow("names that are not COM ports are skipped")
            << Listed({{"\\Device\\com0com10", "CNCA0"},
                       {"\\Device\\VCP0", "COM"},
                       {"\\Device\\VCP1", "COM0"},
                       {"\\Device\\VCP2", "COM3x"},
                       {"\\Device\\VCP3", "COM9999999999"},
                       {"\\Device\\BthModem0", "LPT1"}})
            << QStringList() << QStringList();
        // One name goes and one comes: COM1, COM2, COM4 to COM256, then COM300, which is 256 names
        // again.
        QTest::newRow("a Bluetooth port, a port past 256 and a plain one together")
            << Listed({{"\\Device\\Serial0", "COM1"},
                       {"\\Device\\BthModem0", "COM3"},
                       {"\\Device\\VCP0", "COM300"}})
            << QStringList{"COM3"} << QStringList{"COM300"};
    }
    void candidates() {
        QFETCH(Listed, listed);
        QFETCH(QStringList, left_out);
        QFETCH(QStringList, added);
        // The comparison covers order as well as content, so a right set of ports in the wrong
        // order fails.
        QCOMPARE(names(windows_candidates(listed)), com1_to_256_without(left_out) + added);
    }

    // Checks fixed values, so a mistake shared with the loop in com1_to_256_without would still
    // show.
    void withoutAListTheCandidatesAreCom1ToCom256() {
        auto ports = windows_candidates(std::nullopt);
        // A failed QCOMPARE leaves the function, so the accesses below run only once the size is
        // known to be 256.
        QCOMPARE(ports.size(), std::size_t{256});
        QCOMPARE(ports.front(), std::string("COM1"));
        // Index 9 is the tenth port; in text order COM10 would come second.
        QCOMPARE(ports[9], std::string("COM10"));
        QCOMPARE(ports.back(), std::string("COM256"));
    }
};

// Runs the tests on a QCoreApplication, with no display needed. The .moc include below brings in
// the code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(WindowsPortsTest)
#include "windows_ports_test.moc"
