// The Windows link under Wine, timed by link_bench.exe while this side maps the COM ports to
// pseudo-terminals: a pass over COM1 to COM256 with no device, the same with ports in the
// system's list (Bluetooth ones, which must cost nothing, and ones past COM256), a pass over
// silent ports against its floor of one read time-out each, and the probe round trip with an
// answering sensor.
//   wine_link_bench LINK_BENCH_EXE WORK_DIR
#include "pty_sensor.h"
#include "report.h"
#include "sensor_bytes.h"
#include "wine_session.h"

#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::seconds kBound{300};

// The median in milliseconds that link_bench.exe printed for `figure`.
double median_ms(WineSession &wine, const std::string &program, const std::string &figure,
                 const std::function<void()> &alongside = {}) {
    WineRun run = wine.run(program, {figure}, kBound, alongside);
    if (run.timed_out || run.exit_code != 0 || run.ports_relinked)
        throw std::runtime_error(figure + " did not finish under Wine");
    return std::stod(run.output);
}

void pass_with_no_device(WineSession &wine, const std::string &program) {
    wine.unmap_ports();
    double took = median_ms(wine, program, "absent_pass");
    report("Wine: pass over COM1-COM256 with no device (median)", took, 25.0, "ms", 1.0);
}

// Two Bluetooth ports on pseudo-terminals that would stay silent for a read time-out each if they
// were opened, three plain ports and three past COM256, all absent but the Bluetooth ones.
void pass_with_listed_ports(WineSession &wine, const std::string &program) {
    const std::vector<std::pair<std::string, std::string>> listed{
        {"\\Device\\BthModem0", "COM4"}, {"\\Device\\BthModem1", "COM5"},
        {"\\Device\\Serial0", "COM1"},   {"\\Device\\Serial1", "COM2"},
        {"\\Device\\VCP0", "COM3"},      {"\\Device\\VCP1", "COM300"},
        {"\\Device\\VCP2", "COM301"},    {"\\Device\\VCP3", "COM302"}};
    QTemporaryDir dir;
    std::vector<std::unique_ptr<PtySensor>> bluetooth;
    wine.unmap_ports();
    for (int n : {4, 5}) {
        bluetooth.push_back(std::make_unique<PtySensor>(dir, "com" + std::to_string(n)));
        wine.map_port(n, bluetooth.back()->slave_path());
    }
    wine.list_serial_ports(listed);
    double took = median_ms(wine, program, "absent_pass");
    wine.list_serial_ports({});
    report("Wine: pass with 8 listed ports, 2 of them Bluetooth (median)", took, 25.0, "ms", 1.0);
    std::size_t probes = 0;
    for (auto &port : bluetooth)
        probes += port->received(0ms).size();
    std::printf("%-58s %10zu     (target 0) %s\n",
                "Wine: probes sent to the 2 Bluetooth ports, 21 passes", probes,
                probes == 0 ? "ok" : "MISSED");
}

void pass_over_silent_ports(WineSession &wine, const std::string &program) {
    constexpr int kPorts = 10;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<PtySensor>> ports;
    wine.unmap_ports();
    for (int n = 1; n <= kPorts; ++n) {
        ports.push_back(std::make_unique<PtySensor>(dir, "com" + std::to_string(n)));
        wine.map_port(n, ports.back()->slave_path());
    }
    double took = median_ms(wine, program, "silent_pass");
    report("Wine: pass over 10 silent ports (median)", took, kPorts * 100.0, "ms", 1.03);
}

void probe_round_trip(WineSession &wine, const std::string &program) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "com1");
    wine.unmap_ports();
    wine.map_port(1, sensor.slave_path());
    double took = median_ms(wine, program, "probe_round_trip", [&sensor] {
        // Held open here, the line stays up between the program's rounds, so that each probe
        // wakes this side at once instead of after a step of polling a hung-up line.
        int holder = ::open(sensor.slave_path().c_str(), O_RDWR | O_NOCTTY);
        while (sensor.received(2s).find(sensor_bytes::kProbe) != Bytes::npos)
            sensor.send(Bytes(1, sensor_bytes::kFound));
        ::close(holder);
    });
    report("Wine: probe round trip with an answering sensor (median)", took, 1.0, "ms", 1.0);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_link_bench LINK_BENCH_EXE WORK_DIR\n");
        return 2;
    }
    try {
        WineSession wine(argv[2]);
        // Wine's services go on starting for a few seconds after the first program of a cold
        // start, taking the CPU that the figures would be measured with.
        std::this_thread::sleep_for(5s);
        pass_with_no_device(wine, argv[1]);
        pass_with_listed_ports(wine, argv[1]);
        pass_over_silent_ports(wine, argv[1]);
        probe_round_trip(wine, argv[1]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "wine_link_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
