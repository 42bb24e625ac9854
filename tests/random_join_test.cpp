// quenlor-setup join --all [--watch], run as its own program against random runs of steps
// (random_steps.h): sensors plugged in that answer the probe at once, a little later, too late,
// never or wrongly, and then answer the frame with ACK or NAK at once, after a while, after the
// time-out, never, or go away; silent ports; stray bytes from a sensor at any moment; unplugs; time
// passing; Ctrl+C once or twice. Each sensor is played on a pseudo-terminal by a thread of its
// own, which records what it received and sent, and when. After every step a model checks what
// the program did and said against those records: the bytes each sensor got, each line or JSON
// row, and at the end which sensors were set up, the count, the exit status and the time taken.
#include "pty_sensor.h"
#include "random_steps.h"
#include "sensor_bytes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using namespace sensor_bytes;
using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;
using random_steps::Step;
using random_steps::Steps;
using std::chrono::milliseconds;

const Bytes kFrame = Bytes(1, kSoh) + "Home" + kEot + "s3cret" + kEot + "1 min" + kEtx;

// The kinds of step, in the order of kKinds.
enum StepKind { options_step, plug, silent, stray, unplug, wait, ctrl_c, ctrl_c_twice };
const std::vector<random_steps::Kind> kKinds = {{"options", 6}, {"plug", 26},       {"silent", 5},
                                                {"stray", 12},  {"unplug", 7},      {"wait", 26},
                                                {"ctrl_c", 4},  {"ctrl_c_twice", 3}};

// What the model allows for the machine being slow: a thread woken late, a pass that takes longer.
constexpr milliseconds kSlack{500};
// A stray ACK or NAK sent this close before the frame came may have crossed it on the line: the
// program may take it for the answer.
constexpr milliseconds kCrossing{100};
// The program waits between passes, and a probe's answer at most this long.
constexpr milliseconds kPassInterval{500};
constexpr milliseconds kProbeWait{100};
// Without --watch, the look goes on this long after the first sensor answered.
constexpr milliseconds kLookOn{2000};

double seconds(milliseconds time) { return static_cast<double>(time.count()) / 1000; }

milliseconds since(Time from, Time to) {
    return std::chrono::duration_cast<milliseconds>(to - from);
}

// --- The program's options, from a run's first "options" step wherever it stands ---------------

enum class Format { lines, json, json_lines };

struct Options {
    bool watch = false;
    Format format = Format::lines;
    milliseconds timeout{1500};
    milliseconds find_timeout{2000};
};

Options options_of(const Steps &steps) {
    for (const Step &step : steps) {
        if (step.kind != options_step)
            continue;
        const milliseconds timeouts[] = {1000ms, 1500ms, 2000ms};
        const milliseconds find_timeouts[] = {1000ms, 2000ms, 3000ms};
        Options options;
        options.watch = (step.arg & 1) != 0;
        options.format = static_cast<Format>((step.arg >> 1) % 3);
        options.timeout = timeouts[(step.arg >> 3) % 3];
        options.find_timeout = find_timeouts[(step.arg >> 5) % 3];
        return options;
    }
    return {};
}

QStringList arguments_of(const Options &options, const QString &dir) {
    QStringList arguments{"--device-dir",
                          dir,
                          "join",
                          "Home",
                          "--all",
                          "--timeout",
                          QString::number(seconds(options.timeout)),
                          "--find-timeout",
                          QString::number(seconds(options.find_timeout))};
    if (options.watch)
        arguments << "--watch";
    if (options.format == Format::json)
        arguments << "--json";
    if (options.format == Format::json_lines)
        arguments << "--json-lines";
    return arguments;
}

// --- What a played sensor does ------------------------------------------------------------------

enum class Probe { at_once, soon, with_stray, late, wrongly, never };
enum class After { ack, nak, ack_soon, nak_soon, ack_late, nak_late, silent, unplug };

struct Behaviour {
    Probe probe = Probe::never;
    milliseconds probe_delay{0};
    char extra = 0; // with_stray: the byte sent with the answer; wrongly: the answer
    After after = After::silent;
    milliseconds answer_delay{0};
};

// A sensor that answers every probe well within the program's wait: one the program must find.
bool prompt(const Behaviour &behaviour) {
    return behaviour.probe == Probe::at_once || behaviour.probe == Probe::soon ||
           behaviour.probe == Probe::with_stray;
}

