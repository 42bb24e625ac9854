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
#include <poll.h>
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

// Milliseconds until `due`, rounded up so that we never wake just before it and spin; -1 waits
// for input alone.
int poll_timeout(std::optional<Clock::time_point> due) {
    if (!due)
        return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void send(int master, const Reply &reply, ExchangeLog &log) {
    ssize_t n = write(master, reply.bytes.data(), reply.bytes.size());
    log.to_host(reply.what, reply.bytes);
    // Only a slave that nobody reads fills up; a real sensor's bytes would be lost as well.
    if (n < static_cast<ssize_t>(reply.bytes.size()))
        log.note("the line is full, nobody reads it: reply dropped");
}

void serve(int master, Sensor &sensor, ExchangeLog &log) {
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        int ready = poll(fds, 2, poll_timeout(sensor.next_due()));
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        if (fds[1].revents & POLLIN)
            return;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char chunk[4096];
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "read");
            if (n > 0)
                sensor.receive(std::string(chunk, static_cast<std::size_t>(n)), Clock::now());
        }
        for (const Reply &reply : sensor.take_due(Clock::now()))
            send(master, reply, log);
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
