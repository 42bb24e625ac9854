// The Windows link under Wine: for each case this side plays the sensor on pseudo-terminals that
// COMn is mapped to, while link_cases.exe runs the same case from the Windows side. A case passes
// when both sides saw what they should, within its time bound. Prints a line per case and a
// closing "N passed, N failed"; the exit status is non-zero when a case failed.
//   wine_link_suite LINK_CASES_EXE WORK_DIR [CASE...]   (the cases named, else all)
#include "device_link/config_frame.h"
#include "link_case_data.h"
#include "pty_sensor.h"
#include "sensor_side.h"
#include "wine_session.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

using namespace sensor_side;

namespace {

using Ports = std::map<int, std::unique_ptr<PtySensor>>;

// Wine starts a program in well under a second, more on a busy machine: each wait leaves room.
constexpr std::chrono::milliseconds kGiveUp{15000};
constexpr std::chrono::seconds kCaseBound{60};

Bytes receive_count(PtySensor &sensor, std::size_t count) {
    Bytes got;
    auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        got += sensor.received(5ms);
        std::this_thread::sleep_for(1ms);
    }
    return got;
}

// True while any other process, Wine's server included, holds `path` open. This one is left out:
// each sensor keeps its pseudo-terminal's slave open here for as long as it lives.
// Whether process `pid` belongs to this suite's Wine session: another program on the machine (a
// test suite running beside this one) may hold a pseudo-terminal that had this number before.
bool in_this_wine_session(const std::string &pid) {
    const char *prefix = std::getenv("WINEPREFIX");
    if (!prefix)
        return false;
    std::ifstream environ("/proc/" + pid + "/environ", std::ios::binary);
    const std::string wanted = std::string("WINEPREFIX=") + prefix;
    for (std::string entry; std::getline(environ, entry, '\0');)
        if (entry == wanted)
            return true;
    return false;
}

bool held_open(const std::string &path) {
    DIR *procs = opendir("/proc");
    bool held = false;
    const std::string self = std::to_string(getpid());
    while (dirent *proc = procs ? readdir(procs) : nullptr) {
        // Processes only, by number: /proc/self and /proc/thread-self are this one again.
        std::string pid = proc->d_name;
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos ||
            !in_this_wine_session(pid))
            continue;
        std::string fd_dir = std::string("/proc/") + proc->d_name + "/fd";
        DIR *fds = opendir(fd_dir.c_str());
        while (dirent *fd = fds ? readdir(fds) : nullptr) {
            char target[256];
            ssize_t n = readlink((fd_dir + "/" + fd->d_name).c_str(), target, sizeof target - 1);
            held = held || (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path);
        }
        if (fds)
            closedir(fds);
    }
    if (procs)
        closedir(procs);
    return held;
}

std::string every_byte_value_both_ways(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    const Bytes all = link_case::all_byte_values();
    if (receive_count(sensor, all.size()) != all)
        return "the program's 256 byte values did not arrive unchanged";
    sensor.send(all);
    return "";
}

std::string stale_input_is_dropped_at_open(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    // Someone else holds the line open, so that these bytes wait in it for the program's open.
    int early = ::open(sensor.slave_path().c_str(), O_RDWR | O_NOCTTY);
    sensor.send("\x09stale");
    Bytes go = receive_through(sensor, link_case::kGo);
    ::close(early);
    return go.empty() ? "the program did not open the port" : "";
}

std::string nothing_to_play(Ports &) { return ""; }

std::string read_until_stops_at_the_end_byte_or_bound(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    if (receive_through(sensor, link_case::kGo).empty())
        return "the program did not ask for the first bytes";
    sensor.send("ab\x03rest");
    if (receive_through(sensor, link_case::kGo).empty())
        return "the program did not ask for the second bytes";
    sensor.send("abcdef");
    return "";
}

// COM1's line is kept busy from before the program starts.
std::string a_write_that_times_out_sends_nothing_later(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    // Nothing is read until the program's write has long timed out: reading would let it go on.
    std::this_thread::sleep_for(3s);
    Bytes got = receive_through(sensor, link_case::kGo);
    if (got.empty())
        return "the program did not go on after its write failed";
    if (got.find(link_case::kStuck) != Bytes::npos)
        return "the bytes of the failed write went out later";
    return "";
}