// The answer to the frame comes within the time-out with room to spare (soon), or well after it
// (late).
Behaviour behaviour_of(std::uint32_t arg, milliseconds timeout) {
    constexpr Probe probes[] = {
        Probe::at_once, Probe::at_once,    Probe::at_once,    Probe::at_once, Probe::soon,
        Probe::soon,    Probe::with_stray, Probe::with_stray, Probe::late,    Probe::wrongly};
    constexpr After afters[] = {After::ack,      After::ack,      After::ack,      After::nak,
                                After::nak,      After::ack_soon, After::ack_soon, After::nak_soon,
                                After::nak_soon, After::ack_late, After::ack_late, After::nak_late,
                                After::silent,   After::silent,   After::unplug,   After::unplug};
    const std::uint32_t more = arg >> 8;
    Behaviour behaviour;
    behaviour.probe = probes[arg % std::size(probes)];
    behaviour.after = afters[(arg / std::size(probes)) % std::size(afters)];
    if (behaviour.probe == Probe::soon)
        behaviour.probe_delay = milliseconds{5 + more % 40};
    if (behaviour.probe == Probe::late)
        behaviour.probe_delay = milliseconds{150 + more % 250};
    if (behaviour.probe == Probe::with_stray)
        behaviour.extra = std::array{kAck, kNak, 'x'}[more % 3];
    if (behaviour.probe == Probe::wrongly)
        behaviour.extra = std::array{'x', kAck, kNak, '\0'}[more % 4];
    if (behaviour.after == After::ack_soon || behaviour.after == After::nak_soon)
        behaviour.answer_delay = (timeout - 800ms) * static_cast<int>(more % 1000) / 1000;
    if (behaviour.after == After::ack_late || behaviour.after == After::nak_late)
        behaviour.answer_delay = timeout + 800ms + milliseconds{more % 700};
    return behaviour;
}

QString byte_name(char byte) {
    switch (byte) {
    case kAck:
        return "ACK";
    case kNak:
        return "NAK";
    case kFound:
        return "HT";
    default:
        return QString("0x%1").arg(static_cast<unsigned char>(byte), 2, 16, QChar('0'));
    }
}

QString text_of(const Behaviour &b) {
    QString probe;
    switch (b.probe) {
    case Probe::at_once:
        probe = "answers the probe at once";
        break;
    case Probe::soon:
    case Probe::late:
        probe = QString("answers the probe after %1 ms").arg(b.probe_delay.count());
        break;
    case Probe::with_stray:
        probe = "answers the probe at once, with " + byte_name(b.extra) + " after the answer";
        break;
    case Probe::wrongly:
        probe = "answers the probe with " + byte_name(b.extra);
        break;
    case Probe::never:
        return "a silent port";
    }
    const char *after[] = {"ACK at once",     "NAK at once",     "ACK after %1 ms",
                           "NAK after %1 ms", "ACK after %1 ms", "NAK after %1 ms",
                           "no answer",       "goes away"};
    QString then = after[static_cast<int>(b.after)];
    if (then.contains("%1"))
        then = then.arg(b.answer_delay.count());
    return probe + ", then to the frame " + then;
}

// --- A sensor on a pseudo-terminal, played by a thread of its own --------------------------------

// A byte the sensor sent, and what it knew when it sent it.
struct Sent {
    Time at;
    char byte;
    std::size_t frames_begun; // frames whose first byte it had read by then
    bool with_answer;         // written with its answer to the probe that came at probe_time
    Time probe_time;
};

// Everything one plugged-in sensor received and sent, as its thread recorded it. Each byte sent is
// recorded before it goes out, so that the program can answer to nothing that is not yet here.
struct Log {
    std::string port;
    Behaviour behaviour;
    Time plugged;
    std::optional<Time> unplugged;
    std::vector<Time> probes;
    std::vector<Time> frame_starts;
    std::size_t frames_whole = 0;
    std::vector<Sent> sent;
    std::vector<Time> strays_asked;
    QString wrong; // the first byte received that was neither a probe nor the frame's next byte
};

class Sensor {
  public:
    Sensor(const QTemporaryDir &dir, const std::string &name, const Behaviour &behaviour)
        : pty_(dir, name) {
        log_.port = pty_.link_path();
        log_.behaviour = behaviour;
        log_.plugged = Clock::now();
        thread_ = std::thread([this] { play(); });
    }
    ~Sensor() { stop(); }
    Sensor(const Sensor &) = delete;
    Sensor &operator=(const Sensor &) = delete;

    void send_stray(char byte) {
        std::lock_guard lock(mutex_);
        log_.strays_asked.push_back(Clock::now());
        strays_.push_back(byte);
    }
    void pull_out() {
        std::lock_guard lock(mutex_);
        pull_out_ = true;
    }
    bool plugged() {
        std::lock_guard lock(mutex_);
        return !pull_out_ && !log_.unplugged;
    }
    // Reads what is left on the line, and ends the thread.
    void stop() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    Log log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

  private:
    struct Due {
        Bytes bytes;
        bool with_answer = false;
        Time probe_time;
        bool go_away = false;
    };

    void play() {
        for (;;) {
            const bool last = done_;
            std::deque<char> strays;
            bool pull = false;
            {
                std::lock_guard lock(mutex_);
                strays.swap(strays_);
                pull = pull_out_;
            }
            while (!due_.empty() && due_.begin()->first <= Clock::now()) {
                const Due due = due_.begin()->second;
                due_.erase(due_.begin());
                if (due.go_away)
                    return go_away();
                send(due.bytes, due.with_answer, due.probe_time);
            }
            for (char byte : strays)
                send(Bytes(1, byte), false, {});
            if (pull)
                return go_away();
            if (last)
                return take(pty_.received(0ms));
            milliseconds wait = 10ms;
            if (!due_.empty())
                wait = std::clamp(
                    std::chrono::ceil<milliseconds>(due_.begin()->first - Clock::now()), 0ms, 10ms);
            take(pty_.received(wait));
        }
    }

