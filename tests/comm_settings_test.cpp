// The line settings the link puts into a Windows port's DCB, whatever the driver or the last
// program left there: every setting the link relies on is its own, and the driver's XonLim and
// XoffLim stay as they were.
#include "device_link/comm_settings.h"

#include <QtTest>
#include <cstdint>
#include <cstring>

namespace {

// Windows' DCB, field for field as winbase.h declares it.
struct Dcb {
    std::uint32_t DCBlength;
    std::uint32_t BaudRate;
    std::uint32_t fBinary : 1;
    std::uint32_t fParity : 1;
    std::uint32_t fOutxCtsFlow : 1;
    std::uint32_t fOutxDsrFlow : 1;
    std::uint32_t fDtrControl : 2;
    std::uint32_t fDsrSensitivity : 1;
    std::uint32_t fTXContinueOnXoff : 1;
    std::uint32_t fOutX : 1;
    std::uint32_t fInX : 1;
    std::uint32_t fErrorChar : 1;
    std::uint32_t fNull : 1;
    std::uint32_t fRtsControl : 2;
    std::uint32_t fAbortOnError : 1;
    std::uint32_t fDummy2 : 17;
    std::uint16_t wReserved;
    std::uint16_t XonLim;
    std::uint16_t XoffLim;
    std::uint8_t ByteSize;
    std::uint8_t Parity;
    std::uint8_t StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    std::uint16_t wReserved1;
};
static_assert(sizeof(Dcb) == 28, "the size of Windows' DCB");

} // namespace

class CommSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void lineSettings_data() {
        QTest::addColumn<int>("leftOver"); // the byte every field was left filled with
        QTest::addColumn<int>("xonLim");
        QTest::addColumn<int>("xoffLim");
        QTest::addColumn<int>("xonChar");
        QTest::addColumn<int>("xoffChar");
        QTest::newRow("a driver with a 4 KiB queue, characters left equal")
            << 0x00 << 2048 << 512 << 0x00 << 0x00;
        QTest::newRow("a driver with a small queue, every flag left set")
            << 0xFF << 80 << 20 << 0x11 << 0x13;
        QTest::newRow("limits of 0, characters left swapped") << 0x00 << 0 << 0 << 0x13 << 0x11;
        QTest::newRow("the highest limits, every flag left set")
            << 0xFF << 65535 << 65535 << 0x7F << 0x7F;
        QTest::newRow("Wine's fixed limits") << 0xA5 << 10 << 10 << 0x11 << 0x11;
    }
    void lineSettings() {
        QFETCH(int, leftOver);
        QFETCH(int, xonLim);
        QFETCH(int, xoffLim);
        QFETCH(int, xonChar);
        QFETCH(int, xoffChar);
        Dcb dcb;
        std::memset(&dcb, leftOver, sizeof dcb);
        dcb.XonLim = static_cast<std::uint16_t>(xonLim);
        dcb.XoffLim = static_cast<std::uint16_t>(xoffLim);
        dcb.XonChar = static_cast<char>(xonChar);
        dcb.XoffChar = static_cast<char>(xoffChar);
        const Dcb before = dcb;

        put_line_settings(dcb);

        QCOMPARE(dcb.XonLim, std::uint16_t(xonLim));
        QCOMPARE(dcb.XoffLim, std::uint16_t(xoffLim));
        QCOMPARE(dcb.XonChar, '\x11');
        QCOMPARE(dcb.XoffChar, '\x13');
        // 8N1, binary, no flow control of either kind, DTR and RTS raised.
        QCOMPARE(dcb.ByteSize, std::uint8_t(8));
        QCOMPARE(dcb.Parity, std::uint8_t(0));
        QCOMPARE(dcb.StopBits, std::uint8_t(0));
        QCOMPARE(dcb.fBinary, 1u);
        QCOMPARE(dcb.fParity, 0u);
        QCOMPARE(dcb.fOutxCtsFlow, 0u);
        QCOMPARE(dcb.fOutxDsrFlow, 0u);
        QCOMPARE(dcb.fDsrSensitivity, 0u);
        QCOMPARE(dcb.fOutX, 0u);
        QCOMPARE(dcb.fInX, 0u);
        QCOMPARE(dcb.fTXContinueOnXoff, 1u);
        QCOMPARE(dcb.fDtrControl, 1u);
        QCOMPARE(dcb.fRtsControl, 1u);
        // No byte is replaced, dropped or taken for an event or an end.
        QCOMPARE(dcb.fErrorChar, 0u);
        QCOMPARE(dcb.fNull, 0u);
        QCOMPARE(dcb.fAbortOnError, 0u);
        QCOMPARE(dcb.ErrorChar, '\0');
        QCOMPARE(dcb.EofChar, '\0');
        QCOMPARE(dcb.EvtChar, '\0');
        // The speed is set on its own; the structure's size is the caller's.
        QCOMPARE(dcb.BaudRate, before.BaudRate);
        QCOMPARE(dcb.DCBlength, before.DCBlength);
    }
};

QTEST_GUILESS_MAIN(CommSettingsTest)
#include "comm_settings_test.moc"
