// The network list: a block of 1,000 names from the request to the filled list, against the time
// the same bytes take on the wire at 115200 bit/s, and the time to fill the rows.
#include "bench/thousand_names.h"
#include "device_link/network_list.h"
#include "device_link/sensor_link.h"
#include "report.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"
#include "setup_window/network_scan.h"
#include "window_bench.h"

#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kNames = kThousandNames;
constexpr int kRounds = 15;

int measure(PtySensor &sensor) {
    const Bytes block = thousand_names_block();

    // The sensor answers each request at once, on its own thread.
    auto answer_request = [&] {
        return std::thread([&] {
            if (sensor.received(2s) == "\x06")
                sensor.send(block);
        });
    };
    std::vector<double> answered, link_only;
    for (int round = 0; round < kRounds; ++round) {
        std::thread sensor_side = answer_request();
        auto start = std::chrono::steady_clock::now();
        scanForWifiNetworks();
        answered.push_back(seconds_since(start) * 1000);
        sensor_side.join();
        if (listbox->count() != kNames)
            return 1;

        sensor_side = answer_request();
        start = std::chrono::steady_clock::now();
        request_network_list(s);
        link_only.push_back(seconds_since(start) * 1000);
        sensor_side.join();
    }
    double wire_ms = block.size() * 10.0 / 115200 * 1000;
    std::printf("block of %d names, %zu bytes\n", kNames, block.size());
    report("request to filled list, against the wire time (median)", median(answered), wire_ms,
           "ms", 0.10);
    // What the handler adds to the bare exchange is the filling of the rows.
    report("filling 1,000 rows, against one 60 Hz frame (median)",
           median(answered) - median(link_only), 1000.0 / 60, "ms", 1.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) { return run_on_started_window(argc, argv, measure); }