    void schedule(milliseconds delay, Due due) {
        due_.emplace(Clock::now() + delay, std::move(due));
    }

    void take(const Bytes &bytes) {
        const Time now = Clock::now();
        for (char c : bytes) {
            if (in_frame_) {
                if (c != kFrame[frame_.size()]) {
                    note_wrong(QString("byte %1 of the frame was %2 instead of %3")
                                   .arg(frame_.size() + 1)
                                   .arg(byte_name(c), byte_name(kFrame[frame_.size()])));
                    in_frame_ = false;
                    continue;
                }
                frame_ += c;
                if (frame_.size() == kFrame.size()) {
                    in_frame_ = false;
                    {
                        std::lock_guard lock(mutex_);
                        ++log_.frames_whole;
                    }
                    answer_frame();
                }
            } else if (c == kSoh) {
                in_frame_ = true;
                frame_ = Bytes(1, c);
                std::lock_guard lock(mutex_);
                log_.frame_starts.push_back(now);
            } else if (c == kProbe) {
                {
                    std::lock_guard lock(mutex_);
                    log_.probes.push_back(now);
                }
                answer_probe(now);
            } else {
                note_wrong("it received " + byte_name(c) +
                           ", which is neither a probe nor the start of a frame");
            }
        }
    }

    void answer_probe(Time now) {
        const Behaviour &b = log_.behaviour;
        switch (b.probe) {
        case Probe::at_once:
        case Probe::soon:
        case Probe::late:
            schedule(b.probe_delay, {Bytes(1, kFound), false, now});
            break;
        case Probe::with_stray:
            schedule(0ms, {Bytes{kFound, b.extra}, true, now});
            break;
        case Probe::wrongly:
            schedule(0ms, {Bytes(1, b.extra), false, now});
            break;
        case Probe::never:
            break;
        }
    }

    void answer_frame() {
        const Behaviour &b = log_.behaviour;
        switch (b.after) {
        case After::ack:
        case After::ack_soon:
        case After::ack_late:
            schedule(b.answer_delay, {Bytes(1, kAck), false, {}});
            break;
        case After::nak:
        case After::nak_soon:
        case After::nak_late:
            schedule(b.answer_delay, {Bytes(1, kNak), false, {}});
            break;
        case After::silent:
            break;
        case After::unplug:
            schedule(0ms, {{}, false, {}, true});
            break;
        }
    }

    void note_wrong(const QString &what) {
        std::lock_guard lock(mutex_);
        if (log_.wrong.isEmpty())
            log_.wrong = what;
    }

    // What came before is read first: a byte sent after a frame came is that frame's answer.
    void send(const Bytes &bytes, bool with_answer, Time probe_time) {
        take(pty_.received(0ms));
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                log_.sent.push_back({Clock::now(), bytes[i], log_.frame_starts.size(),
                                     with_answer && i > 0, probe_time});
        }
        pty_.send(bytes);
    }

    // The device goes: its name leaves the device directory, and its line hangs up.
    void go_away() {
        {
            std::lock_guard lock(mutex_);
            log_.unplugged = Clock::now();
        }
        ::unlink(pty_.link_path().c_str());
        pty_.unplug();
    }

    PtySensor pty_;
    std::mutex mutex_;
    Log log_; // behaviour and port are set before the thread starts and never change
    std::deque<char> strays_;
    bool pull_out_ = false;
    std::multimap<Time, Due> due_;
    Bytes frame_;
    bool in_frame_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// --- The program, and what it wrote when ---------------------------------------------------------

struct Line {
    Time at; // when the test read it: the program wrote it before
    QByteArray text;
};

class Program {
  public:
    explicit Program(const QStringList &arguments) {
        started_ = Clock::now();
        cli_.start(QUENLOR_SETUP, arguments);
        if (!cli_.waitForStarted())
            return;
        cli_.write("s3cret\n");
        while (cli_.bytesToWrite() > 0 && cli_.waitForBytesWritten()) {
        }
        cli_.closeWriteChannel();
    }
    ~Program() {
        if (cli_.state() != QProcess::NotRunning) {
            cli_.kill();
            cli_.waitForFinished();
        }
    }

    Time started() const { return started_; }
    std::optional<Time> ended() const { return ended_; }
    bool running() const { return !ended_; }
    const std::vector<Line> &out() const { return out_; }
    const std::vector<Line> &err() const { return err_; }
    const QByteArray &all_out() const { return all_out_; }
    const QByteArray &all_err() const { return all_err_; }
    bool crashed() const { return cli_.exitStatus() == QProcess::CrashExit; }
    int status() const { return cli_.exitCode(); }

