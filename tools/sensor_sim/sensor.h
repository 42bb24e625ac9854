// The sensor's side of the protocol, without any I/O: bytes from the host go in, and replies
// come out, each due at a time of its own (a scan or a join takes a while). Every exchange is
// printed to the log as it is understood.
#pragma once

#include "sensor_sim/exchange_log.h"
#include "sensor_sim/networks.h"
#include "sensor_sim/options.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

struct Reply {
    Clock::time_point due;
    std::string bytes;
    std::string what; // for the log
};

class Sensor {
  public:
    Sensor(std::vector<Network> networks, Behaviour behaviour, ExchangeLog &log);

    void receive(const std::string &bytes, Clock::time_point now);
    std::optional<Clock::time_point> next_due() const;
    // Removes and returns the replies due by `now`, oldest first.
    std::vector<Reply> take_due(Clock::time_point now);

  private:
    enum class State { idle, name, password, period };

    void receive_idle(char byte, std::string &ignored, Clock::time_point now);
    void receive_frame_byte(char byte, Clock::time_point now);
    void answer_probe(Clock::time_point now);
    void answer_list_request(Clock::time_point now);
    void answer_frame(Clock::time_point now);
    void schedule(Clock::time_point due, std::string bytes, std::string what);

    std::vector<Network> networks_;
    Behaviour behaviour_;
    ExchangeLog &log_;
    State state_ = State::idle;
    std::string name_, password_, period_;
    std::deque<Reply> replies_; // kept in order of `due`
};
