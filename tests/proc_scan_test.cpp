// The programs that hold a port, and whether a program of a name runs: over a /proc tree of the
// test's own, and once through the real /proc, where a program this test starts holds a
// pseudo-terminal of its own.
#include "port_help/proc_scan.h"
#include "pty_sensor.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

Q_DECLARE_METATYPE(std::vector<RunningProgram>)

namespace {

QStringList describe(const std::vector<RunningProgram> &programs) {
    QStringList described;
    for (const auto &program : programs)
        described << QString("%1 %2").arg(program.pid).arg(QString::fromStdString(program.name));
    return described;
}

} // namespace

class ProcScanTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString proc_;

    void addProcess(const QString &pid, const QString &name) {
        QVERIFY(QDir().mkpath(proc_ + "/" + pid + "/fd"));
        QFile comm(proc_ + "/" + pid + "/comm");
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write((name + "\n").toUtf8());
    }

    // As the program was started: its path, then its arguments, each ended by a NUL.
    void addCommand(const QString &pid, const QByteArray &command) {
        QFile cmdline(proc_ + "/" + pid + "/cmdline");
        QVERIFY(cmdline.open(QIODevice::WriteOnly));
        cmdline.write(command);
    }

    void addDescriptor(const QString &pid, int fd, const QString &target) {
        const QString link = proc_ + "/" + pid + "/fd/" + QString::number(fd);
        QVERIFY(symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        proc_ = dir_.filePath("proc");
        addProcess("4242", "minicom");
        addDescriptor("4242", 3, "/dev/ttyUSB0");
        addProcess("517", "screen");
        addDescriptor("517", 0, "/dev/ttyUSB1");
        addDescriptor("517", 4, "/dev/ttyUSB0");
        addProcess("90", "bash");
        addDescriptor("90", 0, "/dev/pts/0");
        addDescriptor("90", 1, "/dev/tty.quenlor"); // a link's name, which the kernel never shows
        addProcess("300", "brltty");
        // The kernel's short name cut at 15 bytes; the command names the program whole.
        addProcess("612", "serial-termina");
        addCommand("612", QByteArray("/opt/tools/serial-terminal-pro\0--port\0/dev/ttyACM1\0", 51));
        addDescriptor("612", 5, "/dev/ttyACM1");
        // Another user's program, whose descriptors this user may not see.
        QVERIFY(QDir().mkpath(proc_ + "/777"));
        QVERIFY(QFile::link(proc_ + "/4242", proc_ + "/self"));
        QVERIFY(QDir().mkpath(proc_ + "/sys/fd"));
    }

    void programsHolding_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("holders");
        QTest::newRow("two programs, in number order")
            << "/dev/ttyUSB0" << QStringList{"517 screen", "4242 minicom"};
        QTest::newRow("one program") << "/dev/ttyUSB1" << QStringList{"517 screen"};
        QTest::newRow("none") << "/dev/ttyACM0" << QStringList{};
        QTest::newRow("a name longer than the kernel's short one")
            << "/dev/ttyACM1" << QStringList{"612 serial-terminal-pro"};
        QTest::newRow("a name that only begins like a held one") << "/dev/ttyUSB" << QStringList{};
    }
    void programsHolding() {
        QFETCH(QString, device);
        QFETCH(QStringList, holders);
        QCOMPARE(describe(programs_holding(device.toStdString(), proc_.toStdString())), holders);
    }

    void programRunning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << "brltty" << true;
        QTest::newRow("not running") << "ModemManager" << false;
        QTest::newRow("the start of a name is not the name") << "brl" << false;
        QTest::newRow("names are told apart by case") << "BRLTTY" << false;
    }
    void programRunning() {
        QFETCH(QString, name);
        QFETCH(bool, running);
        QCOMPARE(program_running(name.toStdString(), proc_.toStdString()), running);
    }

    void noProcTreeMeansNothingFound() {
        const std::string nowhere = dir_.filePath("nowhere").toStdString();
        QVERIFY(programs_holding("/dev/ttyUSB0", nowhere).empty());
        QVERIFY(!program_running("brltty", nowhere));
    }

    void aRealProgramHoldingARealPortIsFound() {
        QTemporaryDir dev;
        PtySensor sensor(dev, "tty.quenlor");
        QProcess holder;
        holder.setStandardInputFile(QString::fromStdString(sensor.slave_path()));
        holder.start("sleep", {"300"});
        QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
        const qint64 pid = holder.processId();
        const auto holders = describe(programs_holding(sensor.slave_path()));
        holder.kill();
        holder.waitForFinished();
        QVERIFY2(holders.contains(QString("%1 sleep").arg(pid)), qPrintable(holders.join(", ")));
        // The sensor keeps the slave open in this process as well.
        QVERIFY2(holders.filter(QRegularExpression(QString("^%1 ").arg(getpid()))).size() == 1,
                 qPrintable(holders.join(", ")));
    }
};

QTEST_GUILESS_MAIN(ProcScanTest)
#include "proc_scan_test.moc"
