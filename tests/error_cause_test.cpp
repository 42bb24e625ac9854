// What an error number of the system means, in both systems' tables: refused at the open (in use,
// permission denied, not a serial port), or a device that went away from an open port.
#include "device_link/error_cause.h"
#include "device_link/serial_port.h"

#include <QtTest>
#include <cerrno>

Q_DECLARE_METATYPE(ErrorCause)
Q_DECLARE_METATYPE(PortCall)

namespace {

enum class System { posix, windows };

} // namespace

Q_DECLARE_METATYPE(System)

class ErrorCauseTest : public QObject {
    Q_OBJECT

  private slots:
    // Windows' numbers are written as GetLastError() gives them (winerror.h), not through the
    // program's own names for them.
    void eachSystemsErrorHasItsCause_data() {
        QTest::addColumn<System>("system");
        QTest::addColumn<PortCall>("call");
        QTest::addColumn<int>("code");
        QTest::addColumn<ErrorCause>("cause");
        const auto row = [](const char *name, System system, PortCall call, int code,
                            ErrorCause cause) {
            QTest::newRow(name) << system << call << code << cause;
        };
        const System windows = System::windows;
        row("Windows, open: access denied, another program has it", windows, PortCall::open, 5,
            ErrorCause::in_use);
        row("Windows, open: sharing violation", windows, PortCall::open, 32, ErrorCause::in_use);
        // Most of COM1 to COM256 on a PC: no such port.
        row("Windows, open: file not found", windows, PortCall::open, 2, ErrorCause::no_such_port);
        row("Windows, open: path not found", windows, PortCall::open, 3, ErrorCause::no_such_port);
        row("Windows, open port: file not found", windows, PortCall::io, 2, ErrorCause::other);
        row("Windows, open: semaphore time-out of a Bluetooth port", windows, PortCall::open, 121,
            ErrorCause::other);
        row("Windows, open: device removed", windows, PortCall::open, 1617, ErrorCause::other);
        row("Windows, open: invalid function, no serial device", windows, PortCall::open, 1,
            ErrorCause::not_serial);
        row("Windows, settings: invalid function, no serial device", windows, PortCall::io, 1,
            ErrorCause::not_serial);
        row("Windows, open port: access denied, the adapter was pulled", windows, PortCall::io, 5,
            ErrorCause::device_gone);
        row("Windows, open port: bad command", windows, PortCall::io, 22, ErrorCause::device_gone);
        row("Windows, open port: general failure", windows, PortCall::io, 31,
            ErrorCause::device_gone);
        row("Windows, open port: operation aborted", windows, PortCall::io, 995,
            ErrorCause::device_gone);
        row("Windows, open port: device not connected", windows, PortCall::io, 1167,
            ErrorCause::device_gone);
        row("Windows, open port: device removed", windows, PortCall::io, 1617,
            ErrorCause::device_gone);
        row("Windows, open port: sharing violation", windows, PortCall::io, 32, ErrorCause::other);
        row("Windows, open port: invalid parameter", windows, PortCall::io, 87, ErrorCause::other);
        row("Windows, open port: semaphore time-out", windows, PortCall::io, 121,
            ErrorCause::other);

        const System posix = System::posix;
        row("POSIX, open: claimed by another (TIOCEXCL)", posix, PortCall::open, EBUSY,
            ErrorCause::in_use);
        row("POSIX, open: locked by another (flock)", posix, PortCall::open, EWOULDBLOCK,
            ErrorCause::in_use);
        row("POSIX, open: no right to it", posix, PortCall::open, EACCES,
            ErrorCause::permission_denied);
        row("POSIX, open: not permitted", posix, PortCall::open, EPERM,
            ErrorCause::permission_denied);
        row("POSIX, open: no terminal", posix, PortCall::open, ENOTTY, ErrorCause::not_serial);
        row("POSIX, open: a directory", posix, PortCall::open, EISDIR, ErrorCause::not_serial);
        row("POSIX, settings: no terminal", posix, PortCall::io, ENOTTY, ErrorCause::not_serial);
        // A name whose link leads nowhere: the device it named has gone.
        row("POSIX, open: no such file", posix, PortCall::open, ENOENT, ErrorCause::no_such_port);
        row("POSIX, open port: no such file", posix, PortCall::io, ENOENT, ErrorCause::other);
        row("POSIX, open: no device behind it", posix, PortCall::open, ENXIO, ErrorCause::other);
        row("POSIX, open: input/output error", posix, PortCall::open, EIO, ErrorCause::other);
        row("POSIX, open port: input/output error", posix, PortCall::io, EIO,
            ErrorCause::device_gone);
        row("POSIX, open port: no such device or address", posix, PortCall::io, ENXIO,
            ErrorCause::device_gone);
        row("POSIX, open port: no such device", posix, PortCall::io, ENODEV,
            ErrorCause::device_gone);
        row("POSIX, open port: no right", posix, PortCall::io, EACCES, ErrorCause::other);
        row("POSIX, open port: busy", posix, PortCall::io, EBUSY, ErrorCause::other);
        row("POSIX, open port: interrupted", posix, PortCall::io, EINTR, ErrorCause::other);
    }
    void eachSystemsErrorHasItsCause() {
        QFETCH(System, system);
        QFETCH(PortCall, call);
        QFETCH(int, code);
        QFETCH(ErrorCause, cause);
        if (system == System::windows)
            QCOMPARE(windows_error_cause(call, static_cast<std::uint32_t>(code)), cause);
        else
            QCOMPARE(posix_error_cause(call, code), cause);
    }

    // The link's own errors (a time-out, a port not open) carry no system number to read: their
    // cause is the one they were raised with, whatever their code.
    void theLinksOwnErrorsHaveNoSystemCause() {
        SerialError error(SerialError::Kind::link, EBUSY, "x");
        QCOMPARE(error.cause(), ErrorCause::other);
        QVERIFY(!error.access_denied());
        QVERIFY(!error.device_gone());
    }

    // The helpers that the front ends ask read the cause the error carries.
    void theHelpersFollowTheCause_data() {
        QTest::addColumn<ErrorCause>("cause");
        QTest::addColumn<bool>("accessDenied");
        QTest::addColumn<bool>("deviceGone");
        QTest::newRow("in use") << ErrorCause::in_use << true << false;
        QTest::newRow("permission denied") << ErrorCause::permission_denied << true << false;
        QTest::newRow("device gone") << ErrorCause::device_gone << false << true;
        QTest::newRow("not a serial port") << ErrorCause::not_serial << false << false;
        QTest::newRow("other") << ErrorCause::other << false << false;
    }
    void theHelpersFollowTheCause() {
        QFETCH(ErrorCause, cause);
        QFETCH(bool, accessDenied);
        QFETCH(bool, deviceGone);
        SerialError error(SerialError::Kind::os, 0, "x", cause);
        QCOMPARE(error.cause(), cause);
        QCOMPARE(error.access_denied(), accessDenied);
        QCOMPARE(error.device_gone(), deviceGone);
    }
};

QTEST_GUILESS_MAIN(ErrorCauseTest)
#include "error_cause_test.moc"
