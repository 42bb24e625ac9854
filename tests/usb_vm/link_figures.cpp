// The link's figures where this program runs, on the host's pseudo-terminal or in the guest behind
// an emulated FTDI adapter (scripts/bench runs both through bench/usb_adapter_bench): the probe's
// round trip, as a discovery pass over DEVICE_DIR whose one port is the sensor, and a list of
// 1,000 names from the request to its end byte, each the median of ROUNDS; and how many names of
// each list came unchanged. The sensor is played by the caller. Prints
//   probe MS / list MS / whole LISTS_WHOLE ROUNDS / names FEWEST_NAMES_UNCHANGED 1000
//   usb-vm-link-figures DEVICE_DIR ROUNDS
#include "bench/thousand_names.h"
#include "device_link/discovery.h"
#include "device_link/network_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: usb-vm-link-figures DEVICE_DIR ROUNDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    std::vector<double> probes;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (scan_serial_ports(dir) != 1) {
            std::fprintf(stderr, "no sensor answered in %s\n", dir.c_str());
            return 1;
        }
        probes.push_back(ms_since(start));
        s.close();
    }

    const std::vector<Bytes> expected = thousand_names();
    if (scan_serial_ports(dir) != 1)
        return 1;
    std::vector<double> lists;
    int whole = 0;
    std::size_t fewest = expected.size();
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::optional<NetworkList> list = read_network_list(s);
        lists.push_back(ms_since(start));
        std::size_t unchanged = 0;
        if (list) {
            whole += list->end == ListEnd::end_byte;
            for (std::size_t n = 0; n < std::min(list->names.size(), expected.size()); ++n)
                unchanged += list->names[n] == expected[n];
            if (list->names.size() != expected.size())
                std::fprintf(stderr, "round %d: %zu names\n", i, list->names.size());
        }
        fewest = std::min(fewest, unchanged);
    }
    s.close();
    std::printf("probe %.3f\nlist %.3f\nwhole %d %d\nnames %zu %zu\n", median(probes),
                median(lists), whole, rounds, fewest, expected.size());
    return 0;
}
