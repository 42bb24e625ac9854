// The findings on Windows: a known converter among the USB devices whose driver is missing or did
// not start, as the configuration manager's problem code says, and no USB serial device at all.
// The candidate ports and the trees of a SystemView serve Linux and are not read here.
#include "port_help/setupapi_devices_win32.h"
#include "port_help/system_findings.h"
#include "port_help/usb_serial_chips.h"

#include <cfgmgr32.h>

namespace {

const wchar_t *const kUsbEnumerator = L"USB";

// The problem the configuration manager records for the device, if any.
std::optional<unsigned> problem_of(DEVINST node) {
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, node, 0) != CR_SUCCESS ||
        !(status & DN_HAS_PROBLEM))
        return std::nullopt;
    return static_cast<unsigned>(problem);
}

} // namespace

std::vector<Finding> system_findings(const std::vector<std::string> &, const SystemView &,
                                     const std::vector<NamedAdapter> &usb_ports) {
    std::vector<Finding> findings;
    // Every USB device of any class: one without its driver has no class of its own yet.
    setupapi::DeviceList usb(
        SetupDiGetClassDevsW(nullptr, kUsbEnumerator, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT));
    SP_DEVINFO_DATA device{};
    for (DWORD index = 0; usb.device(index, device); ++index) {
        auto adapter = setupapi::identity_of(usb.handle(), device);
        if (!adapter || !converter_chip(*adapter->vendor_id, *adapter->product_id))
            continue;
        auto problem = problem_of(device.DevInst);
        auto kind = problem ? finding_of_problem_code(*problem) : std::nullopt;
        if (!kind)
            continue;
        Finding finding;
        finding.kind = *kind;
        finding.adapter = *adapter;
        finding.problem_code = *problem;
        findings.push_back(finding);
    }
    if (findings.empty() && usb_ports.empty())
        findings.push_back(Finding{});
    return findings;
}
