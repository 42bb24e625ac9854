#include "setup_cli/join_all.h"

#include "device_link/config_frame.h"
#include "device_link/device_hung_up.h"
#include "device_link/discovery.h"
#include "name_text/name_text.h"
#include "port_help/adapter.h"
#include "setup_cli/enum_table.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"
#include "setup_cli/terminal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Without --watch, how long the look goes on after the first sensor answered: the sensors of a
// hub enumerate one after another, the last ones a second or more after the first.
constexpr std::chrono::milliseconds kLateSensors{2000};
// How often a wait looks whether Ctrl+C was pressed.
constexpr std::chrono::milliseconds kInterruptCheck{50};

// not_awaited: the settings went out, and the run ended (Ctrl+C twice) before the answer came.
enum class Result { joined, refused, no_answer, link_failed, not_awaited };

struct Outcome {
    std::string port;
    std::optional<std::string> serial; // the USB adapter's, where the system gives one
    Result result;
};

// What a sensor's thread hands back: its outcome, and the link, kept open so that a sensor set up
// is never opened again while it stays plugged in.
struct Reply {
    Outcome outcome;
    std::unique_ptr<SerialPort> link;
};

// Each result as a script reads it in JSON, as a person reads it on the sensor's line, and the
// next step for a sensor that did not join.
struct ResultNames {
    Result value;
    const char *json;
    const char *text;
    const char *next_step;
};
// The answer names no frame: a sensor whose answer may still come would give it to the next run.
constexpr const char *kUnplugFirst =
    "the settings may have reached it and its answer may yet come: unplug it and plug it in again "
    "before you run the command again (with a longer --timeout if the network is slow to join).";
constexpr ResultNames kResultNames[] = {
    {Result::joined, "joined", "joined", nullptr},
    {Result::refused, "refused", "not joined (refused)",
     "check the password (capital letters count) and that the network is a 2.4 GHz one within "
     "the sensor's reach (quenlor-setup list shows the networks it sees), then run the command "
     "again."},
    {Result::no_answer, "no-answer", "no answer in time", kUnplugFirst},
    {Result::link_failed, "link-failed", "link failed",
     "check that it is plugged in, then run the command again."},
    {Result::not_awaited, "not-awaited", "settings sent, no answer awaited", kUnplugFirst},
};
static_assert(table_of(kResultNames, Result::not_awaited));

QJsonObject json_row_of(const Outcome &outcome) {
    return QJsonObject{{"port", QFile::decodeName(QByteArray::fromStdString(outcome.port))},
                       {"serial", outcome.serial ? QJsonValue(QString::fromStdString(
                                                       name_as_text(*outcome.serial)))
                                                 : QJsonValue()},
                       {"result", QLatin1String(row_of(kResultNames, outcome.result).json)}};
}

// How many times Ctrl+C was pressed. The handler only counts (count_interrupts_in()); the main
// thread reads the count between short waits.
std::atomic<int> interrupts{0};

int interrupt_count() { return interrupts.load(std::memory_order_relaxed); }

// The sensors' answers, handed from their threads to the one that prints them.
class Replies {
  public:
    void put(Reply reply) {
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(reply));
        }
        changed_.notify_one();
    }
    // The next answer, waiting for it until `until`.
    std::optional<Reply> take(Clock::time_point until) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_until(lock, until, [this] { return !ready_.empty(); }))
            return std::nullopt;
        Reply reply = std::move(ready_.front());
        ready_.pop_front();
        return reply;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Reply> ready_;
};

Result result_of(Answer answer) {
    switch (answer) {
    case Answer::success:
        return Result::joined;
    case Answer::failure:
        return Result::refused;
    case Answer::none:
        break;
    }
    return Result::no_answer;
}

std::optional<std::string> serial_of(const std::string &port, const std::string &sys_dir) {
    std::optional<AdapterIdentity> adapter = adapter_of(port, sys_dir);
    if (!adapter || adapter->serial.empty())
        return std::nullopt;
    return adapter->serial;
}

class Fleet {
  public:
    Fleet(const Request &request, const Bytes &frame) : request_(request), frame_(frame) {
        interrupts = 0;
        count_interrupts_in(interrupts);
    }
    ~Fleet() {
        stop_ = true;
        for (std::thread &thread : threads_)
            thread.join();
        stop_counting_interrupts();
    }
    Fleet(const Fleet &) = delete;
    Fleet &operator=(const Fleet &) = delete;

