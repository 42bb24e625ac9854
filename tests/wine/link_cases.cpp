// The Windows side of the link tests, run under Wine by wine_link_suite, which plays the sensor on
// the pseudo-terminals that COM1 to COM256 are mapped to. One case a run, named on the command
// line; each failed check is printed, and the exit status is 0 only when every check held.
// <windows.h> comes first and whole, as in a program that uses more of Windows than the link.
#include <windows.h>

#include "device_link/config_frame.h"
#include "device_link/device_hung_up.h"
#include "device_link/discovery.h"
#include "device_link/line_settings.h"
#include "device_link/network_list.h"
#include "link_case_data.h"
#include "port_help/adapter.h"
#include "port_help/diagnosis.h"
#include "port_help/system_findings.h"
#include "setup_cli/terminal.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> failures;

void check(bool held, const std::string &what) {
    if (!held)
        failures.push_back(what);
}

void open_case_port(SerialPort &port) {
    port.open(link_case::kPortName);
    use_link_settings(port);
}

void go(SerialPort &port) { port.write(Bytes(1, link_case::kGo)); }

// Whatever arrives within `bound`, up to `size` bytes.
Bytes read_bytes(SerialPort &port, std::size_t size, std::chrono::milliseconds bound) {
    Bytes got;
    auto deadline = Clock::now() + bound;
    while (got.size() < size && Clock::now() < deadline) {
        if (auto byte = port.read_byte())
            got.push_back(static_cast<char>(*byte));
    }
    return got;
}

void every_byte_value_both_ways() {
    const Bytes all = link_case::all_byte_values();
    SerialPort port;
    open_case_port(port);
    port.write(all);
    check(read_bytes(port, all.size(), 5s) == all, "the sensor's 256 byte values came back");
}

void stale_input_is_dropped_at_open() {
    SerialPort port;
    open_case_port(port);
    go(port);
    check(!port.read_byte().has_value(), "input sent before the open was dropped");
}

void read_gives_nothing_after_the_timeout() {
    SerialPort port;
    open_case_port(port);
    auto start = Clock::now();
    check(!port.read_byte().has_value(), "a silent port gives nothing");
    auto waited = Clock::now() - start;
    check(waited >= 95ms, "the read waited for the read time-out");
    check(waited < 1s, "the read ended soon after the read time-out");
}

void read_until_stops_at_the_end_byte_or_bound() {
    SerialPort port;
    open_case_port(port);
    go(port);
    check(port.read_until(0x03, 1000) == "ab\x03", "read up to and including the end byte");
    check(port.read_until(0xFF, 1000) == "rest", "the bytes after it waited for the next read");
    go(port);
    check(port.read_until(0x03, 4) == "abcd", "read up to the size bound");
    check(port.read_byte() == 'e', "the byte past the bound is the next one read");
}

// The sensor's side keeps COM1's line busy and does not read for seconds.
void a_write_that_times_out_sends_nothing_later() {
    SerialPort port;
    open_case_port(port);
    auto start = Clock::now();
    try {
        port.write(Bytes(100, link_case::kStuck));
        check(false, "a write that could not go out in time failed");
    } catch (const SerialError &) {
    }
    check(Clock::now() - start < 1s, "the write failed soon after its time-out");
    go(port);
}

// The sensor's side keeps COM1's line busy until well past the write time-out, then reads.
void a_long_frame_arrives_whole() {
    SerialPort port;
    open_case_port(port);
    SerialPort signal;
    signal.open(link_case::kSignalPortName);
    Bytes frame =
        *build_trame(link_case::kLongSsid, link_case::kLongPassword, link_case::kLongPeriod);
    check(frame.size() == 1100, "the frame has 1,100 bytes");
    go(signal);
    port.write(frame);
}

HANDLE handle_of(const SerialPort &port) { return reinterpret_cast<HANDLE>(port.native_handle()); }

void timeouts_read_back() {
    SerialPort port;
    open_case_port(port);
    COMMTIMEOUTS timeouts{};
    check(GetCommTimeouts(handle_of(port), &timeouts), "the time-outs could be read");
    check(timeouts.ReadIntervalTimeout == MAXDWORD &&
              timeouts.ReadTotalTimeoutMultiplier == MAXDWORD &&
              timeouts.ReadTotalTimeoutConstant == 100,
          "a read returns what is there, else waits 100 ms for the first byte");
    check(timeouts.WriteTotalTimeoutConstant == 10, "a write has 10 ms for the port to take it");
    check(timeouts.WriteTotalTimeoutMultiplier == 1, "and 1 ms for each byte on the wire");
}

