// quenlor-setup on real USB serial adapters: a Linux guest under QEMU, with Debian's own kernel
// drivers (xhci, usbserial, ftdi_sio) and udev with the package's rule, meets emulated FTDI
// converters whose other end is a sensor played here, on a pseudo-terminal: the simulator or the
// tests' own sensor. The guest boots once; the cases plug and pull adapters through QEMU's monitor,
// run the program in the guest and check what it printed and what reached the sensor. Prints a
// line per case and a closing "N passed, N failed"; the exit status is non-zero when a case failed.
//   usb_vm_suite GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR
#include "device_link/config_frame.h"
#include "guest_vm.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"
#include "tools/simulator_process.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace sensor_bytes;
using Clock = std::chrono::steady_clock;

namespace {

// TCG runs the guest several times slower than the machine: each wait leaves room.
constexpr auto kGiveUp = 60s;
const QStringList kNetworks{"--network", "Home=s3cret", "--network", "Café Wi-Fi=pw"};

// A simulated sensor on a pseudo-terminal of its own.
struct Simulator {
    QTemporaryDir dir;
    std::unique_ptr<SimulatorProcess> process;
    std::string tty() const { return fs::canonical(dir.path().toStdString() + "/tty.quenlor-sim"); }
};

std::unique_ptr<Simulator> simulator(const QStringList &options = kNetworks) {
    auto sim = std::make_unique<Simulator>();
    sim->process = std::make_unique<SimulatorProcess>(SENSOR_SIM, sim->dir.path(), options);
    if (!sim->process->start())
        throw std::runtime_error("the simulator did not start: " +
                                 sim->process->output().toStdString());
    return sim;
}

std::string describe(const GuestRun &run) {
    if (!run.ended)
        return "it did not end in time";
    return "status " + std::to_string(run.status) + ", " + std::to_string(run.took.count()) +
           " ms; out:\n" + run.out + "err:\n" + run.err;
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Waits in the guest until it has `count` USB serial ports and udev has done with them; its
// tty. names, a line each: "/dev/tty.NAME ttyUSBn".
std::string await_ports(GuestVm &guest, int count) {
    GuestRun run = guest.run(
        "i=0; while [ $(ls /dev/ttyUSB* 2>/dev/null | wc -l) -ne " + std::to_string(count) +
        " ] && [ $i -lt 600 ]; do usleep 100000; i=$((i+1)); done; udevadm settle; "
        "[ $(ls /dev/ttyUSB* 2>/dev/null | wc -l) -eq " + std::to_string(count) + " ] && "
        "{ for l in /dev/tty.*; do [ -L $l ] && echo $l $(readlink $l); done; true; }");
    if (!run.ended || run.status != 0)
        throw std::runtime_error("the guest did not get " + std::to_string(count) +
                                 " USB serial ports: " + describe(run));
    return run.out;
}

std::string hex(const Bytes &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
        out += std::string{digits[b >> 4], digits[b & 15], ' '};
    return out;
}

// One adapter: its udev name, the sensor found through it, the frame on the line byte for byte,
// and the adapter as ports names it from the guest's sysfs.
std::string one_adapter(GuestVm &guest) {
    auto sim = simulator();
    guest.plug("one", sim->tty(), "2", "QL4711");
    std::string names = await_ports(guest, 1);
    if (!std::regex_search(names, std::regex("^/dev/tty\\.usbserial-QL4711 ttyUSB[0-9]+\n$")))
        return "udev named the adapter:\n" + names;
    GuestRun list = guest.run("quenlor-setup list");
    if (list.status != 0 || list.out != "Home\nCafé Wi-Fi\n")
        return "list: " + describe(list);
    GuestRun ports = guest.run("quenlor-setup ports");
    if (ports.status != 0 || !has(ports.out, "/dev/tty.usbserial-QL4711") ||
        !has(ports.out, "adapter: FTDI FT232") || !has(ports.out, "USB 0403:6001") ||
        !has(ports.out, "serial QL4711"))
        return "ports: " + describe(ports);
    guest.unplug("one");
    await_ports(guest, 0);

    // The frame as the sensor gets it, through the emulated converter and the real driver.
    QTemporaryDir dir;
    PtySensor sensor(dir, "sensor");
    guest.plug("one", sensor.slave_path(), "2", "QL4711");
    await_ports(guest, 1);
    int join = guest.start("printf 's3cret pw\\n' | quenlor-setup join 'Café Wi-Fi' --period '15 min'");
    if (!sensor.answer_probe(kFound, 0ms, kGiveUp))
        return "join never probed the adapter: " + describe(guest.wait(join, kGiveUp));
    Bytes frame;
    auto deadline = Clock::now() + kGiveUp;
    while (frame.find(kEtx) == Bytes::npos && Clock::now() < deadline)
        frame += sensor.received(20ms);
    const Bytes expected = build_trame("Café Wi-Fi", "s3cret pw", "15 min");
    if (frame != expected)
        return "the sensor got " + hex(frame) + "instead of " + hex(expected);
    sensor.send(Bytes(1, kAck));
    GuestRun joined = guest.wait(join, kGiveUp);
    if (joined.status != 0 || !has(joined.out, "Success!"))
        return "join: " + describe(joined);
    guest.unplug("one");
    await_ports(guest, 0);
    return "";
}

struct Case {
    std::string name;
    std::function<std::string(GuestVm &)> run;
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: usb_vm_suite GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR\n");
        return 2;
    }
    const std::vector<Case> cases{
        {"one_adapter_named_found_and_frame_byte_for_byte", one_adapter},
    };
    int passed = 0;
    int failed = 0;
    try {
        GuestVm guest(argv[1], argv[2], argv[3]);
        std::printf("guest up in %lld ms\n", static_cast<long long>(guest.boot_time().count()));
        for (const Case &c : cases) {
            auto start = Clock::now();
            std::string why;
            try {
                why = c.run(guest);
            } catch (const std::exception &error) {
                why = error.what();
            }
            auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            std::printf("%s %s (%lld ms)%s%s\n", why.empty() ? "PASS" : "FAIL", c.name.c_str(),
                        static_cast<long long>(took.count()), why.empty() ? "" : "\n    ",
                        why.c_str());
            std::fflush(stdout);
            ++(why.empty() ? passed : failed);
        }
    } catch (const std::exception &error) {
        std::printf("FAIL the guest could not run: %s\n", error.what());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
