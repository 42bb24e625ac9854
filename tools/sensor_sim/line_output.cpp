#include "sensor_sim/line_output.h"

#include <algorithm>
#include <unistd.h>

void write_out(int fd, Outgoing &out, ExchangeLog &log) {
    while (!out.bytes.empty()) {
        ssize_t n = write(fd, out.bytes.data(), out.bytes.size());
        if (n <= 0)
            break;
        out.bytes.erase(0, static_cast<std::size_t>(n));
        out.taken = Clock::now();
    }
    if (!out.bytes.empty() && Clock::now() - out.taken >= kUnreadLine) {
        log.note("the line is full, nobody reads it: " + std::to_string(out.bytes.size()) +
                 " bytes dropped");
        out.bytes.clear();
    }
}

void send(int fd, const Reply &reply, Outgoing &out, ExchangeLog &log) {
    if (out.bytes.empty())
        out.taken = Clock::now();
    out.bytes += reply.bytes;
    write_out(fd, out, log);
    log.to_host(reply.what, reply.bytes);
}

std::optional<timeval> wait_time(std::optional<Clock::time_point> due) {
    if (!due)
        return std::nullopt;
    auto left = std::chrono::ceil<std::chrono::microseconds>(*due - Clock::now());
    auto micros = std::max<std::chrono::microseconds::rep>(left.count(), 0);
    return timeval{static_cast<time_t>(micros / 1'000'000),
                   static_cast<suseconds_t>(micros % 1'000'000)};
}

std::optional<Clock::time_point> next_wake(const Sensor &sensor, const Outgoing &out) {
    std::optional<Clock::time_point> due = sensor.next_due();
    if (!out.bytes.empty() && (!due || out.taken + kUnreadLine < *due))
        due = out.taken + kUnreadLine;
    return due;
}
