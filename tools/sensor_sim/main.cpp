// The Quenlor sensor simulator: plays the sensor on a pseudo-terminal so that the configurator
// can be tried, shown and tested without the device. It serves one configurator after another
// until SIGINT or SIGTERM, then removes its link.
#include "sensor_sim/exchange_log.h"
#include "sensor_sim/line_output.h"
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
        if (!out.bytes.empty())
            FD_SET(master, &writable);
        std::optional<timeval> wait = wait_time(next_wake(sensor, out));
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
