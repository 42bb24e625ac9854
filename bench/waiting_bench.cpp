// CPU used in every state in which the program waits: for the start of a network list, with
// several answer polls at once, and after the sensor was unplugged mid-poll. (Waiting for the
// sensor and one poll are in discovery_bench and connect_bench.)
#include "device_link/discovery.h"
#include "report.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"
#include "setup_window/network_scan.h"
#include "window_bench.h"

#include <QTest>

namespace {

void open_result_dialog(PtySensor &sensor) {
    ssid = "Home";
    pwd = "secret";
    wifi_connect();
    sensor.received();
}

int measure(PtySensor &sensor) {
    double stx = cpu_share_during(scanForWifiNetworks);
    report("CPU while Scan waits for a list that never starts", stx, 1.0, "%", 1.0);
    sensor.received();

    for (int chain = 0; chain < 5; ++chain)
        open_result_dialog(sensor);
    double chains = cpu_share_of_event_loop();
    report("CPU of five polling chains with no answer", chains, 1.0, "%", 1.0);

    sensor.unplug();
    double unplugged = cpu_share_of_event_loop();
    report("CPU after the sensor was unplugged while polling", unplugged, 1.0, "%", 1.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) { return run_on_started_window(argc, argv, measure); }