// The line as the last program left it: XON and XOFF alike, which SetCommState refuses on
// Windows, odd framing, another speed.
void leave_odd_settings() {
    HANDLE port = CreateFileW(L"\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    check(port != INVALID_HANDLE_VALUE, "the other program opened the port");
    if (port == INVALID_HANDLE_VALUE)
        return;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(port, &dcb);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.XonChar = 0;
    dcb.XoffChar = 0;
    dcb.XonLim = 0;
    dcb.XoffLim = 0;
    SetCommState(port, &dcb);
    CloseHandle(port);
}

void settings_left_by_another_program_are_replaced() {
    leave_odd_settings();
    SerialPort port;
    open_case_port(port);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    check(GetCommState(handle_of(port), &dcb), "the settings could be read");
    check(dcb.BaudRate == 115200, "the speed is 115200 bit/s");
    check(dcb.ByteSize == 8 && dcb.Parity == NOPARITY && dcb.StopBits == ONESTOPBIT,
          "the line is 8N1");
    check(dcb.XonChar == 0x11 && dcb.XoffChar == 0x13, "XON and XOFF are 0x11 and 0x13");
    go(port);
}

void input_that_came_before_the_speed_was_set_is_dropped() {
    SerialPort port;
    port.open(link_case::kPortName);
    port.set_read_timeout(kReadTimeout);
    go(port);
    // Until the sensor's answer waits in the port's input.
    auto give_up = Clock::now() + 5s;
    COMSTAT status{};
    DWORD errors = 0;
    while (status.cbInQue == 0 && Clock::now() < give_up) {
        ClearCommError(handle_of(port), &errors, &status);
        Sleep(1);
    }
    check(status.cbInQue > 0, "the sensor's byte came before the speed was set");
    port.set_speed(kLinkSpeed);
    check(!port.read_byte().has_value(), "the byte that came before the speed was set was dropped");
}

void discovery_takes_the_first_port_that_answers() {
    auto start = Clock::now();
    check(scan_serial_ports() == 1, "the pass found the sensor");
    check(s.is_open(), "the sensor's port stays open");
    check(Clock::now() - start < 3s, "the pass did not wait on absent ports");
    if (s.is_open())
        s.write(Bytes(1, link_case::kStillHere));
}

void discovery_finds_the_sensor_and_stays() {
    check(scan_serial_ports() == 1, "the pass found the sensor");
    check(s.is_open(), "the sensor's port stays open");
    if (s.is_open())
        s.write(Bytes(1, link_case::kStillHere));
}

void a_port_given_with_the_device_prefix_is_used_as_given() {
    SerialPort port;
    port.open("\\\\.\\COM1");
    port.set_speed(kLinkSpeed);
    go(port);
}

// Standard input is NUL here, a character device like a console, yet no console.
void standard_input_nul_is_no_terminal() {
    check(!standard_input_is_terminal(), "NUL is not taken for a console");
    check(!standard_input_is_mintty(), "NUL is not taken for an MSYS terminal");
}

void discovery_without_a_sensor_finds_nothing() {
    check(scan_serial_ports() == 0, "the pass found nothing");
    check(!s.is_open(), "no port is left open");
}

// COM1 to COM256 but COM3 (silent) and COM7 (the sensor) lead to no device: the diagnosis lists
// those two, blames none of the others, and is ready well within the second the window may take.
// Wine gives COM1 to COM4, where no device is mapped, the machine's own /dev/ttyS0 to ttyS3 where
// they exist (a UART with no hardware behind it: not a serial port): those are ports that exist.
void a_diagnosis_leaves_out_the_absent_ports() {
    const auto start = Clock::now();
    const Diagnosis diagnosis = diagnose();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("diagnosis of COM1 to COM256: %lld ms, %zu ports\n",
                static_cast<long long>(took.count()), diagnosis.checks.size());
    bool silent = false, answered = false;
    for (const PortCheck &port : diagnosis.checks) {
        std::printf("%s: outcome %d %s\n", port.port.c_str(), static_cast<int>(port.outcome),
                    port.system_text.c_str());
        silent = silent || (port.port == "COM3" && port.outcome == PortOutcome::silent);
        answered = answered || (port.port == "COM7" && port.outcome == PortOutcome::answered);
        const bool hosts_own = port.port.size() == 4 && port.port[3] >= '1' &&
                               port.port[3] <= '4' && port.outcome == PortOutcome::not_serial;
        check(port.port == "COM3" || port.port == "COM7" || hosts_own,
              port.port + " is listed although no device was mapped there");
    }
    check(silent, "COM3 is listed as silent");
    check(answered, "COM7 is listed as the sensor");
    check(diagnosis.adapters.size() == diagnosis.checks.size(), "an adapter entry a port");
    // Wine lists no USB serial port: the ports above are all there is, yet ports.
    for (const Finding &finding : diagnosis.findings)
        check(finding.kind != FindingKind::no_serial_device,
              "no \"no serial port\" under a list of ports");
    check(took < 1s, "the diagnosis took under a second");
    const PortCheck absent = check_port("COM200");
    check(absent.outcome == PortOutcome::no_such_port,
          "COM200 is no such port: " + absent.system_text);
    check(!s.is_open(), "no port is left open");
}

// COM1 to COM256 but COM3 (silent) and COM7 (the sensor) lead to no device: join --all's count
// of the ports that did not answer holds COM3, and of COM1 to COM4 those that the machine's own
// ports make exist, never the absent ones.
void join_all_counts_only_the_ports_that_are_there() {
    std::size_t hosts_own = 0;
    for (const char *port : {"COM1", "COM2", "COM4"})
        if (check_port(port).outcome != PortOutcome::no_such_port)
            ++hosts_own;
    std::size_t not_answered = 0;
    const std::vector<FoundSensor> found = find_all_sensors(kDeviceDir, {}, &not_answered);
    check(found.size() == 1 && found[0].port == "COM7", "the sensor on COM7 was found");
    std::printf("did not answer: %zu (the machine's own: %zu)\n", not_answered, hosts_own);
    check(not_answered == 1 + hosts_own, "only COM3 and the machine's own ports count as silent");
}

// Ctrl+C twice, as the console sends it: each press is counted and the program goes on, so that
// join --all can write its record after the second. (Wine sends no Ctrl+Break to a process group
// of 0, and its C runtime, unlike Windows' own, leaves a SIGINT handler installed: this case
// shows the console's events reaching the handler, not what signal() would lose on Windows.)
void a_second_ctrl_c_is_counted_too() {
    // Run with its output to a pipe, the program is in no console that can send the events: it
    // gets one of its own, as a program started from a console window is.
    FreeConsole();
    check(AllocConsole() != 0, "the program has a console");
    std::atomic<int> count{0};
    count_interrupts_in(count);
    int pressed = 0;
    for (const char *name : {"Ctrl+C", "Ctrl+C again"}) {
        ++pressed;
        check(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0,
              std::string("the console sent ") + name);
        const auto give_up = Clock::now() + 5s;
        while (count.load() < pressed && Clock::now() < give_up)
            Sleep(10);
        check(count.load() == pressed, std::string(name) + " was counted");
    }
    stop_counting_interrupts();
    std::printf("counted: %d\n", count.load());
}

// The system's message for a port that is not there, on a Russian Windows (the suite runs this
// case so): Windows gives it as UTF-16, the link passes it on as UTF-8, whatever the code page.
void a_system_message_that_is_not_ascii_is_read_as_utf8() {
    SerialPort port;
    try {
        port.open("COM200");
        check(false, "COM200, where no device is mapped, did not open");
    } catch (const SerialError &error) {
        const std::string what = error.what();
        std::printf("reported: %s\n", what.c_str());
        check(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, what.data(),
                                  static_cast<int>(what.size()), nullptr, 0) > 0,
              "the message is UTF-8");
        // Cyrillic letters, U+0400 to U+04FF, are D0 or D1 and one more byte in UTF-8.
        const bool cyrillic =
            what.find('\xD0') != std::string::npos || what.find('\xD1') != std::string::npos;
        check(cyrillic, "the system's Russian words came through");
    }
}

