// Discovery: a pass over silent ports against its floor of one read time-out each, the cost of
// a candidate that cannot be opened, the probe round trip, and the CPU used while waiting.
#include "device_link/discovery.h"
#include "pty_sensor.h"
#include "report.h"
#include "sensor_bytes.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

void silent_ports_pass() {
    constexpr int kPorts = 10;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<PtySensor>> ports;
    for (int i = 0; i < kPorts; ++i)
        ports.push_back(std::make_unique<PtySensor>(dir, "tty.silent" + std::to_string(i)));
    auto start = std::chrono::steady_clock::now();
    scan_serial_ports(dir.path().toStdString());
    double took = seconds_since(start) * 1000;
    report("pass over 10 silent pseudo-terminals", took, kPorts * 100.0, "ms", 1.03);
}

void unopenable_candidates() {
    constexpr int kCandidates = 1000;
    QTemporaryDir dir;
    for (int i = 0; i < kCandidates; ++i) {
        std::string name = dir.filePath("tty.gone" + QString::number(i)).toStdString();
        if (i % 2 == 0)
            symlink("/nonexistent", name.c_str());
        else
            QFile(QString::fromStdString(name)).open(QIODevice::WriteOnly);
    }
    auto start = std::chrono::steady_clock::now();
    scan_serial_ports(dir.path().toStdString());
    double each = seconds_since(start) * 1000 / kCandidates;
    report("each candidate that cannot be opened", each, 0.2, "ms", 1.0);
}

void probe_round_trip() {
    constexpr int kRounds = 50;
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QTemporaryDir dir;
        PtySensor sensor(dir, "tty.quenlor");
        std::thread t = answer_probe_later(sensor, sensor_bytes::kFound);
        auto start = std::chrono::steady_clock::now();
        scan_serial_ports(dir.path().toStdString());
        times.push_back(seconds_since(start) * 1000);
        t.join();
        s.close();
    }
    report("probe round trip with an answering sensor (median)", median(times), 1.0, "ms", 1.0);
}

void cpu_while_waiting() {
    QTemporaryDir dir;
    PtySensor silent(dir, "tty.silent");
    start_configurator(dir.path().toStdString());
    double share = cpu_share_of_event_loop();
    report("CPU while waiting for a sensor (one silent port)", share, 1.0, "%", 1.0);
    delete root;
    root = nullptr;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    silent_ports_pass();
    unopenable_candidates();
    probe_round_trip();
    cpu_while_waiting();
    return 0;
}
