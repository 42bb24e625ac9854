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
        // Each Windows row is named by winerror.h's name and the system's own text for the
        // number. At the open, a COM port is this program's alone, so that a refusal is
        // another program holding it; most of COM1 to COM256 lead to no device at all.
        const System windows = System::windows;
        const PortCall open = PortCall::open;
        const PortCall io = PortCall::io;
        row("open, ERROR_ACCESS_DENIED (5) Access is denied.", windows, open, 5,
            ErrorCause::in_use);
        row("open, ERROR_SHARING_VIOLATION (32) The process cannot access the file because it "
            "is being used by another process.",
            windows, open, 32, ErrorCause::in_use);
        row("open, ERROR_FILE_NOT_FOUND (2) The system cannot find the file specified.", windows,
            open, 2, ErrorCause::no_such_port);
        row("open, ERROR_PATH_NOT_FOUND (3) The system cannot find the path specified.", windows,
            open, 3, ErrorCause::no_such_port);
        row("open, ERROR_DEV_NOT_EXIST (55) The specified network resource or device is no "
            "longer available.",
            windows, open, 55, ErrorCause::no_such_port);
        row("open, ERROR_NO_SUCH_DEVICE (433) A device which does not exist was specified.",
            windows, open, 433, ErrorCause::no_such_port);
        row("open, ERROR_SEM_TIMEOUT (121) The semaphore timeout period has expired: a Bluetooth "
            "port",
            windows, open, 121, ErrorCause::other);
        row("open, ERROR_DEVICE_REMOVED (1617) The device has been removed.", windows, open, 1617,
            ErrorCause::other);
        row("open, ERROR_NOT_READY (21) The device is not ready.", windows, open, 21,
            ErrorCause::other);
        row("open, ERROR_INVALID_FUNCTION (1) Incorrect function: no serial device", windows, open,
            1, ErrorCause::not_serial);
        row("settings, ERROR_INVALID_FUNCTION (1) Incorrect function: no serial device", windows,
            io, 1, ErrorCause::not_serial);
        // An open port whose USB adapter was pulled out: the driver fails what is under way
        // and every later call on the handle, with the status of a device that has gone,
        // as Windows turns it into an error number (the delete pending on the device object
        // reads as access denied, a device no longer connected or off line as not ready).
        // Wine gives ERROR_NOT_READY when the device behind a COM port has gone.
        row("open port, ERROR_ACCESS_DENIED (5) Access is denied.", windows, io, 5,
            ErrorCause::device_gone);
        row("open port, ERROR_FILE_NOT_FOUND (2) The system cannot find the file specified.",
            windows, io, 2, ErrorCause::device_gone);
        row("open port, ERROR_NOT_READY (21) The device is not ready.", windows, io, 21,
            ErrorCause::device_gone);
        row("open port, ERROR_BAD_COMMAND (22) The device does not recognize the command.", windows,
            io, 22, ErrorCause::device_gone);
        row("open port, ERROR_GEN_FAILURE (31) A device attached to the system is not "
            "functioning.",
            windows, io, 31, ErrorCause::device_gone);
        row("open port, ERROR_OPERATION_ABORTED (995) The I/O operation has been aborted because "
            "of either a thread exit or an application request.",
            windows, io, 995, ErrorCause::device_gone);
        row("open port, ERROR_DEVICE_NOT_CONNECTED (1167) The device is not connected.", windows,
            io, 1167, ErrorCause::device_gone);
        row("open port, ERROR_DEVICE_REMOVED (1617) The device has been removed.", windows, io,
            1617, ErrorCause::device_gone);
        row("open port, ERROR_DEV_NOT_EXIST (55) The specified network resource or device is no "
            "longer available.",
            windows, io, 55, ErrorCause::device_gone);
        row("open port, ERROR_NO_SUCH_DEVICE (433) A device which does not exist was specified.",
            windows, io, 433, ErrorCause::device_gone);
        row("open port, ERROR_SHARING_VIOLATION (32)", windows, io, 32, ErrorCause::other);
        row("open port, ERROR_PATH_NOT_FOUND (3) The system cannot find the path specified.",
            windows, io, 3, ErrorCause::other);
        row("open port, ERROR_INVALID_PARAMETER (87) The parameter is incorrect.", windows, io, 87,
            ErrorCause::other);
        row("open port, ERROR_SEM_TIMEOUT (121) The semaphore timeout period has expired.", windows,
            io, 121, ErrorCause::other);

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
