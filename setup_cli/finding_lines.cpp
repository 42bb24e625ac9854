#include "setup_cli/finding_lines.h"

#include "name_text/name_text.h"
#include "setup_cli/enum_table.h"

namespace {

// Each kind of finding as a script reads it in JSON; finding_line() says it to a person.
constexpr JsonName<FindingKind> kFindingNames[] = {
    {FindingKind::no_serial_device, "no-serial-device"},
    {FindingKind::converter_without_port, "converter-without-port"},
    {FindingKind::braille_driver_took_it, "braille-driver-took-it"},
    {FindingKind::port_in_use, "port-in-use"},
    {FindingKind::modem_manager_running, "modem-manager-running"},
    {FindingKind::no_permission, "no-permission"},
    {FindingKind::port_not_named, "port-not-named"},
    {FindingKind::converter_driver_missing, "converter-driver-missing"},
    {FindingKind::converter_driver_failed, "converter-driver-failed"},
};
static_assert(table_of(kFindingNames, FindingKind::converter_driver_failed));

std::string adapter_of(const Finding &finding) { return adapter_line(finding.adapter); }

} // namespace

std::string adapter_line(const AdapterIdentity &adapter) {
    return name_as_text(adapter_description(adapter));
}

std::string permission_line(const Finding &finding) {
    switch (finding.advice) {
    case PermissionAdvice::join_group:
        return finding.port + " belongs to the group " + finding.group + ": join it (sudo usermod "
               "-aG " + finding.group + " $USER), then log out and in again";
    case PermissionAdvice::log_in_again:
        return finding.port + " belongs to the group " + finding.group +
               ", which this account joined after this login began: log out and in again";
    case PermissionAdvice::install_rule:
        return "only root may open " + finding.port +
               ": install the quenlor-configurator package, whose udev rule gives USB serial "
               "adapters to the user at the computer";
    case PermissionAdvice::replug_adapter:
        return "the package's udev rule was not applied to " + finding.port +
               " yet: unplug the adapter and plug it in again, at the computer";
    case PermissionAdvice::ask_administrator:
    case PermissionAdvice::has_access:
        break;
    }
    return finding.port + " belongs to another user: ask the computer's administrator for the "
                          "right to open it";
}

std::string finding_line(const Finding &finding) {
    switch (finding.kind) {
    case FindingKind::no_serial_device:
        return "no serial device at all: check that the sensor is plugged in, the cable (a "
               "charge-only cable carries no data) and the connector";
    case FindingKind::converter_without_port:
        return adapter_of(finding) + " is plugged in but has no serial port: no driver took it, "
                                     "or another program claimed it; unplug it and plug it in "
                                     "again";
    case FindingKind::braille_driver_took_it:
        return adapter_of(finding) + " was taken by brltty, the braille display driver: without "
                                     "a braille display, sudo apt-get remove brltty, then plug "
                                     "the adapter in again";
    case FindingKind::port_in_use:
        return finding.port + " is held by " + name_as_text(finding.holder_name) + " (process " +
               std::to_string(finding.holder_pid) + "): close that program";
    case FindingKind::modem_manager_running:
        return "ModemManager probes new ports such as " + finding.port +
               " for a few seconds: wait and try again; if it keeps doing it, sudo systemctl "
               "stop ModemManager";
    case FindingKind::no_permission:
        return permission_line(finding);
    case FindingKind::port_not_named:
        return finding.port + " (" + adapter_of(finding) +
               ") has no tty. or cu. name, the only names looked at: install the "
               "quenlor-configurator package, or name it with --port " + finding.port;
    case FindingKind::converter_driver_missing:
        return adapter_of(finding) + " has no driver: install the driver of the adapter's "
                                     "maker, then plug it in again";
    case FindingKind::converter_driver_failed:
        break;
    }
    return "the driver of " + adapter_of(finding) + " failed to start (problem code " +
           std::to_string(finding.problem_code) +
           "): install the driver of the adapter's maker again";
}

const char *finding_name(FindingKind kind) { return row_of(kFindingNames, kind).json; }
