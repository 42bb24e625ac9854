#include "sensor_sim/sensor.h"

#include "device_link/protocol.h"

#include <algorithm>

namespace {

std::string plural(std::size_t n, const std::string &word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

Sensor::Sensor(std::vector<Network> networks, Behaviour behaviour, ExchangeLog &log)
    : networks_(std::move(networks)), behaviour_(std::move(behaviour)), log_(log) {}

void Sensor::receive(const std::string &bytes, Clock::time_point now) {
    // Bytes that mean nothing to an idle sensor are printed together, once per read.
    std::string ignored;
    for (char byte : bytes) {
        if (state_ == State::idle) {
            receive_idle(byte, ignored, now);
            continue;
        }
        receive_frame_byte(byte, now);
    }
    if (!ignored.empty())
        log_.from_host("ignored", ignored);
}

void Sensor::receive_idle(char byte, std::string &ignored, Clock::time_point now) {
    // ACK from the host asks for the list of networks.
    if (byte != kProbe && byte != kAck && byte != kSoh) {
        ignored += byte;
        return;
    }
    if (!ignored.empty()) {
        log_.from_host("ignored", ignored);
        ignored.clear();
    }
    if (byte == kProbe) {
        log_.from_host("probe", std::string(1, byte));
        answer_probe(now);
    } else if (byte == kAck) {
        log_.from_host("network list request", std::string(1, byte));
        answer_list_request(now);
    } else {
        name_.clear();
        password_.clear();
        period_.clear();
        state_ = State::name;
    }
}

void Sensor::receive_frame_byte(char byte, Clock::time_point now) {
    switch (state_) {
    case State::name:
        if (byte == kEot)
            state_ = State::password;
        else
            name_ += byte;
        return;
    case State::password:
        if (byte == kEot)
            state_ = State::period;
        else
            password_ += byte;
        return;
    case State::period:
        if (byte != kEtx) {
            period_ += byte;
            return;
        }
        state_ = State::idle;
        log_.frame_from_host(name_, period_);
        answer_frame(now);
        return;
    case State::idle:
        return;
    }
}

void Sensor::answer_probe(Clock::time_point now) {
    if (behaviour_.silent)
        return;
    schedule(now, std::string(1, behaviour_.probe_answer),
             behaviour_.probe_answer == kFound ? "here I am" : "wrong probe answer");
}

void Sensor::answer_list_request(Clock::time_point now) {
    if (behaviour_.silent)
        return;
    if (!behaviour_.list_noise.empty())
        schedule(now, behaviour_.list_noise, "noise before the list");
    std::string block(1, kStx);
    for (const Network &network : networks_)
        block += network.name + kLf;
    if (behaviour_.send_etx)
        block += kEtx;
    log_.note("scanning for " + std::to_string(behaviour_.scan_delay.count()) + " ms");
    schedule(now + behaviour_.scan_delay, block,
             "network list, " + plural(networks_.size(), "name") +
                 (behaviour_.send_etx ? "" : ", no ETX"));
}

void Sensor::answer_frame(Clock::time_point now) {
    auto match = std::find_if(networks_.begin(), networks_.end(),
                              [this](const Network &n) { return n.name == name_; });
    bool joined = match != networks_.end() && match->password == password_;
    // Why it fails is told, never the password itself.
    log_.note(match == networks_.end() ? "no such network"
              : joined                 ? "password matches"
                                       : "wrong password");
    if (behaviour_.silent || !behaviour_.answer_frames) {
        log_.note("leaving the frame unanswered");
        return;
    }
    if (!behaviour_.answer_noise.empty())
        schedule(now, behaviour_.answer_noise, "noise before the answer");
    log_.note("joining for " + std::to_string(behaviour_.join_delay.count()) + " ms");
    schedule(now + behaviour_.join_delay, std::string(1, joined ? kAck : kNak),
             joined ? "joined (ACK)" : "join failed (NAK)");
}

void Sensor::schedule(Clock::time_point due, std::string bytes, std::string what) {
    auto later = std::upper_bound(replies_.begin(), replies_.end(), due,
                                  [](Clock::time_point t, const Reply &r) { return t < r.due; });
    replies_.insert(later, Reply{due, std::move(bytes), std::move(what)});
}

std::optional<Clock::time_point> Sensor::next_due() const {
    if (replies_.empty())
        return std::nullopt;
    return replies_.front().due;
}

std::vector<Reply> Sensor::take_due(Clock::time_point now) {
    std::vector<Reply> due;
    while (!replies_.empty() && replies_.front().due <= now) {
        due.push_back(std::move(replies_.front()));
        replies_.pop_front();
    }
    return due;
}
