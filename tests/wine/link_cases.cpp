// The Windows side of the link tests, run under Wine by wine_link_suite, which plays the sensor on
// the pseudo-terminals that COM1 to COM256 are mapped to. One case a run, named on the command
// line; each failed check is printed, and the exit status is 0 only when every check held.
#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "device_link/network_list.h"
#include "link_case_data.h"

#include <cstdio>
#include <exception>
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
    port.set_speed(kLinkSpeed);
    port.set_write_timeout(kWriteTimeout);
    port.set_read_timeout(kReadTimeout);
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

void a_write_that_times_out_sends_nothing_later() {
    SerialPort port;
    open_case_port(port);
    auto start = Clock::now();
    try {
        port.write(Bytes(link_case::kOverfullWrite, 'x'));
        check(false, "a write that could not go out in time failed");
    } catch (const SerialError &) {
    }
    check(Clock::now() - start < 1s, "the write failed soon after its time-out");
    go(port);
}

void discovery_takes_the_first_port_that_answers() {
    auto start = Clock::now();
    check(scan_serial_ports(true) == 1, "the pass found the sensor");
    check(s.is_open(), "the sensor's port stays open");
    check(Clock::now() - start < 3s, "the pass did not wait on absent ports");
    if (s.is_open())
        s.write(Bytes(1, link_case::kStillHere));
}

void discovery_without_a_sensor_finds_nothing() {
    check(scan_serial_ports(true) == 0, "the pass found nothing");
    check(!s.is_open(), "no port is left open");
}

void network_list_exchange() {
    SerialPort port;
    open_case_port(port);
    auto names = request_network_list(port, 3s, 3s);
    std::vector<Bytes> expected{"Home", "Caf\xE9", "", Bytes("a\0b", 3), "\x03"};
    check(names.has_value(), "the list's start byte came");
    check(names && *names == expected, "every name came byte for byte");
}

void configuration_frame(Answer outcome) {
    SerialPort port;
    open_case_port(port);
    port.write(build_trame(link_case::kSsid, link_case::kPassword, link_case::kPeriod));
    auto deadline = Clock::now() + 3s;
    auto answer = Answer::none;
    while (answer == Answer::none && Clock::now() < deadline)
        answer = classify_answer(port.read_byte());
    check(answer == outcome, "the sensor's answer was read as it was sent");
}

void device_gone_mid_exchange_is_an_error() {
    SerialPort port;
    open_case_port(port);
    auto start = Clock::now();
    try {
        request_network_list(port, 3s, 20s);
        check(false, "the exchange with a device that went away ended in an error");
    } catch (const SerialError &error) {
        std::printf("reported: %s\n", error.what());
    }
    check(Clock::now() - start < 5s, "the error came soon after the device went away");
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
    {"configuration_frame_ack", [] { configuration_frame(Answer::success); }},
    {"configuration_frame_nak", [] { configuration_frame(Answer::failure); }},
    {"device_gone_mid_exchange_is_an_error", device_gone_mid_exchange_is_an_error},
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