    // Reads what the program writes until `until`, or until it has ended.
    void follow_until(Time until) {
        for (;;) {
            const auto left = std::max(std::chrono::ceil<milliseconds>(until - Clock::now()), 0ms);
            if (cli_.state() != QProcess::NotRunning)
                cli_.waitForReadyRead(static_cast<int>(std::min(left, 20ms).count()));
            read();
            if (cli_.state() == QProcess::NotRunning) {
                if (!ended_)
                    ended_ = Clock::now();
                return;
            }
            if (left <= 0ms)
                return;
        }
    }

    // Until standard error has said `text`; false when the program ended or did not say it.
    bool await_said(const QByteArray &text, Time until) {
        while (!all_err_.contains(text) && running() && Clock::now() < until)
            follow_until(Clock::now() + 20ms);
        return all_err_.contains(text) && running();
    }

    // Ctrl+C: the time it was sent.
    Time interrupt() {
        const Time now = Clock::now();
        ::kill(static_cast<pid_t>(cli_.processId()), SIGINT);
        return now;
    }

    void kill() {
        cli_.kill();
        cli_.waitForFinished();
        follow_until(Clock::now());
    }

  private:
    void read() {
        const Time now = Clock::now();
        take(cli_.readAllStandardOutput(), now, all_out_, out_);
        take(cli_.readAllStandardError(), now, all_err_, err_);
    }
    static void take(const QByteArray &chunk, Time now, QByteArray &all, std::vector<Line> &lines) {
        const qsizetype from = all.lastIndexOf('\n') + 1;
        all += chunk;
        const QByteArray rest = all.mid(from);
        const QByteArrayList parts = rest.split('\n');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            lines.push_back({now, parts[i]});
    }

    QProcess cli_;
    Time started_;
    std::optional<Time> ended_;
    QByteArray all_out_, all_err_;
    std::vector<Line> out_, err_;
};

// --- One run: the steps played, and the model's checks -------------------------------------------

// A result line or row, by the JSON name of the result.
struct Row {
    Time at;
    std::string port;
    QString result;
};

const std::pair<const char *, const char *> kResults[] = {
    {"joined", "joined"},
    {"refused", "not joined (refused)"},
    {"no-answer", "no answer in time"},
    {"link-failed", "link failed"},
    {"not-awaited", "settings sent, no answer awaited"}};

class Run {
  public:
    explicit Run(const Steps &steps)
        : options_(options_of(steps)), program_(arguments_of(options_, dir_.path())) {}

    ~Run() {
        if (program_.running())
            program_.kill();
    }

    // Plays one step; what the model found wrong after it, if anything.
    QString play(const Step &step) {
        const std::uint32_t arg = step.arg;
        switch (static_cast<StepKind>(step.kind)) {
        case options_step:
            break;
        case plug:
        case silent: {
            const Behaviour behaviour =
                step.kind == plug ? behaviour_of(arg, options_.timeout) : Behaviour{};
            sensors_.push_back(std::make_unique<Sensor>(
                dir_, "tty.s" + std::to_string(sensors_.size() + 1), behaviour));
            break;
        }
        case stray:
            if (Sensor *sensor = plugged_sensor(arg))
                sensor->send_stray(std::array{kAck, kNak, 'x', '\0'}[(arg / 64) % 4]);
            break;
        case unplug:
            if (Sensor *sensor = plugged_sensor(arg))
                sensor->pull_out();
            break;
        case wait:
            program_.follow_until(Clock::now() + milliseconds{50 + arg % 1200});
            break;
        case ctrl_c:
        case ctrl_c_twice:
            // As a user does: once the program has said that it looks; for half of them, once it
            // has set up a sensor, or has not for 3 s.
            if ((arg & 1) != 0)
                program_.await_said("Sending the settings", Clock::now() + 3s);
            if (!program_.await_said("Looking for", Clock::now() + 10s)) {
                if (program_.running())
                    return "the program never said that it was looking";
                break;
            }
            interrupts_.push_back(program_.interrupt());
            if (step.kind == ctrl_c_twice) {
                program_.follow_until(Clock::now() + milliseconds{(arg >> 1) % 300});
                if (program_.running())
                    interrupts_.push_back(program_.interrupt());
            }
            break;
        }
        program_.follow_until(Clock::now());
        return check(false);
    }

    // Lets the program end, within its bound; what the model found wrong, if anything.
    QString finish() {
        const Time bound = end_bound();
        program_.follow_until(std::max(bound, Clock::now()));
        QString late;
        if (program_.running()) {
            late = QString("the program was still running at %1 s, past its bound of %2 s")
                       .arg(at(Clock::now()))
                       .arg(at(bound));
            program_.kill();
        }
        for (auto &sensor : sensors_)
            sensor->stop();
        if (!late.isEmpty())
            return late;
        if (*program_.ended() > bound + 100ms)
            return QString("the program ended at %1 s, past its bound of %2 s")
                .arg(at(*program_.ended()))
                .arg(at(bound));
        if (const QString left = leftover_children(); !left.isEmpty())
            return left;
        return check(true);
    }