// COM1's line is kept busy from before the program starts, and well past the write time-out
// once the program is about to write; then the wire takes everything.
std::string a_long_frame_arrives_whole(Ports &ports) {
    if (receive_through(*ports[link_case::kSignalPort], link_case::kGo).empty())
        return "the program did not say that it writes the frame";
    std::this_thread::sleep_for(200ms);
    Bytes got = receive_through(*ports[link_case::kPort], kEtx);
    Bytes frame =
        *build_trame(link_case::kLongSsid, link_case::kLongPassword, link_case::kLongPeriod);
    auto start = got.find(frame.front());
    if (start == Bytes::npos || got.substr(start) != frame)
        return "the frame did not arrive whole: " +
               std::to_string(start == Bytes::npos ? 0 : got.size() - start) + " of " +
               std::to_string(frame.size()) + " bytes";
    return "";
}

std::string go_then_answer(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    if (receive_through(sensor, link_case::kGo).empty())
        return "the program did not ask for the byte";
    sensor.send(Bytes(1, kFound));
    return "";
}

// COM3 stays silent; the sensor on COM7 answers the probe.
std::string the_sensor_answers_on_com7(Ports &ports) {
    PtySensor &sensor = *ports[7];
    if (receive_through(sensor, kProbe).empty())
        return "COM7 was not probed";
    sensor.send(Bytes(1, kFound));
    if (ports[3]->received(0ms).find(kProbe) == Bytes::npos)
        return "COM3 was not probed";
    return "";
}

std::string goes_on(Ports &ports) {
    return receive_through(*ports[link_case::kPort], link_case::kGo).empty()
               ? "the program did not reach the port"
               : "";
}

// Answers the probe, and sees that the link stays on this port.
bool answer_and_stay(PtySensor &sensor) {
    sensor.send(Bytes(1, kFound));
    return !receive_through(sensor, link_case::kStillHere).empty();
}

// Listed: COM302 and COM300 (both sensors), COM301 (absent), the Bluetooth COM4 (absent).
std::string discovery_reaches_past_com256(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kHighPort];
    PtySensor &later = *ports[302];
    if (receive_through(sensor, kProbe).empty())
        return "COM300 was not probed";
    if (!answer_and_stay(sensor))
        return "the link did not stay on COM300";
    if (!later.received(0ms).empty())
        return "COM302 was probed before COM300, or after it had answered";
    return "";
}

// COM4 is listed as a Bluetooth modem and would answer; the sensor is on COM5.
std::string a_bluetooth_port_is_never_opened(Ports &ports) {
    PtySensor &bluetooth = *ports[link_case::kBluetoothPort];
    PtySensor &sensor = *ports[5];
    bool opened = false;
    auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    Bytes probe;
    while (probe.empty() && std::chrono::steady_clock::now() < deadline) {
        opened = opened || held_open(bluetooth.slave_path());
        probe = sensor.received(5ms);
    }
    if (probe.find(kProbe) == Bytes::npos)
        return "COM5 was not probed";
    if (!answer_and_stay(sensor))
        return "the link did not stay on COM5";
    if (!bluetooth.received(0ms).empty())
        return "the Bluetooth port COM4 was probed";
    if (opened)
        return "the Bluetooth port COM4 was opened";
    return "";
}

// COM3 stays silent, the sensor is on COM7 and another one on COM9; every other port is absent.
std::string discovery_takes_the_first_port_that_answers(Ports &ports) {
    PtySensor &silent = *ports[3];
    PtySensor &sensor = *ports[7];
    PtySensor &later = *ports[9];
    if (receive_through(sensor, kProbe).empty())
        return "COM7 was not probed";
    if (silent.received(0ms).find(kProbe) == Bytes::npos)
        return "the silent COM3 was not probed before COM7";
    if (held_open(silent.slave_path()))
        return "the silent COM3 was still open when COM7 was probed";
    if (!answer_and_stay(sensor))
        return "the link did not stay on COM7";
    if (!later.received(0ms).empty())
        return "COM9 was probed after COM7 had answered";
    return "";
}

