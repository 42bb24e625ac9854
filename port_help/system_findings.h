// What the system shows, besides the ports themselves, that explains a sensor not found: an
// adapter that got no port, a program holding a port, a port this user may not open, no serial
// device at all. Findings are data, a kind and its facts; the front ends write the advice in
// their own words and languages. Each system looks in its own file (system_findings_linux.cpp,
// system_findings_win32.cpp, system_findings_macos.cpp); the decisions are pure functions here.
#pragma once

#include "device_link/system_dirs.h"
#include "port_help/adapter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a user denied a port can do about it.
enum class PermissionAdvice {
    has_access,        // nothing: the port's owner, group or mode already let this user in
    join_group,        // the port's group may use it (dialout on Debian and Ubuntu): join it
    log_in_again,      // the account is in that group, but this login began before it joined
    install_rule,      // only root may use it: the package's udev rule gives it to the user at
                       // the computer; else root
    replug_adapter,    // the rule is there but was not applied to this port: it is applied when
                       // the adapter is plugged in, for the user at the computer (not over ssh)
    ask_administrator, // it belongs to another user, or to a group that is no way in
};

// A port's owner and mode as the system stores them.
struct PortAccess {
    std::uint32_t owner_uid = 0;
    std::string group;      // the group's name
    std::uint32_t mode = 0; // the permission bits (0660)
};

// The user a program runs as.
struct UserIdentity {
    std::uint32_t uid = 0;
    std::vector<std::string> session_groups; // the groups of this login
    std::vector<std::string> account_groups; // the group database's, joined since included
};

PermissionAdvice permission_advice(const PortAccess &port, const UserIdentity &user,
                                   bool rule_installed);

enum class FindingKind {
    // No serial device at all: no candidate port leads to a device, and no USB serial port or
    // known converter is plugged in. A cable that only charges carries no data, or a connector
    // is not pushed home.
    no_serial_device,
    // Linux: a known converter chip with no port. facts: adapter (driver: usbfs when a
    // program claimed the device, empty when no driver took it).
    converter_without_port,
    // Linux: the same while brltty runs, whose rules claim common converters as braille
    // displays. facts: adapter.
    braille_driver_took_it,
    // Linux: a program holds a candidate port. facts: port, holder.
    port_in_use,
    // Linux: ModemManager runs, which opens and probes new CDC ACM ports as modems.
    // facts: port (the ACM port), adapter.
    modem_manager_running,
    // Linux: this user may not open a candidate port (the system's own check, access lists
    // included). facts: port, group, advice.
    no_permission,
    // Linux: a USB port with no tty. or cu. name, the only names a pass tries: the package's
    // udev rule makes them. facts: port (/dev/ttyUSB0), adapter, rule_installed.
    port_not_named,
    // Windows, macOS: a known converter chip whose driver is not installed (Windows' problem
    // codes 1 and 28; on macOS, no serial port below the device). facts: adapter, problem_code
    // (0 on macOS).
    converter_driver_missing,
    // Windows: its driver is installed but failed to start (problem code 10).
    // facts: adapter, problem_code.
    converter_driver_failed,
};

struct Finding {
    FindingKind kind = FindingKind::no_serial_device;
    std::string port;
    AdapterIdentity adapter;
    long holder_pid = 0;
    std::string holder_name;
    std::string group;
    PermissionAdvice advice = PermissionAdvice::has_access;
    bool rule_installed = false;
    unsigned problem_code = 0;

    bool operator==(const Finding &) const = default;
};

// The kind of finding a Windows configuration manager problem code (CM_PROB_*) on a known
// converter makes; nothing for the codes that the maker's driver does not cure.
std::optional<FindingKind> finding_of_problem_code(unsigned problem_code);

// The package's udev rule, as the package installs it (packaging/CMakeLists.txt) under
// /usr/lib/udev/rules.d or, built from source, /usr/local/lib/udev/rules.d.
constexpr const char *kUdevRuleName = "70-quenlor-serial.rules";
bool udev_rule_installed(const std::string &root_dir = "/");

// Where a system's state is read. Linux reads its trees; tests point each at one of their own.
struct SystemView {
    SystemDirs dirs;
    std::string root_dir = "/";  // where the udev rule is looked for
    std::optional<long> own_pid; // left out of a port's holders; this process when not given
};

// Everything the system shows, in a fixed order: per candidate port, then per adapter.
// `candidates` are the ports a discovery pass tries, as the caller listed them; on Linux the
// findings about ports concern those, and a USB port none of them leads to is one not named.
std::vector<Finding> system_findings(const std::vector<std::string> &candidates,
                                     const SystemView &view = {});
// The same with the system's USB serial ports as usb_serial_ports(view.dirs.sys) listed them, so
// that one diagnosis lists them once.
std::vector<Finding> system_findings(const std::vector<std::string> &candidates,
                                     const SystemView &view,
                                     const std::vector<NamedAdapter> &usb_ports);