    // What the run did, for a failure's report: the options, each sensor, and what the program
    // wrote, with times in seconds from the program's start.
    QString account() const {
        const char *formats[] = {"lines", "--json", "--json-lines"};
        QString text = QString("\n    the run: %1, %2, --timeout %3, --find-timeout %4; Ctrl+C at")
                           .arg(formats[static_cast<int>(options_.format)],
                                options_.watch ? "--watch" : "no --watch")
                           .arg(seconds(options_.timeout))
                           .arg(seconds(options_.find_timeout));
        for (Time interrupt : interrupts_)
            text += " " + at(interrupt);
        if (program_.ended())
            text += QString("; ended at %1 with %2%3")
                        .arg(at(*program_.ended()))
                        .arg(program_.crashed() ? "signal " : "")
                        .arg(program_.status());
        for (const auto &sensor : sensors_) {
            const Log log = sensor->log();
            text += QString("\n    %1: %2; plugged in at %3%4; %5 probes; frame at %6; sent %7")
                        .arg(QString::fromStdString(log.port.substr(log.port.rfind('/') + 1)),
                             text_of(log.behaviour), at(log.plugged),
                             log.unplugged ? ", unplugged at " + at(*log.unplugged) : QString())
                        .arg(log.probes.size())
                        .arg(log.frame_starts.empty() ? "-" : at(log.frame_starts[0]),
                             sent_summary(log));
        }
        for (const auto &[stream, lines] :
             {std::pair{"out", &program_.out()}, {"err", &program_.err()}})
            for (const Line &line : *lines)
                text += QString("\n    %1 %2 %3")
                            .arg(stream, at(line.at), QString::fromUtf8(line.text));
        return text;
    }

  private:
    Sensor *plugged_sensor(std::uint32_t arg) {
        std::vector<Sensor *> plugged;
        for (auto &sensor : sensors_)
            if (sensor->plugged())
                plugged.push_back(sensor.get());
        return plugged.empty() ? nullptr : plugged[arg % plugged.size()];
    }

    QString at(Time time) const {
        return QString::number(seconds(since(program_.started(), time)), 'f', 2);
    }

    // The longest a pass over the ports may take: each port that does not answer costs the
    // probe's whole wait.
    milliseconds longest_pass(const std::vector<Log> &logs) const {
        milliseconds pass{0};
        for (const Log &log : logs)
            pass += prompt(log.behaviour) || log.behaviour.probe == Probe::wrongly
                        ? 20ms
                        : kProbeWait + 20ms;
        return pass;
    }

    // When the program must have ended: its look, bounded by its options, by the sensors plugged
    // in and by Ctrl+C, then the answers, each within the time-out, or at once on a second Ctrl+C.
    Time end_bound() const {
        std::vector<Log> logs;
        for (const auto &sensor : sensors_)
            logs.push_back(sensor->log());
        const milliseconds pass = longest_pass(logs) + kPassInterval;
        Time last_plug = program_.started();
        for (const Log &log : logs)
            last_plug = std::max(last_plug, log.plugged);
        Time look = std::max(program_.started() + options_.find_timeout, last_plug) +
                    (options_.watch ? options_.find_timeout : kLookOn) +
                    pass * static_cast<int>(logs.size() + 2);
        if (!interrupts_.empty())
            look = std::min(look, interrupts_[0] + pass);
        Time end = look + options_.timeout + kSlack;
        if (interrupts_.size() >= 2)
            end = std::min(end, interrupts_[1] + 1s);
        // The program's own start, slower with sanitizers and on a loaded machine.
        return end + 4s;
    }

