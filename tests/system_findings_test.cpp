// What the system shows besides the ports: the pure decisions (the advice for a port this user may
// not open, Windows' problem codes, where the udev rule is looked for), and Linux's findings read
// from trees of the test's own: a sysfs, a device directory with a pass's candidate names, a /proc
// and a root for the rule.
#include "port_help/system_findings.h"
#include "sysfs_tree.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(PermissionAdvice)
Q_DECLARE_METATYPE(std::optional<FindingKind>)

namespace {

QString name_of(FindingKind kind) {
    switch (kind) {
    case FindingKind::no_serial_device:
        return "no_serial_device";
    case FindingKind::converter_without_port:
        return "converter_without_port";
    case FindingKind::braille_driver_took_it:
        return "braille_driver_took_it";
    case FindingKind::port_in_use:
        return "port_in_use";
    case FindingKind::modem_manager_running:
        return "modem_manager_running";
    case FindingKind::no_permission:
        return "no_permission";
    case FindingKind::port_not_named:
        return "port_not_named";
    case FindingKind::converter_driver_missing:
        return "converter_driver_missing";
    case FindingKind::converter_driver_failed:
        return "converter_driver_failed";
    }
    return "?";
}

// A RAII-free scene: a temporary directory with the trees a SystemView points at.
struct Scene {
    QTemporaryDir dir;
    SysfsTree sys{dir.filePath("sys")};
    QString dev = dir.filePath("dev");
    QString proc = dir.filePath("proc");
    QString root = dir.filePath("root");
    std::vector<std::string> candidates;

    static constexpr long kOwnPid = 4343;

    Scene() {
        QDir().mkpath(dev);
        QDir().mkpath(proc);
        QDir().mkpath(root);
    }

    SystemView view() const {
        return {{dev.toStdString(), sys.root().toStdString(), proc.toStdString()},
                root.toStdString(),
                kOwnPid};
    }

    // A device node, as a plain file: only its name and its mode count.
    void addNode(const QString &name) {
        QFile node(dev + "/" + name);
        QVERIFY(node.open(QIODevice::WriteOnly));
    }

    // A name a pass tries, linked to `target` as udev links it.
    void addCandidate(const QString &name, const QString &target) {
        const QString link = dev + "/" + name;
        QVERIFY(symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0);
        candidates.push_back(link.toStdString());
    }

    void addProcess(long pid, const QString &name, const QStringList &open = {}) {
        const QString process = proc + "/" + QString::number(pid);
        QVERIFY(QDir().mkpath(process + "/fd"));
        QFile comm(process + "/comm");
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write((name + "\n").toUtf8());
        for (int fd = 0; fd < open.size(); ++fd) {
            const QString link = process + "/fd/" + QString::number(fd);
            QVERIFY(symlink(open[fd].toLocal8Bit().constData(), link.toLocal8Bit().constData()) ==
                    0);
        }
    }

    void installRule() {
        QVERIFY(QDir().mkpath(root + "/usr/lib/udev/rules.d"));
        QFile rule(root + "/usr/lib/udev/rules.d/" + kUdevRuleName);
        QVERIFY(rule.open(QIODevice::WriteOnly));
    }

    // A CH340 with its tty, as most sensors' adapters come.
    void plugCh340(const QString &tty = "ttyUSB0") {
        sys.addSerialTty(
            sys.addInterface(sys.addUsbDevice(2, "1a86", "7523", {}, "USB Serial"), 0, "ch341"),
            tty);
    }

    // The findings, each on a line of its facts, with the scene's directory written <dir>.
    QStringList findings() const {
        QStringList lines;
        for (const Finding &f : system_findings(candidates, view())) {
            QStringList parts{name_of(f.kind)};
            if (!f.port.empty())
                parts << "port=" + QString::fromStdString(f.port).replace(dir.path(), "<dir>");
            if (f.holder_pid != 0)
                parts << QString("holder=%1 %2")
                             .arg(f.holder_pid)
                             .arg(QString::fromStdString(f.holder_name));
            if (!f.adapter.chip_name.empty())
                parts << "chip=" + QString::fromStdString(f.adapter.chip_name);
            if (!f.adapter.driver.empty())
                parts << "driver=" + QString::fromStdString(f.adapter.driver);
            if (f.rule_installed)
                parts << "rule installed";
            lines << parts.join(" ");
        }
        return lines;
    }
};

} // namespace

class SystemFindingsTest : public QObject {
    Q_OBJECT

