// The findings on Linux: the candidate ports in the device directory and what holds them, the
// USB serial ports and converters in sysfs, and the programs in /proc that take ports away.
#include "device_link/port_candidates.h"
#include "port_help/proc_scan.h"
#include "port_help/sysfs_usb.h"
#include "port_help/system_findings.h"
#include "port_help/usb_serial_chips.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kBraillePrograms = "brltty";
const std::string kModemManager = "ModemManager";
const std::string kCdcAcmDriver = "cdc_acm";
const std::string kUsbfs = "usbfs"; // the driver of a device that a program claimed for itself

std::string group_name(gid_t gid) {
    const group *entry = getgrgid(gid);
    return entry ? entry->gr_name : std::to_string(gid);
}

UserIdentity this_user() {
    UserIdentity user;
    user.uid = geteuid();
    std::vector<gid_t> session(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    session.resize(static_cast<std::size_t>(
        std::max(getgroups(static_cast<int>(session.size()), session.data()), 0)));
    session.push_back(getegid());
    for (gid_t gid : session)
        user.session_groups.push_back(group_name(gid));
    if (const passwd *account = getpwuid(user.uid)) {
        int count = 0;
        getgrouplist(account->pw_name, account->pw_gid, nullptr, &count);
        std::vector<gid_t> listed(static_cast<std::size_t>(count));
        if (getgrouplist(account->pw_name, account->pw_gid, listed.data(), &count) >= 0) {
            for (gid_t gid : listed)
                user.account_groups.push_back(group_name(gid));
        }
    }
    return user;
}

std::optional<Finding> permission_finding(const std::string &port, const fs::path &node,
                                          bool rule_installed) {
    // The system's own answer first: an access list that udev's uaccess gives the user at the
    // computer opens the port whatever its mode says.
    if (access(node.c_str(), R_OK | W_OK) == 0 || (errno != EACCES && errno != EPERM))
        return std::nullopt;
    struct stat status {};
    if (stat(node.c_str(), &status) != 0)
        return std::nullopt;
    Finding finding;
    finding.kind = FindingKind::no_permission;
    finding.port = port;
    finding.group = group_name(status.st_gid);
    finding.advice = permission_advice({status.st_uid, finding.group, status.st_mode & 07777u},
                                       this_user(), rule_installed);
    finding.rule_installed = rule_installed;
    if (finding.advice == PermissionAdvice::has_access)
        finding.advice = PermissionAdvice::ask_administrator; // refused for a reason of its own
    return finding;
}

bool is_known_converter(const AdapterIdentity &adapter) {
    return adapter.vendor_id && adapter.product_id &&
           converter_chip(*adapter.vendor_id, *adapter.product_id);
}

// No driver took the converter, or a program claimed it for itself; any driver of its own makes
// a tty of it at once.
bool lacks_port_driver(const sysfs::UsbInterface &interface) {
    return !interface.has_tty &&
           (interface.adapter.driver.empty() || interface.adapter.driver == kUsbfs);
}

} // namespace

std::vector<Finding> system_findings(const std::vector<std::string> &candidates,
                                     const SystemView &view,
                                     const std::vector<NamedAdapter> &usb_ports) {
    std::vector<Finding> findings;
    const long own_pid = view.own_pid.value_or(static_cast<long>(getpid()));
    const bool rule_installed = udev_rule_installed(view.root_dir);

    std::set<std::string> named_ttys;
    bool device_behind_a_name = false;
    for (const auto &port : candidates) {
        const fs::path node = follow_links(port);
        std::error_code error;
        if (!fs::exists(node, error))
            continue; // a name left behind by a device that has gone
        device_behind_a_name = true;
        named_ttys.insert(node.filename().string());
        for (const auto &holder : programs_holding(node.string(), view.dirs.proc)) {
            if (holder.pid == own_pid)
                continue;
            Finding finding;
            finding.kind = FindingKind::port_in_use;
            finding.port = port;
            finding.holder_pid = holder.pid;
            finding.holder_name = holder.name;
            findings.push_back(finding);
        }
        if (auto denied = permission_finding(port, node, rule_installed))
            findings.push_back(*denied);
    }

    const bool modem_manager = program_running(kModemManager, view.dirs.proc);
    for (const auto &[port, adapter] : usb_ports) {
        if (!named_ttys.contains(fs::path(port).filename().string())) {
            Finding finding;
            finding.kind = FindingKind::port_not_named;
            finding.port = port;
            finding.adapter = adapter;
            finding.rule_installed = rule_installed;
            findings.push_back(finding);
        }
        if (modem_manager && adapter.driver == kCdcAcmDriver) {
            Finding finding;
            finding.kind = FindingKind::modem_manager_running;
            finding.port = port;
            finding.adapter = adapter;
            findings.push_back(finding);
        }
    }

    const bool braille = program_running(kBraillePrograms, view.dirs.proc);
    bool converter_plugged_in = false;
    for (const auto &interface : sysfs::usb_interfaces(view.dirs.sys)) {
        if (!is_known_converter(interface.adapter))
            continue;
        converter_plugged_in = true;
        if (!lacks_port_driver(interface))
            continue;
        Finding finding;
        finding.kind =
            braille ? FindingKind::braille_driver_took_it : FindingKind::converter_without_port;
        finding.adapter = interface.adapter;
        findings.push_back(finding);
    }

    if (!device_behind_a_name && usb_ports.empty() && !converter_plugged_in)
        findings.push_back(Finding{});
    return findings;
}