    int run() {
        // What Ctrl+C does, said as it is: the first stops the looking and still waits for the
        // answers due, a second ends at once.
        std::cerr << (request_.watch ? "Looking for sensors as they are plugged in"
                                     : "Looking for the sensors")
                  << " (Ctrl+C stops looking and waits for the answers due; a second Ctrl+C ends "
                     "at once)..."
                  << std::endl;
        std::optional<RunError> look_failed;
        try {
            look();
        } catch (const RunError &error) {
            // The sensors already sent the settings are awaited and recorded all the same.
            if (started_ == 0)
                throw;
            look_failed = error;
        }
        if (started_ == 0) {
            // A script reading the array gets one, empty.
            if (request_.json)
                std::cout << "[]" << std::endl;
            if (interrupt_count() > 0)
                throw RunError(kNoSensor, "Interrupted (Ctrl+C) before any sensor was found.");
            throw RunError(kNoSensor,
                           "No sensor found within " + seconds_text(request_.find_timeout) +
                               ". Check that the sensors are plugged in, then run the command "
                               "again; quenlor-setup ports says what each port did.");
        }
        if (interrupt_count() == 0 && !look_failed) {
            if (request_.watch)
                std::cerr << "No new sensor for " << seconds_text(request_.find_timeout) << "."
                          << std::endl;
            if (not_answered_ > 0)
                std::cerr << "At the last look, " << not_answered_
                          << (not_answered_ == 1 ? " other port" : " other ports")
                          << " did not answer as a sensor (quenlor-setup ports says what each "
                             "did)."
                          << std::endl;
        }
        await_the_rest();
        const int status = finish();
        if (look_failed)
            throw *look_failed;
        return status;
    }

  private:
    // Passes until the look is over: with --watch, when no new sensor has come for the find
    // time-out; without, once a pass finds no new sensor and kLateSensors have passed since the
    // first answered, or after the find time-out without any; and on Ctrl+C.
    void look() {
        auto last_new = Clock::now();
        std::optional<Clock::time_point> first_found;
        while (interrupt_count() == 0) {
            const bool found_new = look_once();
            const auto now = Clock::now();
            if (found_new) {
                last_new = now;
                if (!first_found)
                    first_found = now;
            } else if (!request_.watch && first_found && now >= *first_found + kLateSensors) {
                return;
            }
            if ((request_.watch || started_ == 0) && now >= last_new + request_.find_timeout)
                return;
            print_until(now + kPassInterval);
        }
    }

    // One pass: starts setting up each new sensor; true when there was one.
    bool look_once() {
        std::vector<FoundSensor> found;
        try {
            forget_departed();
            std::set<std::string> skip;
            for (const auto &[port, outcome] : busy_)
                skip.insert(port);
            for (const auto &[port, link] : held_)
                skip.insert(port);
            found = find_all_sensors(request_.dirs.dev, skip, &not_answered_);
        } catch (const std::filesystem::filesystem_error &e) {
            throw device_dir_error(request_, e);
        }
        bool started = false;
        for (FoundSensor &sensor : found) {
            // After Ctrl+C no frame goes out: the links found close unused.
            if (interrupt_count() > 0)
                break;
            start(std::move(sensor));
            started = true;
        }
        return started;
    }

    // A sensor set up stays known, its link open and untouched, until the system says its device
    // has gone: then a sensor plugged in there, with or without a serial number, is a new one.
    void forget_departed() {
        for (auto it = held_.begin(); it != held_.end();) {
            if (!device_hung_up(*it->second)) {
                ++it;
                continue;
            }
            try {
                it->second->close();
            } catch (const SerialError &) {
                // Closing is tried once; the device is gone either way.
            }
            std::cerr << it->first << " went away: a sensor plugged in there will be set up."
                      << std::endl;
            it = held_.erase(it);
        }
    }

