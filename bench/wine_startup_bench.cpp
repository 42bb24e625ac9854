// The window program's start-up under Wine against a bare Qt window built the same way (static
// Qt for Windows, stripped): the time from the start of the program to its window on the display,
// and the program's peak memory, each as the median of a few starts and as a ratio to the bare
// window's.
//   wine_startup_bench BUILD_WINDOWS_DIR WORK_DIR
#include "report.h"
#include "wine_session.h"
#include "x_desktop.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStarts = 5;
constexpr std::chrono::seconds kBound{120};

struct Start {
    double to_window_ms = 0;
    double peak_kib = 0;
};

// The largest peak resident size, in KiB, of the processes whose command line names `program`.
double peak_memory_kib(const std::string &program) {
    double peak = 0;
    DIR *procs = opendir("/proc");
    while (dirent *proc = procs ? readdir(procs) : nullptr) {
        std::string dir = std::string("/proc/") + proc->d_name;
        std::ifstream cmdline(dir + "/cmdline");
        std::string args((std::istreambuf_iterator<char>(cmdline)), {});
        if (args.find(program) == std::string::npos || args.find("wine_startup_bench") == 0)
            continue;
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmHWM:"))
                peak = std::max(peak, std::stod(line.substr(6)));
    }
    if (procs)
        closedir(procs);
    return peak;
}

Start start_once(WineSession &wine, const XDesktop &desktop, const std::string &exe,
                 const std::string &title) {
    Start measured;
    std::string program = exe.substr(exe.rfind('/') + 1);
    auto begin = Clock::now();
    WineRun run = wine.run(exe, {}, kBound, [&] {
        std::string window = desktop.await_window(title, 60s);
        if (window.empty())
            return;
        measured.to_window_ms =
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        // Settled: what the program holds once it waits for the user.
        std::this_thread::sleep_for(1s);
        measured.peak_kib = peak_memory_kib(program);
        desktop.key(window, "alt+F4");
    });
    if (run.timed_out || measured.to_window_ms == 0)
        throw std::runtime_error(program + " showed no window titled \"" + title + "\"");
    return measured;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_startup_bench BUILD_WINDOWS_DIR WORK_DIR\n");
        return 2;
    }
    try {
        std::string build = argv[1];
        // Wine's desktop, started with the session's server, must already see the display.
        XDesktop desktop;
        WineSession wine(argv[2], true);
        unsetenv("QT_QPA_PLATFORM");
        // The window is looked for by its English title.
        setenv("LC_ALL", "C.UTF-8", 1);
        // No serial port at all: the program's first pass over COM1 to COM256 is part of its
        // start, as on a PC where the sensor is not plugged in yet.
        wine.unmap_ports();
        std::vector<double> window_ms, bare_ms, window_kib, bare_kib;
        // Interleaved, so that a slower moment of the machine weighs on both alike.
        for (int i = 0; i < kStarts; ++i) {
            Start bare =
                start_once(wine, desktop, build + "/bench/bare-window.exe", "Bare Qt window");
            Start program = start_once(wine, desktop, build + "/ZER-avidu-vez-EZ.exe",
                                       "Quenlor wifi configurator");
            bare_ms.push_back(bare.to_window_ms);
            window_ms.push_back(program.to_window_ms);
            bare_kib.push_back(bare.peak_kib);
            window_kib.push_back(program.peak_kib);
        }
        report("Wine: start to window shown, against a bare Qt window (median)", median(window_ms),
               median(bare_ms), "ms", 1.2);
        report("Wine: peak memory, against a bare Qt window (median)", median(window_kib) / 1024,
               median(bare_kib) / 1024, "MiB", 1.2);
    } catch (const std::exception &error) {
        std::printf("Wine start-up benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
