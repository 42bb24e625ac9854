// How every benchmark prints a figure: the measured value, its floor, their ratio and the target.
#pragma once

#include "median.h"

#include <QTest>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>

inline void report(const char *what, double value, double floor, const char *unit, double target) {
    double ratio = value / floor;
    std::printf("%-58s %10.3f %-3s floor %9.3f %-3s ratio %7.3f (target <= %.2f) %s\n", what, value,
                unit, floor, unit, ratio, target, ratio <= target ? "ok" : "MISSED");
    std::fflush(stdout);
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time (user + system) used by this process so far.
inline double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Share of one core, in percent, that this process used while `wait` ran.
inline double cpu_share_during(const std::function<void()> &wait) {
    double cpu_start = cpu_seconds();
    auto start = std::chrono::steady_clock::now();
    wait();
    return (cpu_seconds() - cpu_start) / seconds_since(start) * 100;
}

// Share of one core, in percent, that the event loop used over five seconds of waiting.
inline double cpu_share_of_event_loop() {
    return cpu_share_during([] { QTest::qWait(5000); });
}