std::string discovery_without_a_sensor_finds_nothing(Ports &ports) {
    return receive_through(*ports[5], kProbe).empty() ? "the silent COM5 was not probed" : "";
}

std::string network_list_exchange(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    if (receive_through(sensor, kAck).empty())
        return "the list request did not come";
    sensor.send(link_case::kListSent);
    return "";
}

std::function<std::string(Ports &)> configuration_frame_answered_with(char answer) {
    return [answer](Ports &ports) -> std::string {
        PtySensor &sensor = *ports[link_case::kPort];
        Bytes frame = receive_through(sensor, kEtx);
        sensor.send(Bytes(1, answer));
        return frame == link_case::kFrame ? "" : "the frame did not come byte for byte";
    };
}

std::string device_gone_mid_exchange_is_an_error(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    if (receive_through(sensor, kAck).empty())
        return "the list request did not come";
    sensor.send("\x02Home\nPart");
    std::this_thread::sleep_for(50ms);
    sensor.unplug();
    return "";
}

std::string unplugged_once_asked(Ports &ports) {
    PtySensor &sensor = *ports[link_case::kPort];
    if (receive_through(sensor, link_case::kGo).empty())
        return "the program did not reach the port";
    sensor.unplug();
    return "";
}

using SerialList = std::vector<std::pair<std::string, std::string>>;

struct Case {
    std::string name;
    std::vector<int> ports; // COM numbers a pseudo-terminal plays; the others are absent
    std::function<std::string(Ports &)> play;
    SerialList serial_list = {};    // the system's list of serial ports
    bool busy_line = false;         // COM1's line is kept busy from before the program starts
    const char *language = nullptr; // the locale the program runs in (LC_ALL), when not this one's
};

const SerialList kPastCom256{{"\\Device\\VCP0", "COM302"},
                             {"\\Device\\VCP1", "COM300"},
                             {"\\Device\\VCP2", "COM301"},
                             {"\\Device\\BthModem0", "COM4"}};
const SerialList kBluetooth{{"\\Device\\BthModem0", "COM4"}, {"\\Device\\Serial0", "COM1"}};

const std::vector<Case> cases{
    {"every_byte_value_both_ways", {link_case::kPort}, every_byte_value_both_ways},
    {"stale_input_is_dropped_at_open", {link_case::kPort}, stale_input_is_dropped_at_open},
    {"read_gives_nothing_after_the_timeout", {link_case::kPort}, nothing_to_play},
    {"read_until_stops_at_the_end_byte_or_bound",
     {link_case::kPort},
     read_until_stops_at_the_end_byte_or_bound},
    {"a_write_that_times_out_sends_nothing_later",
     {link_case::kPort},
     a_write_that_times_out_sends_nothing_later,
     {},
     true},
    {"a_long_frame_arrives_whole",
     {link_case::kPort, link_case::kSignalPort},
     a_long_frame_arrives_whole,
     {},
     true},
    {"timeouts_read_back", {link_case::kPort}, nothing_to_play},
    {"settings_left_by_another_program_are_replaced", {link_case::kPort}, goes_on},
    {"input_that_came_before_the_speed_was_set_is_dropped", {link_case::kPort}, go_then_answer},
    {"a_port_given_with_the_device_prefix_is_used_as_given", {link_case::kPort}, goes_on},
    {"standard_input_nul_is_no_terminal", {}, nothing_to_play},
    {"discovery_takes_the_first_port_that_answers",
     {3, 7, 9},
     discovery_takes_the_first_port_that_answers},
    {"discovery_reaches_past_com256",
     {link_case::kHighPort, 302},
     discovery_reaches_past_com256,
     kPastCom256},
    {"a_bluetooth_port_is_never_opened",
     {link_case::kBluetoothPort, 5},
     a_bluetooth_port_is_never_opened,
     kBluetooth},
    {"discovery_without_a_sensor_finds_nothing", {5}, discovery_without_a_sensor_finds_nothing},
    {"a_diagnosis_leaves_out_the_absent_ports", {3, 7}, the_sensor_answers_on_com7},
    {"join_all_counts_only_the_ports_that_are_there", {3, 7}, the_sensor_answers_on_com7},
    {"a_second_ctrl_c_is_counted_too", {}, nothing_to_play},
    {"a_pulled_devices_statuses_are_departures", {}, nothing_to_play},
    {"a_system_message_that_is_not_ascii_is_read_as_utf8",
     {},
     nothing_to_play,
     {},
     false,
     "ru_RU.UTF-8"},
    {"network_list_exchange", {link_case::kPort}, network_list_exchange},
    {"configuration_frame_ack", {link_case::kPort}, configuration_frame_answered_with(kAck)},
    {"configuration_frame_nak", {link_case::kPort}, configuration_frame_answered_with(kNak)},
    {"device_gone_mid_exchange_is_an_error",
     {link_case::kPort},
     device_gone_mid_exchange_is_an_error},
    {"a_port_whose_device_went_away_is_noticed", {link_case::kPort}, unplugged_once_asked},
    {"pulled_while_the_answer_is_awaited", {link_case::kPort}, unplugged_once_asked},
    {"a_write_after_the_sensor_was_pulled", {link_case::kPort}, unplugged_once_asked},
    {"usb_serial_ports_are_listed_through_setupapi", {link_case::kPort}, nothing_to_play},
};

