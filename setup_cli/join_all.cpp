#include "setup_cli/join_all.h"

#include "device_link/adapter.h"
#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// As a single join waits between two passes that found nothing.
constexpr std::chrono::milliseconds kPassInterval{500};

enum class Result { joined, refused, no_answer, link_failed };

struct Outcome {
    std::string port;
    std::optional<std::string> serial; // the USB adapter's, where the system gives one
    Result result;
};

const char *text_of(Result result) {
    switch (result) {
    case Result::joined:
        return "joined";
    case Result::refused:
        return "not joined (refused)";
    case Result::no_answer:
        return "no answer in time";
    case Result::link_failed:
        return "link failed";
    }
    return "";
}

const char *json_name_of(Result result) {
    switch (result) {
    case Result::joined:
        return "joined";
    case Result::refused:
        return "refused";
    case Result::no_answer:
        return "no-answer";
    case Result::link_failed:
        return "link-failed";
    }
    return "";
}

volatile std::sig_atomic_t interrupted = 0;

extern "C" void note_interrupt(int) { interrupted = 1; }

// The sensors' answers, handed from their threads to the one that prints them.
class Answers {
  public:
    void put(Outcome outcome) {
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(outcome));
        }
        changed_.notify_one();
    }
    // The next answer, waiting for it until `until`.
    std::optional<Outcome> take(Clock::time_point until) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_until(lock, until, [this] { return !ready_.empty(); }))
            return std::nullopt;
        Outcome outcome = std::move(ready_.front());
        ready_.pop_front();
        return outcome;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Outcome> ready_;
};

// Each read waits at most the link's read time-out, so that the thread sees `stop` soon after it
// is set, without spinning; bytes other than the answer are dropped.
Result await_answer(SerialPort &link, std::chrono::milliseconds timeout,
                    const std::atomic<bool> &stop) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        switch (classify_answer(link.read_byte())) {
        case Answer::success:
            return Result::joined;
        case Answer::failure:
            return Result::refused;
        case Answer::none:
            break;
        }
        if (stop || Clock::now() >= deadline)
            return Result::no_answer;
    }
}

std::optional<std::string> serial_of(const std::string &port) {
    std::optional<AdapterIdentity> adapter = adapter_of(port);
    if (!adapter || adapter->serial.empty())
        return std::nullopt;
    return adapter->serial;
}

class Fleet {
  public:
    Fleet(const Request &request, const Bytes &frame) : request_(request), frame_(frame) {}
    ~Fleet() {
        stop_ = true;
        for (std::thread &thread : threads_)
            thread.join();
    }

    int run() {
        if (request_.watch)
            std::signal(SIGINT, note_interrupt);
        std::cerr << (request_.watch ? "Looking for sensors as they are plugged in (Ctrl+C ends)"
                                     : "Looking for the sensors")
                  << "..." << std::endl;
        auto last_new = Clock::now();
        for (;;) {
            if (look_once())
                last_new = Clock::now();
            if (!request_.watch && started_ > 0)
                break;
            const auto next_pass = Clock::now() + kPassInterval;
            while (auto outcome = answers_.take(next_pass))
                print(*outcome);
            if (interrupted || Clock::now() >= last_new + request_.find_timeout)
                break;
        }
        if (started_ == 0)
            throw RunError(kNoSensor,
                           "No sensor found within " + seconds_text(request_.find_timeout) +
                               ". Check that the sensors are plugged in, then run the command "
                               "again; quenlor-setup ports says what each port did.");
        if (request_.watch && !interrupted)
            std::cerr << "No new sensor for " << seconds_text(request_.find_timeout) << "."
                      << std::endl;
        std::cerr << "Waiting for the sensors' answers (each at most "
                  << seconds_text(request_.answer_timeout) << ")..." << std::endl;
        while (outcomes_.size() < started_ && !interrupted)
            if (auto outcome = answers_.take(Clock::now() + kPassInterval))
                print(*outcome);
        if (outcomes_.size() < started_)
            std::cerr << "Stopped with " << started_ - outcomes_.size()
                      << " sensor(s) still joining: they count as not joined." << std::endl;
        return finish();
    }

