// The decisions behind the findings, the same on every system.
#include "port_help/system_findings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t kRootUid = 0;
constexpr std::uint32_t kOwnerReadWrite = 0600;
constexpr std::uint32_t kGroupReadWrite = 0060;
constexpr std::uint32_t kOthersReadWrite = 0006;

// Windows' configuration manager problem codes (cfg.h), which adapter findings depend on.
constexpr unsigned kNotConfigured = 1;  // CM_PROB_NOT_CONFIGURED
constexpr unsigned kFailedStart = 10;   // CM_PROB_FAILED_START
constexpr unsigned kFailedInstall = 28; // CM_PROB_FAILED_INSTALL

bool allows(std::uint32_t mode, std::uint32_t read_write) {
    return (mode & read_write) == read_write;
}

bool contains(const std::vector<std::string> &groups, const std::string &group) {
    return std::ranges::find(groups, group) != groups.end();
}

} // namespace

PermissionAdvice permission_advice(const PortAccess &port, const UserIdentity &user,
                                   bool rule_installed) {
    const bool group_opens = allows(port.mode, kGroupReadWrite);
    if (user.uid == kRootUid ||
        (port.owner_uid == user.uid && allows(port.mode, kOwnerReadWrite)) ||
        (group_opens && contains(user.session_groups, port.group)) ||
        allows(port.mode, kOthersReadWrite))
        return PermissionAdvice::has_access;
    // Joining root's group would hand the user far more than a port.
    if (group_opens && port.group != "root")
        return contains(user.account_groups, port.group) ? PermissionAdvice::log_in_again
                                                         : PermissionAdvice::join_group;
    if (port.owner_uid == kRootUid)
        return rule_installed ? PermissionAdvice::replug_adapter : PermissionAdvice::install_rule;
    return PermissionAdvice::ask_administrator;
}

std::optional<FindingKind> finding_of_problem_code(unsigned problem_code) {
    switch (problem_code) {
    case kNotConfigured:
    case kFailedInstall:
        return FindingKind::converter_driver_missing;
    case kFailedStart:
        return FindingKind::converter_driver_failed;
    default:
        return std::nullopt;
    }
}

bool udev_rule_installed(const std::string &root_dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char *rules_dir : {"usr/lib/udev/rules.d", "usr/local/lib/udev/rules.d"}) {
        if (fs::exists(fs::path(root_dir) / rules_dir / kUdevRuleName, error))
            return true;
    }
    return false;
}

std::vector<Finding> system_findings(const std::vector<std::string> &candidates,
                                     const SystemView &view) {
    return system_findings(candidates, view, usb_serial_ports(view.dirs.sys));
}