    static QString leftover_children() {
        const QString self = QString::number(::getpid());
        for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile status("/proc/" + pid + "/status");
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("PPid:") && line.mid(5).trimmed() == self.toLatin1())
                    return "process " + pid + " that the test started was left running";
        }
        return {};
    }

    std::vector<Row> rows(QString &wrong) const {
        std::vector<Row> rows;
        const QByteArray dir = QFile::encodeName(dir_.path()) + "/";
        if (options_.format == Format::json) {
            if (program_.running())
                return rows;
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(program_.all_out(), &error);
            if (error.error != QJsonParseError::NoError || !document.isArray()) {
                wrong = "standard output is not one JSON array: " + program_.all_out();
                return rows;
            }
            for (const QJsonValue &row : document.array())
                rows.push_back({*program_.ended(), row["port"].toString().toStdString(),
                                row["result"].toString()});
            return rows;
        }
        for (const Line &line : program_.out()) {
            if (options_.format == Format::json_lines) {
                QJsonParseError error{};
                const QJsonDocument row = QJsonDocument::fromJson(line.text, &error);
                if (error.error != QJsonParseError::NoError || !row.isObject()) {
                    wrong = "a line of --json-lines is no JSON object: " + line.text;
                    return rows;
                }
                rows.push_back(
                    {line.at, row["port"].toString().toStdString(), row["result"].toString()});
                continue;
            }
            static const QRegularExpression row_line("^(.*?)(?: \\(serial [^)]*\\))?: (.*)$");
            static const QRegularExpression count_line("^\\d+ of \\d+ sensors? joined$");
            const QString text = QString::fromUtf8(line.text);
            if (count_line.match(text).hasMatch())
                continue;
            const QRegularExpressionMatch match = row_line.match(text);
            QString result;
            for (const auto &[json, said] : kResults)
                if (match.hasMatch() && match.captured(2) == QLatin1String(said))
                    result = QLatin1String(json);
            if (!line.text.startsWith(dir) || result.isEmpty()) {
                wrong = "standard output has a line that is no sensor's result: " + line.text;
                return rows;
            }
            rows.push_back({line.at, match.captured(1).toStdString(), result});
        }
        return rows;
    }

    // The model: what the program did and said so far, against what the sensors did. At the end
    // (`whole`), also what only the whole run shows.
    QString check(bool whole) const {
        std::vector<Log> logs;
        for (const auto &sensor : sensors_)
            logs.push_back(sensor->log());
        const auto log_of = [&](const std::string &port) -> const Log * {
            for (const Log &log : logs)
                if (log.port == port)
                    return &log;
            return nullptr;
        };
        const auto named = [&](const Log &log) {
            return QString::fromStdString(log.port.substr(log.port.rfind('/') + 1)) + " (" +
                   text_of(log.behaviour) + ")";
        };
        const std::optional<Time> first_interrupt =
            interrupts_.empty() ? std::nullopt : std::optional(interrupts_[0]);
        const milliseconds pass = longest_pass(logs);

        // What each sensor received: probes, and the frame once at most, byte for byte.
        for (const Log &log : logs) {
            if (!log.wrong.isEmpty())
                return named(log) + ": " + log.wrong;
            if (log.frame_starts.size() > 1)
                return named(log) + QString(" got %1 frames while plugged in, at %2 s and %3 s")
                                        .arg(log.frame_starts.size())
                                        .arg(at(log.frame_starts[0]), at(log.frame_starts[1]));
            if (first_interrupt)
                for (Time probe : log.probes)
                    if (probe > *first_interrupt + pass + kPassInterval + kSlack)
                        return named(log) + " was probed at " + at(probe) +
                               " s, still looking after Ctrl+C at " + at(*first_interrupt) + " s";
        }

        for (const QByteArray &text : {program_.all_out(), program_.all_err()})
            if (text.contains("s3cret"))
                return "the program wrote the password: " + text;

        // The sensors the program set out to set up: each one that had answered the probe, and
        // none once Ctrl+C had been pressed.
        std::vector<std::string> started;
        std::map<std::string, Time> started_at;
        for (const Line &line : program_.err()) {
            static const QRegularExpression sending(
                "^Sending the settings to the sensor on (.*)\\.\\.\\.$");
            const QRegularExpressionMatch match = sending.match(QString::fromUtf8(line.text));
            if (!match.hasMatch())
                continue;
            const std::string port = match.captured(1).toStdString();
            const Log *log = log_of(port);
            if (!log)
                return "the program set up " + match.captured(1) + ", which is no sensor's port";
            if (started_at.count(port))
                return named(*log) + " was set up twice";
            started.push_back(port);
            started_at[port] = line.at;
            const auto found = std::find_if(log->sent.begin(), log->sent.end(),
                                            [](const Sent &s) { return s.byte == kFound; });
            if (found == log->sent.end() || found->at > line.at)
                return named(*log) + " was sent the settings, though it never answered the probe";
            if (first_interrupt && found->at > *first_interrupt + 300ms)
                return named(*log) + " was sent the settings at " + at(line.at) +
                       " s, though it first answered the probe at " + at(found->at) +
                       " s, after Ctrl+C at " + at(*first_interrupt) + " s";
        }
        for (const Log &log : logs)
            if (!log.frame_starts.empty() && (whole || log.frame_starts[0] + 1s <= Clock::now()) &&
                !started_at.count(log.port))
                return named(log) + " got a frame, but the program did not say it set it up";

        QString wrong;
        const std::vector<Row> results = rows(wrong);
        if (!wrong.isEmpty())
            return wrong;
        std::map<std::string, int> rows_of;
        for (const Row &row : results) {
            const Log *log = log_of(row.port);
            if (!log || !started_at.count(row.port))
                return "a result for " + QString::fromStdString(row.port) +
                       ", which the program did not set up";
            if (++rows_of[row.port] > 1)
                return named(*log) + " has two results";
            // A row is checked once the sensor's thread has surely recorded what led to it.
            if (whole || row.at + 1s <= Clock::now())
                if (const QString why = check_result(*log, row); !why.isEmpty())
                    return named(*log) + ": " + why;
        }
        if (!whole)
            return {};

        // The end: every frame whole, every sensor set up has its result, and every sensor that
        // answered while the program looked was set up.
        for (const Log &log : logs)
            if (log.frames_whole < log.frame_starts.size() && !log.unplugged)
                return named(log) + " got a frame cut short";
        for (const std::string &port : started)
            if (!rows_of.count(port))
                return named(*log_of(port)) + " was set up but has no result";
        Time look_on = program_.started() + options_.find_timeout;
        if (!started.empty()) {
            // The program found its first sensor, and with --watch its last, no sooner than that
            // sensor's first answer to a probe.
            std::vector<Time> first_answers;
            for (const std::string &port : started)
                for (const Sent &sent : log_of(port)->sent)
                    if (sent.byte == kFound) {
                        first_answers.push_back(sent.at);
                        break;
                    }
            look_on = options_.watch
                          ? std::max(program_.started(), *std::max_element(first_answers.begin(),
                                                                           first_answers.end())) +
                                options_.find_timeout
                          : *std::min_element(first_answers.begin(), first_answers.end()) + kLookOn;
        }
        for (const Log &log : logs) {
            if (!prompt(log.behaviour) || started_at.count(log.port))
                continue;
            // It answers every probe from then on; a stray byte may spoil one probe before.
            Time from = log.plugged;
            for (Time stray_at : log.strays_asked)
                from = std::max(from, stray_at);
            // A pass probes it within that, and the program's last pass of the look starts no
            // sooner than the look's end less one pass.
            const Time probed_by = from + kPassInterval + 2 * pass + kSlack;
            if ((log.unplugged && *log.unplugged < probed_by) ||
                (first_interrupt && probed_by > *first_interrupt) || from + pass + kSlack > look_on)
                continue;
            return named(log) + ", plugged in at " + at(log.plugged) +
                   " s, was never sent the settings, though the look went on until " + at(look_on) +
                   " s at least";
        }

        // The count, and the exit status: 0 when every sensor found joined, 1 when some did not,
        // 2 when none was found, 3 when answers went unawaited (Ctrl+C twice).
        const auto joined = std::count_if(results.begin(), results.end(),
                                          [](const Row &r) { return r.result == "joined"; });
        const bool unawaited = std::any_of(results.begin(), results.end(),
                                           [](const Row &r) { return r.result == "not-awaited"; });
        const QByteArray count = QString("%1 of %2 %3 joined")
                                     .arg(joined)
                                     .arg(started.size())
                                     .arg(started.size() == 1 ? "sensor" : "sensors")
                                     .toUtf8();
        const QByteArray &out = program_.all_out();
        const QByteArray &err = program_.all_err();
        const bool interrupted = !interrupts_.empty();
        if (started.empty()) {
            const QByteArray empty = options_.format == Format::json ? "[]\n" : "";
            if (out != empty)
                return "no sensor was found, but standard output has " + out;
            if (!err.contains("No sensor found within") &&
                !(interrupted && err.contains("Interrupted (Ctrl+C) before any sensor was found.")))
                return "no sensor was found, and standard error does not say so: " + err;
        } else if (options_.format == Format::lines ? !out.endsWith("\n" + count + "\n")
                                                    : !err.contains("\n" + count + "\n")) {
            return "the count is not \"" + count +
                   "\": " + (options_.format == Format::lines ? out : err);
        }
        const int expected = started.empty()                       ? 2
                             : unawaited                           ? 3
                             : joined == qsizetype(started.size()) ? 0
                                                                   : 1;
        if (program_.crashed()) {
            // Ctrl+C once the program had said all (checked above) and stopped counting them: the
            // system's own ending.
            if (!(interrupted && program_.status() == SIGINT))
                return QString("the program ended by signal %1").arg(program_.status());
        } else if (program_.status() != expected) {
            return QString("the program ended with %1 instead of %2")
                .arg(program_.status())
                .arg(expected);
        }
        return {};
    }

    // What the sensor did allows the result the program gave it.
    QString check_result(const Log &log, const Row &row) const {
        const std::optional<Time> frame =
            log.frame_starts.empty() ? std::nullopt : std::optional(log.frame_starts[0]);
        const milliseconds timeout = options_.timeout;
        // Its ACKs and NAKs that the program may have taken for the answer, in order: those that
        // may have crossed the frame on the line, then the first sent after the frame came.
        // A byte sent with the answer to the probe went before any frame that answer brought,
        // unless an earlier answer to a probe may have been taken for it.
        std::vector<Sent> answers;
        const Sent *first_after = nullptr;
        if (frame)
            for (const Sent &sent : log.sent) {
                if (sent.byte != kAck && sent.byte != kNak)
                    continue;
                if (sent.frames_begun > 0) {
                    answers.push_back(sent);
                    first_after = &sent;
                    break;
                }
                bool surely_before = *frame - sent.at >= kCrossing;
                if (sent.with_answer) {
                    bool other_answer = false;
                    for (const Sent &other : log.sent)
                        other_answer = other_answer || (other.byte == kFound &&
                                                        &other != &sent - 1 && other.at < sent.at &&
                                                        other.at + kCrossing > sent.probe_time);
                    surely_before = surely_before || !other_answer;
                }
                if (!surely_before)
                    answers.push_back(sent);
            }
        const QString said = "the program said \"" + row.result + "\" at " + at(row.at) + " s";
        const auto taken = [&](char byte) {
            for (const Sent &sent : answers)
                if (sent.byte == byte && sent.at <= *frame + timeout + kSlack && sent.at < row.at)
                    return true;
            return false;
        };
        const auto sent_text = [&](const Sent &sent) {
            return byte_name(sent.byte) + " sent at " + at(sent.at) + " s";
        };
        const QString frame_text = frame ? ", the frame came at " + at(*frame) + " s" : QString();
        const QString unplugged =
            log.unplugged ? ", unplugged at " + at(*log.unplugged) + " s" : QString();
        if (row.result == "joined" || row.result == "refused") {
            if (!frame)
                return said + " but it never got the frame";
            if (!taken(row.result == "joined" ? kAck : kNak))
                return said + frame_text + ", but no " + (row.result == "joined" ? "ACK" : "NAK") +
                       " answered it in time" +
                       (first_after ? "; the first answer was " + sent_text(*first_after) : "") +
                       (log.sent.empty() ? "" : "; it sent " + sent_summary(log));
        } else if (row.result == "no-answer") {
            if (!frame)
                return said + " but it never got the frame";
            const Time due = *frame + timeout - 700ms;
            if (first_after && first_after->at <= due)
                return said + frame_text + ", but it answered in time: " + sent_text(*first_after);
            if (log.unplugged && *log.unplugged <= due)
                return said + frame_text + unplugged + ": its link failed first";
        } else if (row.result == "link-failed") {
            if (!log.unplugged || *log.unplugged >= row.at)
                return said + frame_text + ", but it was not unplugged";
            if (first_after && first_after->at + kSlack <= *log.unplugged)
                return said + frame_text + unplugged +
                       ", but it answered before: " + sent_text(*first_after);
            if (frame && *log.unplugged > *frame + timeout + kSlack)
                return said + frame_text + unplugged + ", after the time-out";
        } else if (row.result == "not-awaited") {
            if (interrupts_.size() < 2 || interrupts_[1] >= row.at)
                return said + frame_text +
                       QString(" after Ctrl+C %1 time(s)").arg(interrupts_.size());
            const Time second = interrupts_[1];
            if (first_after && first_after->at + kSlack <= second)
                return said + frame_text + ", but it answered before the second Ctrl+C at " +
                       at(second) + " s: " + sent_text(*first_after);
            if (frame && *frame + timeout + kSlack + 200ms < second)
                return said + frame_text +
                       ", but its time-out was over before the second Ctrl+C at " + at(second) +
                       " s";
            if (log.unplugged && *log.unplugged + kSlack <= second)
                return said + frame_text + unplugged + ", before the second Ctrl+C at " +
                       at(second) + " s";
        } else {
            return said + ", which is no result";
        }
        return {};
    }

    QString sent_summary(const Log &log) const {
        QStringList sent;
        for (const Sent &s : log.sent)
            sent << byte_name(s.byte) + "@" + at(s.at);
        return sent.join(' ');
    }

    QTemporaryDir dir_;
    Options options_;
    Program program_;
    std::vector<std::unique_ptr<Sensor>> sensors_;
    std::vector<Time> interrupts_;
};