  private:
    // One pass: starts setting up each new sensor; true when there was one.
    bool look_once() {
        std::vector<FoundSensor> found;
        try {
            forget_gone_ports();
            std::set<std::string> skip;
            for (const auto &[port, serial] : known_)
                skip.insert(port);
            found = find_all_sensors(QFile::encodeName(request_.device_dir).toStdString(), skip);
        } catch (const std::filesystem::filesystem_error &e) {
            throw device_dir_error(request_, e);
        }
        for (FoundSensor &sensor : found)
            start(std::move(sensor));
        return !found.empty();
    }

    // A sensor set up before stays known while its port is there with the same adapter; once the
    // port goes, a sensor plugged in there is a new one.
    void forget_gone_ports() {
        if (known_.empty())
            return;
        const std::vector<std::string> candidates =
            candidate_ports(QFile::encodeName(request_.device_dir).toStdString());
        for (auto it = known_.begin(); it != known_.end();) {
            if (busy_.count(it->first) || still_there(candidates, it->first, it->second)) {
                ++it;
                continue;
            }
            std::cerr << it->first << " went away: a sensor plugged in there will be set up."
                      << std::endl;
            it = known_.erase(it);
        }
    }

    static bool still_there(const std::vector<std::string> &candidates, const std::string &port,
                            const std::optional<std::string> &serial) {
        if (std::find(candidates.begin(), candidates.end(), port) == candidates.end() ||
            serial_of(port) != serial)
            return false;
        // Opened without a probe, so that a sensor already set up is left as it is.
        SerialPort link;
        try {
            link.open(port);
            link.close();
            return true;
        } catch (const SerialError &e) {
            return e.access_denied();
        }
    }

    void start(FoundSensor sensor) {
        Outcome outcome{sensor.port, serial_of(sensor.port), Result::no_answer};
        std::cerr << "Sending the settings to the sensor on " << sensor.port << "..." << std::endl;
        if (request_.watch)
            known_[sensor.port] = outcome.serial;
        busy_.insert(sensor.port);
        ++started_;
        threads_.emplace_back([this, link = std::move(sensor.link), outcome]() mutable {
            try {
                link->write(frame_);
                outcome.result = await_answer(*link, request_.answer_timeout, stop_);
            } catch (const SerialError &) {
                outcome.result = Result::link_failed;
            }
            try {
                link->close();
            } catch (const SerialError &) {
                // Closing is tried once; the answer stands either way.
            }
            if (!stop_)
                answers_.put(std::move(outcome));
        });
    }

    void print(const Outcome &outcome) {
        busy_.erase(outcome.port);
        outcomes_.push_back(outcome);
        if (request_.json)
            return;
        std::cout << outcome.port;
        if (outcome.serial)
            std::cout << " (serial " << *outcome.serial << ")";
        std::cout << ": " << text_of(outcome.result) << std::endl;
    }

    int finish() {
        const auto joined = std::count_if(outcomes_.begin(), outcomes_.end(), [](const Outcome &o) {
            return o.result == Result::joined;
        });
        const std::string summary = std::to_string(joined) + " of " + std::to_string(started_) +
                                    (started_ == 1 ? " sensor" : " sensors") + " joined";
        if (request_.json) {
            QJsonArray rows;
            for (const Outcome &outcome : outcomes_)
                rows.append(QJsonObject{
                    {"port", QFile::decodeName(QByteArray::fromStdString(outcome.port))},
                    {"serial", outcome.serial ? QJsonValue(QString::fromStdString(*outcome.serial))
                                              : QJsonValue()},
                    {"result", QLatin1String(json_name_of(outcome.result))}});
            std::cout << QJsonDocument(rows).toJson().toStdString() << std::flush;
            std::cerr << summary << std::endl;
        } else {
            std::cout << summary << std::endl;
        }
        return static_cast<std::size_t>(joined) == started_ ? kDone : kRefused;
    }

    const Request &request_;
    const Bytes &frame_;
    Answers answers_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    std::size_t started_ = 0;
    std::vector<Outcome> outcomes_;
    // --watch: the sensors set up, by port, with their adapter's serial number.
    std::map<std::string, std::optional<std::string>> known_;
    // The ports whose answer has not come yet.
    std::set<std::string> busy_;
};

} // namespace

int join_all(const Request &request, const Bytes &frame) { return Fleet(request, frame).run(); }