    void start(FoundSensor sensor) {
        Outcome outcome{sensor.port, serial_of(sensor.port, request_.dirs.sys), Result::no_answer};
        std::cerr << "Sending the settings to the sensor on " << sensor.port << "..." << std::endl;
        busy_[sensor.port] = outcome;
        ++started_;
        threads_.emplace_back([this, link = std::move(sensor.link), outcome]() mutable {
            try {
                send_trame(*link, frame_);
                outcome.result = result_of(await_answer(*link, request_.answer_timeout, &stop_));
            } catch (const SerialError &) {
                outcome.result = Result::link_failed;
            }
            if (!stop_)
                replies_.put({std::move(outcome), std::move(link)});
        });
    }

    // Prints the answers that come until `until`, or until Ctrl+C.
    void print_until(Clock::time_point until) {
        const int presses = interrupt_count();
        while (Clock::now() < until && interrupt_count() == presses)
            if (auto reply = replies_.take(std::min(until, Clock::now() + kInterruptCheck)))
                print(std::move(*reply));
    }

    // Waits for the answers still awaited, each bounded by the answer time-out; a second Ctrl+C
    // ends the wait at once.
    void await_the_rest() {
        if (busy_.empty())
            return;
        std::cerr << (interrupt_count() > 0 ? "Stopped looking. Waiting for the answers already "
                                              "awaited (each at most "
                                            : "Waiting for the sensors' answers (each at most ")
                  << seconds_text(request_.answer_timeout) << "; Ctrl+C "
                  << (interrupt_count() > 0 ? "again " : "twice ") << "ends at once)..."
                  << std::endl;
        while (!busy_.empty() && interrupt_count() < 2)
            if (auto reply = replies_.take(Clock::now() + kInterruptCheck))
                print(std::move(*reply));
        // The answers that came with the second Ctrl+C are printed all the same.
        while (!busy_.empty())
            if (auto reply = replies_.take(Clock::now()))
                print(std::move(*reply));
            else
                break;
        if (busy_.empty())
            return;
        std::cerr << "Ended by Ctrl+C without awaiting the answers of";
        for (const auto &[port, outcome] : busy_)
            std::cerr << " " << port;
        std::cerr << ": they count as not joined." << std::endl;
        // Each has its line and its row all the same: the settings went out.
        while (!busy_.empty()) {
            Outcome outcome = busy_.begin()->second;
            outcome.result = Result::not_awaited;
            record(outcome);
        }
    }

    void print(Reply reply) {
        held_[reply.outcome.port] = std::move(reply.link);
        record(reply.outcome);
    }

    // The sensor's line or JSON row, and its next step when it did not join.
    void record(const Outcome &outcome) {
        busy_.erase(outcome.port);
        outcomes_.push_back(outcome);
        if (request_.json_lines) {
            std::cout
                << QJsonDocument(json_row_of(outcome)).toJson(QJsonDocument::Compact).toStdString()
                << std::endl;
        } else if (!request_.json) {
            std::cout << outcome.port;
            if (outcome.serial)
                std::cout << " (serial " << name_as_text(*outcome.serial) << ")";
            std::cout << ": " << row_of(kResultNames, outcome.result).text << std::endl;
        }
        if (const char *next_step = row_of(kResultNames, outcome.result).next_step)
            std::cerr << outcome.port << ": " << next_step << std::endl;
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
                rows.append(json_row_of(outcome));
            std::cout << QJsonDocument(rows).toJson().toStdString() << std::flush;
        }
        if (request_.json || request_.json_lines)
            std::cerr << summary << std::endl;
        else
            std::cout << summary << std::endl;
        if (std::ranges::any_of(outcomes_,
                                [](const Outcome &o) { return o.result == Result::not_awaited; }))
            return kNoAnswer;
        return static_cast<std::size_t>(joined) == started_ ? kDone : kRefused;
    }

    const Request &request_;
    const Bytes &frame_;
    Replies replies_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    std::size_t started_ = 0;
    std::vector<Outcome> outcomes_;
    // The sensors whose answer has come, by port, with their links, held open until the end.
    std::map<std::string, std::unique_ptr<SerialPort>> held_;
    // The sensors whose answer has not come yet, by port.
    std::map<std::string, Outcome> busy_;
    // Candidates of the last pass that did not answer as a sensor.
    std::size_t not_answered_ = 0;
};

} // namespace

int join_all(const Request &request, const Bytes &frame) { return Fleet(request, frame).run(); }