  private slots:
    void permissionAdvice_data() {
        QTest::addColumn<int>("owner_uid");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("uid");
        QTest::addColumn<QStringList>("session_groups");
        QTest::addColumn<QStringList>("account_groups");
        QTest::addColumn<bool>("rule_installed");
        QTest::addColumn<PermissionAdvice>("advice");
        const QStringList none;
        const QStringList dialout{"users", "dialout"};
        QTest::newRow("dialout's port, the user not in dialout")
            << 0 << "dialout" << 0660 << 1000 << none << none << false
            << PermissionAdvice::join_group;
        QTest::newRow("the same with the rule installed")
            << 0 << "dialout" << 0660 << 1000 << none << none << true
            << PermissionAdvice::join_group;
        QTest::newRow("joined dialout since logging in")
            << 0 << "dialout" << 0660 << 1000 << none << dialout << false
            << PermissionAdvice::log_in_again;
        QTest::newRow("in dialout") << 0 << "dialout" << 0660 << 1000 << dialout << dialout << false
                                    << PermissionAdvice::has_access;
        QTest::newRow("uucp's port, as on Arch")
            << 0 << "uucp" << 0660 << 1000 << none << none << false << PermissionAdvice::join_group;
        QTest::newRow("dialout may only read it")
            << 0 << "dialout" << 0640 << 1000 << dialout << dialout << false
            << PermissionAdvice::install_rule;
        QTest::newRow("root's own, no rule") << 0 << "root" << 0600 << 1000 << none << none << false
                                             << PermissionAdvice::install_rule;
        QTest::newRow("root's own, the rule installed")
            << 0 << "root" << 0600 << 1000 << none << none << true
            << PermissionAdvice::replug_adapter;
        QTest::newRow("root's group is never the way")
            << 0 << "root" << 0660 << 1000 << none << none << false
            << PermissionAdvice::install_rule;
        QTest::newRow("the user's own") << 1000 << "users" << 0600 << 1000 << none << none << false
                                        << PermissionAdvice::has_access;
        QTest::newRow("open to all")
            << 0 << "root" << 0666 << 1000 << none << none << false << PermissionAdvice::has_access;
        QTest::newRow("root opens anything")
            << 0 << "root" << 0600 << 0 << none << none << false << PermissionAdvice::has_access;
        QTest::newRow("another user's own") << 1001 << "users" << 0600 << 1000 << none << none
                                            << false << PermissionAdvice::ask_administrator;
        QTest::newRow("the user's own, but only to read")
            << 1000 << "users" << 0400 << 1000 << none << none << false
            << PermissionAdvice::ask_administrator;
    }
    void permissionAdvice() {
        QFETCH(int, owner_uid);
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(int, uid);
        QFETCH(QStringList, session_groups);
        QFETCH(QStringList, account_groups);
        QFETCH(bool, rule_installed);
        QFETCH(PermissionAdvice, advice);
        auto names = [](const QStringList &list) {
            std::vector<std::string> names;
            for (const auto &name : list)
                names.push_back(name.toStdString());
            return names;
        };
        const PortAccess port{static_cast<std::uint32_t>(owner_uid), group.toStdString(),
                              static_cast<std::uint32_t>(mode)};
        const UserIdentity user{static_cast<std::uint32_t>(uid), names(session_groups),
                                names(account_groups)};
        QCOMPARE(permission_advice(port, user, rule_installed), advice);
    }

    void problemCodes_data() {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<std::optional<FindingKind>>("kind");
        QTest::newRow("not configured")
            << 1u << std::optional(FindingKind::converter_driver_missing);
        QTest::newRow("failed install")
            << 28u << std::optional(FindingKind::converter_driver_missing);
        QTest::newRow("failed start") << 10u << std::optional(FindingKind::converter_driver_failed);
        QTest::newRow("none") << 0u << std::optional<FindingKind>();
        QTest::newRow("disabled") << 22u << std::optional<FindingKind>();
        QTest::newRow("not present") << 45u << std::optional<FindingKind>();
    }
    void problemCodes() {
        QFETCH(unsigned, code);
        QFETCH(std::optional<FindingKind>, kind);
        QCOMPARE(finding_of_problem_code(code), kind);
    }

