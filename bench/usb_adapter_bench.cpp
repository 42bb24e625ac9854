// The link over an emulated FTDI FT232 adapter, driven by a real Linux kernel's ftdi_sio driver in
// the QEMU guest of tests/usb_vm, beside the same figures on a pseudo-terminal of this machine: the
// probe's round trip and a list of 1,000 names. The same program measures both
// (usb-vm-link-figures), against the same sensor played here; only the line between them differs.
// A report, with no floor: QEMU's adapter is no real wire (it carries the bytes as fast as the
// emulation runs, at no baud rate and with no latency timer), and the guest runs under TCG.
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

std::map<std::string, std::string> over_the_adapter(GuestVm &guest) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "sensor");
    std::atomic<bool> done{false};
    std::thread sensor_side = play(sensor, done);
    guest.plug("bench", sensor.slave_path(), "2", "QLBENCH");
    GuestRun ready = guest.run("i=0; until [ -e /dev/tty.usbserial-QLBENCH ] || [ $i -ge 600 ]; "
                               "do usleep 100000; i=$((i+1)); done; udevadm settle");
    GuestRun run = guest.run("usb-vm-link-figures /dev " + std::to_string(kRounds),
                             std::chrono::minutes{5});
    guest.unplug("bench");
    done = true;
    sensor_side.join();
    if (ready.status != 0 || run.status != 0)
        std::fprintf(stderr, "in the guest: %s%s\n", ready.err.c_str(), run.err.c_str());
    return run.status == 0 ? figures(run.out) : std::map<std::string, std::string>{};
}

void row(const char *what, const std::string &pty, const std::string &ftdi) {
    std::printf("%-52s %18s %18s\n", what, pty.c_str(), ftdi.c_str());
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: usb_adapter_bench GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR\n");
        return 2;
    }
    auto pty = on_a_pseudo_terminal();
    std::map<std::string, std::string> ftdi;
    try {
        GuestVm guest(argv[1], argv[2], argv[3]);
        std::printf("guest up in %lld ms\n", static_cast<long long>(guest.boot_time().count()));
        ftdi = over_the_adapter(guest);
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
    row("", "pseudo-terminal", "FTDI under QEMU");
    row("probe round trip, a pass over one port (median)", ms(pty, "probe"), ms(ftdi, "probe"));
    row("list of 1,000 names, request to end byte (median)", ms(pty, "list"), ms(ftdi, "list"));
    row("lists that came whole, of all", of(pty, "whole"), of(ftdi, "whole"));
    row("names unchanged in the worst list, of all", of(pty, "names"), of(ftdi, "names"));
    return pty.empty() || ftdi.empty() ? 1 : 0;
}