// Why the case failed; empty when it passed.
std::string run_case(WineSession &wine, const std::string &program, const Case &c,
                     std::chrono::milliseconds &took) {
    QTemporaryDir dir;
    Ports ports;
    wine.unmap_ports();
    for (int n : c.ports) {
        ports[n] = std::make_unique<PtySensor>(dir, "com" + std::to_string(n));
        wine.map_port(n, ports[n]->slave_path());
    }
    wine.list_serial_ports(c.serial_list);
    int busy = c.busy_line ? ports[link_case::kPort]->fill_line(link_case::kFiller) : -1;
    std::string sensor_side;
    const char *before = std::getenv("LC_ALL");
    const std::string language_before = before ? before : "";
    if (c.language)
        setenv("LC_ALL", c.language, 1);
    WineRun run = wine.run(program, {c.name}, kCaseBound, [&] { sensor_side = c.play(ports); });
    if (c.language && before)
        setenv("LC_ALL", language_before.c_str(), 1);
    else if (c.language)
        unsetenv("LC_ALL");
    if (busy >= 0)
        ::close(busy);
    took = run.took;
    std::string why;
    if (run.timed_out)
        why += "\n    timed out after " + std::to_string(kCaseBound.count()) + " s";
    else if (run.exit_code != 0)
        why += "\n    the Windows side ended with " + std::to_string(run.exit_code);
    if (run.ports_relinked)
        why += "\n    Wine linked COM ports to other devices during the run";
    if (!sensor_side.empty())
        why += "\n    sensor side: " + sensor_side;
    if (!why.empty() && !run.output.empty())
        why += "\n    Windows side said:\n" + run.output;
    return why;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wine_link_suite LINK_CASES_EXE WORK_DIR [CASE...]\n");
        return 2;
    }
    int passed = 0;
    int failed = 0;
    try {
        WineSession wine(argv[2]);
        const std::set<std::string> named(argv + 3, argv + argc);
        for (const Case &c : cases) {
            if (!named.empty() && !named.contains(c.name))
                continue;
            std::chrono::milliseconds took{0};
            std::string why = run_case(wine, argv[1], c, took);
            std::printf("%s %s (%lld ms)%s\n", why.empty() ? "PASS" : "FAIL", c.name.c_str(),
                        static_cast<long long>(took.count()), why.c_str());
            std::fflush(stdout);
            ++(why.empty() ? passed : failed);
        }
    } catch (const std::exception &error) {
        std::printf("FAIL Wine could not run the cases: %s\n", error.what());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