std::optional<random_steps::Failure> play(const Steps &steps) {
    Run run(steps);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (const QString wrong = run.play(steps[i]); !wrong.isEmpty())
            return random_steps::Failure{i, wrong + run.account()};
    if (const QString wrong = run.finish(); !wrong.isEmpty())
        return random_steps::Failure{steps.empty() ? 0 : steps.size() - 1, wrong + run.account()};
    return std::nullopt;
}

// The fixed seeds a plain test run plays, and how many steps each.
constexpr int kRuns = 20;
constexpr std::size_t kSteps = 12;

} // namespace

class RandomJoinTest : public QObject {
    Q_OBJECT

  private slots:
    void randomRuns() {
        const random_steps::Summary summary = random_steps::run(
            kKinds, play, kRuns, kSteps, QCoreApplication::applicationFilePath() + " randomRuns");
        qInfo("random join --all: %d runs, %zu steps, %d faults", summary.runs, summary.steps,
              summary.faults);
        // Whole, where QtTest would cut a failure's message after 1024 bytes.
        if (summary.faults != 0)
            qInfo().noquote() << summary.report;
        QVERIFY2(summary.faults == 0, "the report with the steps that replay it is above");
    }

    // Runs that found faults, played again.
    void replays_data() {
        QTest::addColumn<QString>("steps");
        // Without --watch, the look ended one pass after the first sensor answered.
        QTest::newRow("a sensor plugged in half a second after the first")
            << "plug:1824038604 wait:798857755 plug:1295510521";
        // One Ctrl+C ended the wait for the answers due.
        QTest::newRow("Ctrl+C while an answer is due")
            << "plug:2686672764 wait:4292826588 ctrl_c_twice:3739597410";
        // A byte sent with the answer to the probe was taken for the answer to the frame.
        QTest::newRow("ACK right after the answer to the probe") << "plug:2924292926";
    }
    void replays() {
        QFETCH(QString, steps);
        const auto parsed = random_steps::steps_of(steps, kKinds);
        QVERIFY(parsed);
        const auto failure = play(*parsed);
        if (failure)
            qInfo().noquote()
                << QString("failed at step %1: %2").arg(failure->step + 1).arg(failure->what);
        QVERIFY2(!failure, "the failure is above");
    }
};

QTEST_GUILESS_MAIN(RandomJoinTest)
#include "random_join_test.moc"