// The statuses with which Windows' drivers fail the requests of a device that was pulled out, as
// the system turns them into the error numbers that the link gets: each must read as a device
// that has gone, never as a time-out to wait on. Each is given with what Microsoft's documents
// say of it: the driver framework's purge, which a driver makes at a surprise removal, and the
// statuses whose own documented text is a device that is not there.
void a_pulled_devices_statuses_are_departures() {
    struct Status {
        const char *name;
        LONG value;
        const char *documented;
    };
    const Status statuses[] = {
        {"STATUS_CANCELLED", static_cast<LONG>(0xC0000120),
         "WdfIoQueuePurge cancels the requests the queue holds"},
        {"STATUS_INVALID_DEVICE_STATE", static_cast<LONG>(0xC0000184),
         "WdfIoQueuePurge: the requests that come after the purge"},
        {"STATUS_DELETE_PENDING", static_cast<LONG>(0xC0000056),
         "a file object whose device is being deleted"},
        {"STATUS_NO_SUCH_DEVICE", static_cast<LONG>(0xC000000E),
         "A device that does not exist was specified."},
        {"STATUS_DEVICE_DOES_NOT_EXIST", static_cast<LONG>(0xC00000C0),
         "This device does not exist."},
        {"STATUS_DEVICE_NOT_CONNECTED", static_cast<LONG>(0xC000009D),
         "The device is not connected."},
        {"STATUS_DEVICE_REMOVED", static_cast<LONG>(0xC00002B6), "The device has been removed."},
    };
    using ToDosError = ULONG(WINAPI *)(LONG);
    const auto to_dos_error = reinterpret_cast<ToDosError>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
    check(to_dos_error != nullptr, "ntdll gives RtlNtStatusToDosError");
    if (!to_dos_error)
        return;
    for (const Status &status : statuses) {
        const ULONG code = to_dos_error(status.value);
        std::printf("%s (%s): error %lu\n", status.name, status.documented, code);
        check(windows_error_cause(PortCall::io, code) == ErrorCause::device_gone,
              std::string(status.name) + ", error " + std::to_string(code) +
                  ", reads as a device that has gone");
    }
}

