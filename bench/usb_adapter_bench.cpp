// The link over an emulated FTDI FT232 adapter, driven by a real Linux kernel's ftdi_sio driver in
// the QEMU guest of tests/usb_vm, and over a CDC ACM modem made in that guest (a USB gadget on
// dummy_hcd, driven by cdc-acm), beside the same figures on a pseudo-terminal of this machine: the
// probe's round trip and a list of 1,000 names. The same program measures all three
// (usb-vm-link-figures); the sensor is played here for the pseudo-terminal and the converter, and
// on the gadget's side in the guest for the modem (usb-vm-acm-sensor, the simulator's protocol
// code). A report, with no floor: neither device is a real wire (each carries the bytes as fast as
// the emulation runs, at no baud rate and with no latency timer), and the guest runs under TCG.
//   usb_adapter_bench GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR
#include "bench/thousand_names.h"
#include "guest_vm.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 15;

// Answers every probe and every list request of the program on `sensor` until `done`.
std::thread play(PtySensor &sensor, const std::atomic<bool> &done) {
    return std::thread([&sensor, &done] {
        const Bytes block = thousand_names_block();
        while (!done)
            for (char byte : sensor.received(20ms)) {
                if (byte == sensor_bytes::kProbe)
                    sensor.send(Bytes(1, sensor_bytes::kFound));
                if (byte == sensor_bytes::kAck)
                    sensor.send(block);
            }
    });
}

// The figures usb-vm-link-figures printed, by name; empty when it failed.
std::map<std::string, std::string> figures(const std::string &out) {
    std::map<std::string, std::string> by_name;
    std::istringstream lines(out);
    for (std::string name, rest; lines >> name && std::getline(lines, rest);)
        by_name[name] = rest.substr(1);
    return by_name;
}

std::map<std::string, std::string> on_a_pseudo_terminal() {
    QTemporaryDir dir;
    PtySensor sensor(dir, "tty.quenlor");
    std::atomic<bool> done{false};
    std::thread sensor_side = play(sensor, done);
    QProcess run;
    run.start(LINK_FIGURES, {dir.path(), QString::number(kRounds)});
    run.waitForFinished(300000);
    done = true;
    sensor_side.join();
    if (run.exitCode() != 0)
        std::fprintf(stderr, "on the pseudo-terminal: %s\n", run.readAllStandardError().constData());
    return run.exitCode() == 0 ? figures(run.readAllStandardOutput().toStdString())
                               : std::map<std::string, std::string>{};
}

// The figures usb-vm-link-figures gives in the guest, where the package's rule names the sensor's
// port `port`; empty when it failed.
std::map<std::string, std::string> in_the_guest(GuestVm &guest, const std::string &port) {
    GuestRun ready = guest.run("i=0; until [ -e " + port + " ] || [ $i -ge 600 ]; "
                               "do usleep 100000; i=$((i+1)); done; udevadm settle; [ -e " +
                               port + " ]");
    GuestRun run = guest.run("usb-vm-link-figures /dev " + std::to_string(kRounds),
                             std::chrono::minutes{5});
    if (ready.status != 0 || run.status != 0)
        std::fprintf(stderr, "in the guest: %s%s\n", ready.err.c_str(), run.err.c_str());
    return run.status == 0 ? figures(run.out) : std::map<std::string, std::string>{};
}

// Behind an emulated FTDI converter, the sensor played here.
std::map<std::string, std::string> over_the_adapter(GuestVm &guest) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "sensor");
    std::atomic<bool> done{false};
    std::thread sensor_side = play(sensor, done);
    guest.plug("bench", sensor.slave_path(), "2", "QLBENCH");
    auto by_name = in_the_guest(guest, "/dev/tty.usbserial-QLBENCH");
    guest.unplug("bench");
    done = true;
    sensor_side.join();
    return by_name;
}

// Behind a CDC ACM gadget of the guest, the sensor played on its other side in the guest, on the
// same virtual processor as the program.
std::map<std::string, std::string> over_the_modem(GuestVm &guest) {
    GuestRun plugged = guest.run("acm-gadget make bench 0 QLBENCH && acm-gadget sensor bench "
                                 "--thousand-names --scan-delay-ms 0 && acm-gadget plug bench");
    if (plugged.status != 0) {
        std::fprintf(stderr, "the gadget: %s\n", plugged.err.c_str());
        return {};
    }
    auto by_name = in_the_guest(guest, "/dev/tty.usbmodemQLBENCH");
    guest.run("acm-gadget remove bench");
    return by_name;
}

void row(const char *what, const std::string &pty, const std::string &ftdi,
         const std::string &acm) {
    std::printf("%-52s %18s %18s %18s\n", what, pty.c_str(), ftdi.c_str(), acm.c_str());
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: usb_adapter_bench GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR\n");
        return 2;
    }
    auto pty = on_a_pseudo_terminal();
    std::map<std::string, std::string> ftdi, acm;
    try {
        GuestVm guest(argv[1], argv[2], argv[3]);
        std::printf("guest up in %lld ms\n", static_cast<long long>(guest.boot_time().count()));
        ftdi = over_the_adapter(guest);
        acm = over_the_modem(guest);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the guest could not run: %s\n", error.what());
    }
    auto ms = [](std::map<std::string, std::string> &f, const char *name) {
        return f.count(name) ? f[name] + " ms" : std::string("-");
    };
    auto of = [](std::map<std::string, std::string> &f, const char *name) {
        std::string v = f.count(name) ? f[name] : "-";
        std::replace(v.begin(), v.end(), ' ', '/');
        return v;
    };
    row("", "pseudo-terminal", "FTDI under QEMU", "CDC ACM under QEMU");
    row("probe round trip, a pass over one port (median)", ms(pty, "probe"), ms(ftdi, "probe"),
        ms(acm, "probe"));
    row("list of 1,000 names, request to end byte (median)", ms(pty, "list"), ms(ftdi, "list"),
        ms(acm, "list"));
    row("lists that came whole, of all", of(pty, "whole"), of(ftdi, "whole"), of(acm, "whole"));
    row("names unchanged in the worst list, of all", of(pty, "names"), of(ftdi, "names"),
        of(acm, "names"));
    return pty.empty() || ftdi.empty() || acm.empty() ? 1 : 0;
}