    void udevRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("installed");
        QTest::newRow("the package's place")
            << QString("usr/lib/udev/rules.d/") + kUdevRuleName << true;
        QTest::newRow("built from source")
            << QString("usr/local/lib/udev/rules.d/") + kUdevRuleName << true;
        QTest::newRow("another rule") << "usr/lib/udev/rules.d/60-serial.rules" << false;
        QTest::newRow("left in the source tree")
            << QString("home/packaging/") + kUdevRuleName << false;
    }
    void udevRule() {
        QFETCH(QString, path);
        QFETCH(bool, installed);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(QFileInfo(root.filePath(path)).path()));
        QFile rule(root.filePath(path));
        QVERIFY(rule.open(QIODevice::WriteOnly));
        QCOMPARE(udev_rule_installed(root.path().toStdString()), installed);
    }

    void nothingPluggedInIsNoSerialDevice() {
        Scene scene;
        scene.sys.addPlatformTty("ttyS0");
        scene.sys.addVirtualTty("tty1");
        QCOMPARE(scene.findings(), QStringList{"no_serial_device"});
    }

    void aNameLeftBehindIsNoDevice() {
        Scene scene;
        scene.addCandidate("tty.quenlor", "ttyUSB7");
        QCOMPARE(scene.findings(), QStringList{"no_serial_device"});
    }

    void converterWithoutPort_data() {
        QTest::addColumn<QString>("vendor_id");
        QTest::addColumn<QString>("product_id");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("brltty");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("claimed by a program")
            << "1a86"
            << "7523"
            << "usbfs" << false
            << QStringList{"converter_without_port chip=WCH CH340 driver=usbfs"};
        QTest::newRow("no driver took it") << "10c4"
                                           << "ea60"
                                           << "" << false
                                           << QStringList{"converter_without_port chip=Silicon "
                                                          "Labs CP210x"};
        QTest::newRow("claimed while brltty runs")
            << "1a86"
            << "7523"
            << "usbfs" << true << QStringList{"braille_driver_took_it chip=WCH CH340 driver=usbfs"};
        QTest::newRow("no driver while brltty runs")
            << "10c4"
            << "ea60"
            << "" << true << QStringList{"braille_driver_took_it chip=Silicon Labs CP210x"};
        QTest::newRow("another device claimed by a program")
            << "18d1"
            << "4ee7"
            << "usbfs" << true << QStringList{"no_serial_device"};
        QTest::newRow("bound to its driver, its tty still to come")
            << "1a86"
            << "7523"
            << "ch341" << false << QStringList{};
    }
    void converterWithoutPort() {
        QFETCH(QString, vendor_id);
        QFETCH(QString, product_id);
        QFETCH(QString, driver);
        QFETCH(bool, brltty);
        QFETCH(QStringList, findings);
        Scene scene;
        scene.sys.addInterface(scene.sys.addUsbDevice(2, vendor_id, product_id), 0, driver);
        if (brltty)
            scene.addProcess(300, "brltty");
        QCOMPARE(scene.findings(), findings);
    }

    void aProgramHoldingACandidateIsNamed() {
        Scene scene;
        scene.plugCh340();
        scene.addNode("ttyUSB0");
        scene.addCandidate("tty.quenlor", "ttyUSB0");
        scene.addProcess(4242, "minicom", {"/dev/null", scene.dev + "/ttyUSB0"});
        scene.addProcess(90, "bash", {"/dev/pts/0"});
        scene.addProcess(Scene::kOwnPid, "quenlor", {scene.dev + "/ttyUSB0"});
        QCOMPARE(scene.findings(),
                 QStringList{"port_in_use port=<dir>/dev/tty.quenlor holder=4242 minicom"});
    }

    void modemManager_data() {
        QTest::addColumn<bool>("acm");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("with a CDC ACM port")
            << true << true
            << QStringList{"modem_manager_running port=/dev/ttyACM0 driver=cdc_acm"};
        QTest::newRow("not running") << true << false << QStringList{};
        QTest::newRow("with a converter's port only") << false << true << QStringList{};
    }
    void modemManager() {
        QFETCH(bool, acm);
        QFETCH(bool, running);
        QFETCH(QStringList, findings);
        Scene scene;
        const QString tty = acm ? "ttyACM0" : "ttyUSB0";
        if (acm)
            scene.sys.addAcmTty(
                scene.sys.addInterface(scene.sys.addUsbDevice(3, "1209", "2201", "Quenlor"), 0,
                                       "cdc_acm"),
                tty);
        else
            scene.plugCh340(tty);
        scene.addNode(tty);
        scene.addCandidate("tty.sensor", tty);
        if (running)
            scene.addProcess(812, "ModemManager");
        QCOMPARE(scene.findings(), findings);
    }

    void aUsbPortWithoutAName_data() {
        QTest::addColumn<bool>("rule_installed");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("no rule") << false
                                 << QStringList{"port_not_named port=/dev/ttyUSB0 chip=WCH CH340 "
                                                "driver=ch341"};
        QTest::newRow("the rule installed")
            << true
            << QStringList{"port_not_named port=/dev/ttyUSB0 chip=WCH CH340 driver=ch341 "
                           "rule installed"};
    }
    void aUsbPortWithoutAName() {
        QFETCH(bool, rule_installed);
        QFETCH(QStringList, findings);
        Scene scene;
        scene.plugCh340();
        if (rule_installed)
            scene.installRule();
        QCOMPARE(scene.findings(), findings);
    }
};

QTEST_GUILESS_MAIN(SystemFindingsTest)
#include "system_findings_test.moc"
