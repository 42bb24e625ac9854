// What an error number of the system means: refused at the open, or a device that went away.
#include "device_link/error_cause.h"

#include <QtTest>
#include <cerrno>

Q_DECLARE_METATYPE(ErrorCause)
Q_DECLARE_METATYPE(PortCall)

class ErrorCauseTest : public QObject {
    Q_OBJECT

    static void columns() {
        QTest::addColumn<PortCall>("call");
        QTest::addColumn<int>("code");
        QTest::addColumn<ErrorCause>("cause");
    }

  private slots:
    void windowsErrors_data() {
        columns();
        QTest::newRow("open: access denied, another program has it")
            << PortCall::open << 5 << ErrorCause::access_denied;
        QTest::newRow("open: file not found") << PortCall::open << 2 << ErrorCause::other;
        QTest::newRow("open: semaphore time-out of a Bluetooth port")
            << PortCall::open << 121 << ErrorCause::other;
        QTest::newRow("open: device removed") << PortCall::open << 1617 << ErrorCause::other;
        QTest::newRow("open port: access denied, the adapter was pulled")
            << PortCall::io << 5 << ErrorCause::device_gone;
        QTest::newRow("open port: bad command") << PortCall::io << 22 << ErrorCause::device_gone;
        QTest::newRow("open port: general failure")
            << PortCall::io << 31 << ErrorCause::device_gone;
        QTest::newRow("open port: operation aborted")
            << PortCall::io << 995 << ErrorCause::device_gone;
        QTest::newRow("open port: device not connected")
            << PortCall::io << 1167 << ErrorCause::device_gone;
        QTest::newRow("open port: device removed")
            << PortCall::io << 1617 << ErrorCause::device_gone;
        QTest::newRow("open port: invalid parameter") << PortCall::io << 87 << ErrorCause::other;
        QTest::newRow("open port: semaphore time-out") << PortCall::io << 121 << ErrorCause::other;
    }
    void windowsErrors() {
        QFETCH(PortCall, call);
        QFETCH(int, code);
        QFETCH(ErrorCause, cause);
        QCOMPARE(windows_error_cause(call, static_cast<std::uint32_t>(code)), cause);
    }

    void posixErrors_data() {
        columns();
        QTest::newRow("open: no right") << PortCall::open << EACCES << ErrorCause::access_denied;
        QTest::newRow("open: claimed by another")
            << PortCall::open << EBUSY << ErrorCause::access_denied;
        QTest::newRow("open: locked by another")
            << PortCall::open << EWOULDBLOCK << ErrorCause::access_denied;
        QTest::newRow("open: no such file") << PortCall::open << ENOENT << ErrorCause::other;
        QTest::newRow("open: input/output error") << PortCall::open << EIO << ErrorCause::other;
        QTest::newRow("open port: input/output error")
            << PortCall::io << EIO << ErrorCause::device_gone;
        QTest::newRow("open port: no such device or address")
            << PortCall::io << ENXIO << ErrorCause::device_gone;
        QTest::newRow("open port: no such device")
            << PortCall::io << ENODEV << ErrorCause::device_gone;
        QTest::newRow("open port: no right") << PortCall::io << EACCES << ErrorCause::other;
        QTest::newRow("open port: interrupted") << PortCall::io << EINTR << ErrorCause::other;
    }
    void posixErrors() {
        QFETCH(PortCall, call);
        QFETCH(int, code);
        QFETCH(ErrorCause, cause);
        QCOMPARE(posix_error_cause(call, code), cause);
    }
};

QTEST_GUILESS_MAIN(ErrorCauseTest)
#include "error_cause_test.moc"