void network_list_exchange() {
    SerialPort port;
    open_case_port(port);
    auto names = request_network_list(port, 3s, 3s);
    std::vector<Bytes> expected{"Home", "Caf\xE9", "", Bytes("a\0b", 3)};
    check(names.has_value(), "the list's start byte came");
    check(names && *names == expected, "every name came byte for byte");
}

void configuration_frame(Answer outcome) {
    SerialPort port;
    open_case_port(port);
    port.write(*build_trame(link_case::kSsid, link_case::kPassword, link_case::kPeriod));
    check(await_answer(port, 3s) == outcome, "the sensor's answer was read as it was sent");
}

// `step` on a port whose sensor is pulled out meanwhile ends soon in an error that says the
// device has gone, whatever number Windows gave, so that the front ends say "disconnected".
void ends_in_device_gone(const std::string &what, const std::function<void()> &step) {
    auto start = Clock::now();
    try {
        step();
        check(false, what + " ended in an error");
    } catch (const SerialError &error) {
        std::printf("%s reported: %s\n", what.c_str(), error.what());
        check(error.device_gone(),
              what + " reported the device gone, not \"" + std::string(error.what()) + "\"");
    }
    check(Clock::now() - start < 5s, what + " ended soon after the device went away");
}

void device_gone_mid_exchange_is_an_error() {
    SerialPort port;
    open_case_port(port);
    ends_in_device_gone("the list request", [&] { request_network_list(port, 3s, 20s); });
}

// The window's wait for the answer to the frame, one poll at a time.
void pulled_while_the_answer_is_awaited() {
    SerialPort port;
    open_case_port(port);
    port.write(*build_trame(link_case::kSsid, link_case::kPassword, link_case::kPeriod));
    go(port);
    ends_in_device_gone("the wait for the answer", [&] {
        for (auto deadline = Clock::now() + 20s; Clock::now() < deadline;)
            poll_answer(port);
    });
}

// Once the state of the port says the device has gone, a write fails alike.
void a_write_after_the_sensor_was_pulled() {
    SerialPort port;
    open_case_port(port);
    go(port);
    for (auto deadline = Clock::now() + 5s; !device_hung_up(port) && Clock::now() < deadline;)
        Sleep(20);
    ends_in_device_gone("the write", [&] {
        port.write(*build_trame(link_case::kSsid, link_case::kPassword, link_case::kPeriod));
    });
}

// The window's check at rest: a silent port is not taken for one whose device went away, and
// one whose device went away is told within a bound, without a byte read.
void a_port_whose_device_went_away_is_noticed() {
    SerialPort port;
    open_case_port(port);
    check(!device_hung_up(port), "a silent port that is there is not taken for one gone");
    go(port);
    auto deadline = Clock::now() + 5s;
    bool gone = false;
    while (!gone && Clock::now() < deadline) {
        gone = device_hung_up(port);
        if (!gone)
            Sleep(20);
    }
    check(gone, "the port whose device went away was noticed");
}

