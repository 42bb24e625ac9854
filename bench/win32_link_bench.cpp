// The Windows side of the Windows link's benchmark, run under Wine by wine_link_bench, which maps
// the COM ports to pseudo-terminals for each figure. Times discovery passes over COM1 to COM256
// and prints the median in milliseconds.
//   link_bench absent_pass|silent_pass|probe_round_trip
#include "device_link/discovery.h"
#include "median.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

int main(int argc, char *argv[]) {
    // How many passes each figure takes its median over.
    const std::map<std::string, int> passes{
        {"absent_pass", 21}, {"silent_pass", 3}, {"probe_round_trip", 51}};
    if (argc != 2 || !passes.contains(argv[1])) {
        std::fprintf(stderr, "usage: link_bench absent_pass|silent_pass|probe_round_trip\n");
        return 2;
    }
    std::vector<double> times;
    for (int i = 0; i < passes.at(argv[1]); ++i) {
        auto start = std::chrono::steady_clock::now();
        scan_serial_ports();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        s.close();
    }
    std::printf("%.3f\n", median(times));
    return 0;
}
