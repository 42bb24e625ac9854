#include "sensor_sim/exchange_log.h"

#include "device_link/bytes.h"
#include "name_text/name_text.h"

#include <cstdio>

ExchangeLog::ExchangeLog(std::ostream &out) : out_(out), start_(std::chrono::steady_clock::now()) {}

void ExchangeLog::from_host(const std::string &what, const std::string &bytes) {
    line("host -> sensor  " + what + ": " + readable_and_hex(bytes));
}

void ExchangeLog::frame_from_host(const std::string &name, const std::string &period) {
    line("host -> sensor  configuration frame: name " + readable_and_hex(name) +
         ", password (hidden), period " + readable_and_hex(period));
}

void ExchangeLog::to_host(const std::string &what, const std::string &bytes) {
    line("sensor -> host  " + what + ": " + readable_and_hex(bytes));
}

void ExchangeLog::note(const std::string &text) { line("sensor: " + text); }

void ExchangeLog::line(const std::string &text) {
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%9.3f] ", elapsed.count());
    // Flushed at once: scripts and tests read the log through a pipe while we run.
    out_ << stamp << text << std::endl;
}

std::string readable_and_hex(const std::string &bytes) {
    return "\"" + name_as_text(bytes) + "\" [" + hex_bytes(bytes) + "]";
}