// SetupAPI's list of the COM ports that have a USB device behind them, as Wine shows it (most
// often none: its COM ports are links to the host's devices), each listed port found again by its
// name; COM1, a pseudo-terminal here, has no USB adapter; and "no serial device" is found exactly
// when the list is empty and no converter lacks its driver.
void usb_serial_ports_are_listed_through_setupapi() {
    const std::vector<NamedAdapter> ports = usb_serial_ports();
    std::printf("USB serial ports listed: %zu\n", ports.size());
    for (const auto &[port, adapter] : ports) {
        std::printf("%s %04x:%04x %s (%s)\n", port.c_str(), adapter.vendor_id.value_or(0),
                    adapter.product_id.value_or(0), adapter.product.c_str(),
                    adapter.chip_name.c_str());
        check(adapter_of(port) == adapter, port + "'s adapter is found by its name");
    }
    check(!adapter_of(link_case::kPortName).has_value(), "COM1 has no USB adapter");
    bool no_serial_device = false;
    bool driver_lacking = false;
    for (const Finding &finding : system_findings({})) {
        std::printf("finding %d\n", static_cast<int>(finding.kind));
        no_serial_device = no_serial_device || finding.kind == FindingKind::no_serial_device;
        driver_lacking = driver_lacking || finding.kind == FindingKind::converter_driver_missing ||
                         finding.kind == FindingKind::converter_driver_failed;
    }
    check(no_serial_device == (ports.empty() && !driver_lacking),
          "no serial device is found exactly when there is none");
}

const std::map<std::string, void (*)()> cases{
    {"every_byte_value_both_ways", every_byte_value_both_ways},
    {"stale_input_is_dropped_at_open", stale_input_is_dropped_at_open},
    {"read_gives_nothing_after_the_timeout", read_gives_nothing_after_the_timeout},
    {"read_until_stops_at_the_end_byte_or_bound", read_until_stops_at_the_end_byte_or_bound},
    {"a_write_that_times_out_sends_nothing_later", a_write_that_times_out_sends_nothing_later},
    {"discovery_takes_the_first_port_that_answers", discovery_takes_the_first_port_that_answers},
    {"discovery_without_a_sensor_finds_nothing", discovery_without_a_sensor_finds_nothing},
    {"network_list_exchange", network_list_exchange},
    {"join_all_counts_only_the_ports_that_are_there",
     join_all_counts_only_the_ports_that_are_there},
    {"a_second_ctrl_c_is_counted_too", a_second_ctrl_c_is_counted_too},
    {"a_system_message_that_is_not_ascii_is_read_as_utf8",
     a_system_message_that_is_not_ascii_is_read_as_utf8},
    {"a_diagnosis_leaves_out_the_absent_ports", a_diagnosis_leaves_out_the_absent_ports},
    {"a_pulled_devices_statuses_are_departures", a_pulled_devices_statuses_are_departures},
    {"configuration_frame_ack", [] { configuration_frame(Answer::success); }},
    {"configuration_frame_nak", [] { configuration_frame(Answer::failure); }},
    {"device_gone_mid_exchange_is_an_error", device_gone_mid_exchange_is_an_error},
    {"pulled_while_the_answer_is_awaited", pulled_while_the_answer_is_awaited},
    {"a_write_after_the_sensor_was_pulled", a_write_after_the_sensor_was_pulled},
    {"a_port_whose_device_went_away_is_noticed", a_port_whose_device_went_away_is_noticed},
    {"a_long_frame_arrives_whole", a_long_frame_arrives_whole},
    {"timeouts_read_back", timeouts_read_back},
    {"settings_left_by_another_program_are_replaced",
     settings_left_by_another_program_are_replaced},
    {"input_that_came_before_the_speed_was_set_is_dropped",
     input_that_came_before_the_speed_was_set_is_dropped},
    {"discovery_reaches_past_com256", discovery_finds_the_sensor_and_stays},
    {"a_bluetooth_port_is_never_opened", discovery_finds_the_sensor_and_stays},
    {"standard_input_nul_is_no_terminal", standard_input_nul_is_no_terminal},
    {"a_port_given_with_the_device_prefix_is_used_as_given",
     a_port_given_with_the_device_prefix_is_used_as_given},
    {"usb_serial_ports_are_listed_through_setupapi", usb_serial_ports_are_listed_through_setupapi},
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2 || !cases.contains(argv[1])) {
        std::fprintf(stderr, "usage: link_cases CASE\n");
        return 2;
    }
    try {
        cases.at(argv[1])();
    } catch (const std::exception &error) {
        check(false, std::string("no unexpected error: ") + error.what());
    }
    for (const auto &failure : failures)
        std::printf("failed: %s\n", failure.c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
