// The Quenlor sensor simulator: plays the sensor on a pseudo-terminal so that the configurator
// can be tried, shown and tested without the device. It serves one configurator after another
// until SIGINT or SIGTERM, then removes its link.
#include "sensor_sim/exchange_log.h"
#include "sensor_sim/options.h"
#include "sensor_sim/pty_link.h"
#include "sensor_sim/sensor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <sys/select.h>
#include <system_error>
#include <unistd.h>

namespace {

// A signal writes a byte here, so that the wait for the host wakes up on it.
int stop_pipe[2] = {-1, -1};

void on_stop_signal(int) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(stop_pipe[1], &byte, 1);
}

void catch_stop_signals() {
    if (pipe(stop_pipe) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    for (int fd : stop_pipe)
        fcntl(fd, F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The time until `due`, rounded up so that we never wake just before it and spin; nothing waits
// for input alone.
std::optional<timeval> wait_time(std::optional<Clock::time_point> due) {
    if (!due)
        return std::nullopt;
    auto left = std::chrono::ceil<std::chrono::microseconds>(*due - Clock::now());
    auto micros = std::max<std::chrono::microseconds::rep>(left.count(), 0);
    return timeval{static_cast<time_t>(micros / 1'000'000),
                   static_cast<suseconds_t>(micros % 1'000'000)};
}

// A pseudo-terminal takes a few kilobytes at once; a sensor's UART sends its whole reply while the
// host reads it. What the line has not taken goes out as it takes it, unless it takes nothing for
// this long: nobody reads the line, and a real sensor's bytes would be lost as well.
constexpr std::chrono::seconds kUnreadLine{2};

// The bytes still to go out, and when the line last took some.
struct Outgoing {
    std::string bytes;
    Clock::time_point taken;
};

// Writes what the line takes now; drops the rest once the line has taken nothing for kUnreadLine.
void write_out(int master, Outgoing &out, ExchangeLog &log) {
    while (!out.bytes.empty()) {
        ssize_t n = write(master, out.bytes.data(), out.bytes.size());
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

void send(int master, const Reply &reply, Outgoing &out, ExchangeLog &log) {
    if (out.bytes.empty())
        out.taken = Clock::now();
    out.bytes += reply.bytes;
    write_out(master, out, log);
    log.to_host(reply.what, reply.bytes);
}

// Waits with select(), not poll(): macOS's poll() does not serve a pseudo-terminal.
void serve(int master, Sensor &sensor, ExchangeLog &log) {
    if (master >= FD_SETSIZE || stop_pipe[0] >= FD_SETSIZE)
        throw std::runtime_error("descriptor beyond select()'s range");
    Outgoing out;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(master, &readable);
        FD_SET(stop_pipe[0], &readable);
        fd_set writable;
        FD_ZERO(&writable);
        std::optional<Clock::time_point> due = sensor.next_due();
        if (!out.bytes.empty()) {
            FD_SET(master, &writable);
            if (!due || out.taken + kUnreadLine < *due)
                due = out.taken + kUnreadLine;
        }
        std::optional<timeval> wait = wait_time(due);
        int ready = select(std::max(master, stop_pipe[0]) + 1, &readable, &writable, nullptr,
                           wait ? &*wait : nullptr);
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "select");
        if (ready > 0 && FD_ISSET(stop_pipe[0], &readable))
            return;
        if (!out.bytes.empty())
            write_out(master, out, log);
        if (ready > 0 && FD_ISSET(master, &readable)) {
            char chunk[4096];
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "read");
            if (n > 0)
                sensor.receive(std::string(chunk, static_cast<std::size_t>(n)), Clock::now());
        }
        for (const Reply &reply : sensor.take_due(Clock::now()))
            send(master, reply, out, log);
    }
}

void print_networks(const std::vector<Network> &networks) {
    std::cout << "networks:";
    if (networks.empty())
        std::cout << " none";
    std::cout << "\n";
    for (const Network &network : networks)
        std::cout << "  " << readable_and_hex(network.name) << "\n";
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    try {
        options = parse_options(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << argv[0] << ": " << e.what() << "\n" << usage(argv[0]);
        return 2;
    }
    if (options.help) {
        std::cout << usage(argv[0]);
        return 0;
    }
    try {
        catch_stop_signals();
        PtyLink link(options.device_dir, options.link_name);
        print_networks(options.networks);
        std::cout << "ready: " << link.link_path() << " -> " << link.slave_path() << std::endl;
        ExchangeLog log(std::cout);
        Sensor sensor(options.networks, options.behaviour, log);
        serve(link.master(), sensor, log);
        log.note("stopping: removing the link");
    } catch (const std::exception &e) {
        std::cerr << argv[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
