// The result dialog: the time from the sensor writing ACK to the success text, and the CPU one
// polling chain uses while no answer comes.
#include "device_link/discovery.h"
#include "report.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"
#include "window_bench.h"

#include <QApplication>
#include <QTest>
#include <atomic>
#include <random>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 40;

// Opens a result dialog as OK in the password dialog does, and drops the frame it sent.
void send_frame(PtySensor &sensor) {
    ssid = "Home";
    pwd = "secret";
    wifi_connect();
    sensor.received();
}

void close_result_dialogs() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == kResultTitle.shown())
            w->close();
    QCoreApplication::processEvents();
}

int measure(PtySensor &sensor) {
    std::vector<double> latencies;
    std::mt19937 random(7);
    for (int round = 0; round < kRounds; ++round) {
        send_frame(sensor);
        std::atomic<std::chrono::steady_clock::time_point> sent{};
        std::thread sensor_side([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
            sent = std::chrono::steady_clock::now();
            sensor.send("\x06");
        });
        while (txtvarInfo.text != kSuccessText.shown())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        auto shown = std::chrono::steady_clock::now();
        sensor_side.join();
        latencies.push_back(std::chrono::duration<double, std::milli>(shown - sent.load()).count());
        close_result_dialogs();
    }
    report("ACK written to success text (median)", median(latencies), 2.0, "ms", 1.0);

    send_frame(sensor);
    double share = cpu_share_of_event_loop();
    report("CPU of one polling chain with no answer", share, 1.0, "%", 1.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) { return run_on_started_window(argc, argv, measure); }
