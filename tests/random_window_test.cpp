// A random user, random sensors and a random machine against the real window: the user's clicks
// and keys, the sensors' answers (now, late, never, wrong, a stray byte at any moment) and the
// machine's unplugs and plugs are drawn from a seed (random_steps.h) and played on the window's
// own handlers, offscreen, with each sensor on a pseudo-terminal of its own. After every step a
// model of what each sensor received and sent checks what the window says and sends:
// - a result shown for an attempt is the answer that the sensor which received the attempt's
//   frame sent after that frame, a time-out that really passed, or an unplug that really happened;
// - no frame reaches a sensor but after an OK in a password dialog opened on that sensor's link,
//   with that dialog's network, password and period; no list request or frame goes out while an
//   earlier frame's answer may still come; no probe reaches a sensor after its link was taken;
// - every name shown is a name a sensor sent, byte for byte, and a whole list is shown whole;
// - the window answers its desktop all along, and a run leaves no descriptor open.
#include "configurator_fixture.h"
#include "random_steps.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace sensor_bytes;
using Clock = std::chrono::steady_clock;

namespace {

// Short time-outs, so that a run of a few seconds covers time-outs and late answers: the answer's
// time-out, and the late wait after it (kLateAnswerFactor times as long).
constexpr auto kAnswerTimeout = 400ms;
constexpr auto kLateWait = kLateAnswerFactor * kAnswerTimeout;
constexpr auto kListStart = 600ms;
// How long the window may go without a turn of its event loop.
constexpr auto kLongestUnanswered = 2000ms;

Bytes name_of(std::uint32_t arg, int salt);

// What a sensor does with the next frame; with a probe; with the next list request.
enum class Answer { ack, nak, ack_late, nak_late, ack_after_time_out, never, unplug };
enum class Probe { at_once, late, never, wrong };
enum class List { whole, noise_before, cut, late, never };

// One thing a sensor received or sent, numbered in the order they happened on that sensor.
struct Event {
    enum Kind { probe, list_request, frame, other_in, sent_ack, sent_nak, sent_other } kind;
    long order;
    Clock::time_point at; // for what the sensor sends: just before it went to the line
    Bytes bytes;
    std::optional<Clock::time_point> written; // what the sensor sends, once on the line
};

// A sensor on a pseudo-terminal, played on a thread of its own; what it received and sent is
// logged for the model. Commands from the test's thread (a stray byte, an unplug) are run there.
class Sensor {
  public:
    Sensor(int id, const QTemporaryDir &dir, const std::string &name, Probe probe,
           std::vector<Bytes> names)
        : id(id), pty_(dir, name), probe_(probe), names_(std::move(names)),
          thread_([this] { play(); }) {}
    ~Sensor() {
        done_ = true;
        thread_.join();
    }

    const int id;

    void set_next_answer(Answer answer) {
        std::lock_guard lock(mutex_);
        next_answer_ = answer;
    }
    void set_next_list(List list, std::vector<Bytes> names) {
        std::lock_guard lock(mutex_);
        next_list_ = list;
        names_ = std::move(names);
    }
    void send_stray(const Bytes &bytes) { command(Bytes(bytes)); }
    void unplug() { command(std::nullopt); }
    bool plugged() const { return !unplugged_; }
    std::optional<Clock::time_point> unplugged_at() {
        std::lock_guard lock(mutex_);
        return unplugged_at_;
    }
    std::vector<Event> log() {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Every name sent in a list, and the names of the last whole list with its order.
    std::vector<Bytes> names_sent() {
        std::lock_guard lock(mutex_);
        return names_sent_;
    }
    bool held_by_window() const { return pty_.opened_by_program(); }

  private:
    struct Due {
        Clock::time_point at;
        Bytes bytes;
        Event::Kind kind;
    };

    std::size_t note(Event::Kind kind, const Bytes &bytes) {
        std::lock_guard lock(mutex_);
        log_.push_back({kind, next_order_++, Clock::now(), bytes, std::nullopt});
        return log_.size() - 1;
    }
    // Sends now. It is logged before it goes, so that the window never shows an answer the model
    // has not seen yet, and its time on the line is added after.
    void send(const Bytes &bytes, Event::Kind kind) {
        const std::size_t index = note(kind, bytes);
        pty_.send(bytes);
        std::lock_guard lock(mutex_);
        log_[index].written = Clock::now();
    }
    void later(std::chrono::milliseconds delay, Bytes bytes, Event::Kind kind) {
        due_.push_back({Clock::now() + delay, std::move(bytes), kind});
    }
    // An empty optional unplugs.
    void command(std::optional<Bytes> what) {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(what));
    }

    void unplug_now() {
        {
            std::lock_guard lock(mutex_);
            unplugged_at_ = Clock::now();
        }
        unplugged_ = true;
        pty_.unplug();
        // Its device node goes with it, and the name is free for the next sensor.
        ::unlink(pty_.link_path().c_str());
    }

    void play() {
        Bytes frame;
        bool in_frame = false;
        while (!done_) {
            std::deque<std::optional<Bytes>> commands;
            {
                std::lock_guard lock(mutex_);
                commands.swap(commands_);
            }
            for (auto &what : commands) {
                if (unplugged_)
                    break;
                if (!what)
                    unplug_now();
                else
                    send(*what, what->size() == 1 && (*what)[0] == kAck   ? Event::sent_ack
                                : what->size() == 1 && (*what)[0] == kNak ? Event::sent_nak
                                                                          : Event::sent_other);
            }
            if (unplugged_) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
            for (auto it = due_.begin(); it != due_.end();) {
                if (it->at <= Clock::now()) {
                    send(it->bytes, it->kind);
                    it = due_.erase(it);
                } else {
                    ++it;
                }
            }
            for (char c : pty_.received(5ms)) {
                if (in_frame) {
                    frame += c;
                    if (c == kEtx) {
                        in_frame = false;
                        note(Event::frame, frame);
                        answer_frame();
                        if (unplugged_)
                            break;
                    }
                } else if (c == kSoh) {
                    in_frame = true;
                    frame = Bytes(1, c);
                } else if (c == kProbe) {
                    note(Event::probe, Bytes(1, c));
                    answer_probe();
                } else if (c == kAck) {
                    note(Event::list_request, Bytes(1, c));
                    send_list();
                } else {
                    note(Event::other_in, Bytes(1, c));
                }
            }
        }
    }

    void answer_probe() {
        switch (probe_) {
        case Probe::at_once:
            send(Bytes(1, kFound), Event::sent_other);
            break;
        case Probe::late:
            later(150ms, Bytes(1, kFound), Event::sent_other);
            break;
        case Probe::never:
            break;
        case Probe::wrong:
            send(Bytes(1, kAck), Event::sent_ack);
            break;
        }
    }

    void answer_frame() {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            answer = next_answer_;
            next_answer_ = Answer::ack;
        }
        switch (answer) {
        case Answer::ack:
            send(Bytes(1, kAck), Event::sent_ack);
            break;
        case Answer::nak:
            send(Bytes(1, kNak), Event::sent_nak);
            break;
        case Answer::ack_late:
            later(kAnswerTimeout / 2, Bytes(1, kAck), Event::sent_ack);
            break;
        case Answer::nak_late:
            later(kAnswerTimeout / 2, Bytes(1, kNak), Event::sent_nak);
            break;
        case Answer::ack_after_time_out:
            // Within the late wait, which the window states.
            later(kAnswerTimeout * 2, Bytes(1, kAck), Event::sent_ack);
            break;
        case Answer::never:
            break;
        case Answer::unplug:
            unplug_now();
            break;
        }
    }

    void send_list() {
        List list;
        std::vector<Bytes> names;
        {
            std::lock_guard lock(mutex_);
            list = next_list_;
            names = names_;
            next_list_ = List::whole;
        }
        Bytes block(1, kStx);
        for (const Bytes &name : names)
            block += name + kLf;
        block += kEtx;
        switch (list) {
        case List::whole:
            send(block, Event::sent_other);
            break;
        case List::noise_before:
            send("\x7f noise \xff" + block, Event::sent_other);
            break;
        case List::cut:
            send(block.substr(0, block.size() / 2), Event::sent_other);
            break;
        case List::late:
            later(kListStart / 2, block, Event::sent_other);
            break;
        case List::never:
            return;
        }
        std::lock_guard lock(mutex_);
        names_sent_.insert(names_sent_.end(), names.begin(), names.end());
    }

    PtySensor pty_;
    const Probe probe_;
    std::mutex mutex_;
    Answer next_answer_ = Answer::ack;
    List next_list_ = List::whole;
    std::vector<Bytes> names_;
    std::vector<Bytes> names_sent_;
    std::vector<Event> log_;
    long next_order_ = 0;
    std::deque<std::optional<Bytes>> commands_;
    std::optional<Clock::time_point> unplugged_at_;
    std::vector<Due> due_; // the thread's own
    std::atomic<bool> unplugged_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The steps a run is made of.
enum Kind {
    scan,
    pick_row,
    connect,
    other_network,
    type_password,
    press_ok,
    press_return,
    press_escape,
    try_again,
    copy_details,
    close_dialog,
    not_found,
    check_again,
    period,
    wait,
    next_answer,
    next_list,
    stray_byte,
    unplug,
    plug_back,
    plug_another,
    add_silent,
    remove_silent
};
// Weighted so that most runs reach attempts: a scan, a row, Connect or Other network, OK.
const std::vector<random_steps::Kind> kKinds = {
    {"scan", 10},         {"pick_row", 10},    {"connect", 12},      {"other_network", 6},
    {"type_password", 4}, {"ok", 16},          {"return", 4},        {"escape", 2},
    {"try_again", 10},    {"copy_details", 1}, {"close_dialog", 3},  {"not_found", 1},
    {"check_again", 1},   {"period", 2},       {"wait", 12},         {"next_answer", 14},
    {"next_list", 4},     {"stray_byte", 6},   {"unplug", 5},        {"plug_back", 8},
    {"plug_another", 1},  {"add_silent", 1},   {"remove_silent", 1},
};

// QUENLOR_RANDOM_TRACE=1: each step is printed as it is played, with what the window shows.
const bool kTrace = !qgetenv("QUENLOR_RANDOM_TRACE").isEmpty();

const char *const kSensorProperty = "random_test_sensor";
const char *const kAttemptProperty = "random_test_attempt";

// An OK pressed (or Return) in a password dialog: what a frame sent for it must be, and to whom.
struct Ok {
    int sensor;
    Bytes frame;
    Clock::time_point at;
    std::optional<std::size_t> frame_index; // the sensor's frame that matched it
};

// A name drawn from the step's argument: plain, accented, in other scripts, with bytes that are
// not UTF-8, with spaces at its ends; never a byte the list or the frame ends a field with.
Bytes name_of(std::uint32_t arg, int salt) {
    static const Bytes kNames[] = {
        "Home",         "Café Wi-Fi 5", "Дом", "  spaces  ",
        "\xff\xfe raw", "東京",         "a",   "32 bytes long name for the test!"};
    Bytes name = kNames[arg % std::size(kNames)];
    return name + " " + std::to_string(salt) + "." + std::to_string(arg % 97);
}

// Typed as a keyboard types it, a key press and release for each character.
void type(QWidget *entry, const QString &text) {
    for (QChar c : text)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(entry, &key);
        }
}

QString password_of(std::uint32_t arg) {
    static const QString kPasswords[] = {
        "s3cret-password", "Café crème 12", "пароль123", "", "short", "with \"quotes\" and \\"};
    return kPasswords[arg % std::size(kPasswords)];
}

class Run {
  public:
    explicit Run(const QTemporaryDir &dir) : dir_(dir) {}

    std::optional<random_steps::Failure> play(const random_steps::Steps &steps) {
        window_options.answer_timeout = kAnswerTimeout;
        window_options.list_start_bound = kListStart;
        window_options.not_found_delay = 1500ms;
        plug("tty.quenlor", Probe::at_once, 0);
        start_configurator(dir_.path().toStdString());
        QTimer turn;
        turn.setInterval(10);
        QElapsedTimer since_turn;
        since_turn.start();
        QObject::connect(&turn, &QTimer::timeout, [&] {
            longest_ = std::max(longest_, since_turn.elapsed());
            since_turn.restart();
        });
        turn.start();
        if (!QTest::qWaitFor([] { return sensor_found; }, 10000))
            return random_steps::Failure{0, "the window did not find the first sensor"};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            step_ = i;
            act(steps[i]);
            QTest::qWait(5);
            if (kTrace)
                qInfo("%s: status \"%s\", %d rows, %lld password and %lld result dialogs shown",
                      qPrintable(random_steps::text_of({steps[i]}, kKinds)),
                      qPrintable(labelInfo->text()), listbox->count(),
                      static_cast<long long>(visible_dialogs("password_dialog").size()),
                      static_cast<long long>(visible_dialogs("result_dialog").size()));
            check();
            if (failure_)
                return failure_;
        }
        // The end: every answer still awaited comes or times out, and the window lets go.
        step_ = steps.size() ? steps.size() - 1 : 0;
        const bool let_go = QTest::qWaitFor([] { return !attempt_held(); },
                                            static_cast<int>((kLateWait + 3s).count()));
        check();
        if (!let_go)
            fail("the window still held its attempt after the late wait");
        return failure_;
    }

  private:
    void fail(const QString &what) {
        if (!failure_)
            failure_ = random_steps::Failure{step_, what};
    }

    // A sensor plugged in, which sees a few networks of its own.
    void plug(const std::string &name, Probe probe, std::uint32_t arg) {
        const int id = next_id_++;
        std::vector<Bytes> names;
        for (std::uint32_t i = 0; i < 3; ++i)
            names.push_back(name_of(arg + i, id));
        sensors_.push_back(std::make_unique<Sensor>(id, dir_, name, probe, names));
    }

    Sensor *sensor_of(int id) {
        for (auto &sensor : sensors_)
            if (sensor->id == id)
                return sensor.get();
        return nullptr;
    }
    Sensor *plugged_sensor() {
        for (auto &sensor : sensors_)
            if (sensor->plugged())
                return sensor.get();
        return nullptr;
    }
    // The sensor whose link the window holds, or -1. Once a sensor is unplugged its device may
    // no longer be named among the window's descriptors: the window holds the last it took until
    // it has seen it go.
    int window_sensor() {
        if (!sensor_found)
            return -1;
        for (auto &sensor : sensors_)
            if (sensor->plugged() && sensor->held_by_window())
                last_held_ = sensor->id;
        return last_held_;
    }

    static QList<QDialog *> visible_dialogs(const QString &name) {
        QList<QDialog *> found;
        if (root)
            for (QDialog *d : root->findChildren<QDialog *>(name, Qt::FindDirectChildrenOnly))
                if (d->isVisible())
                    found << d;
        return found;
    }
    static QDialog *password_dialog() {
        const auto dialogs = visible_dialogs("password_dialog");
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    void click(QWidget *w) {
        if (w && w->isVisible())
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Password dialogs opened since the last look are tagged with the sensor the window held.
    void tag_new_dialogs() {
        for (QDialog *d : visible_dialogs("password_dialog"))
            if (!d->property(kSensorProperty).isValid())
                d->setProperty(kSensorProperty, window_sensor());
    }

    // What an OK in `dialog` must send, kept before the press.
    void expect_frame(QDialog *dialog) {
        if (!dialog)
            return;
        Bytes network;
        if (auto *typed = dialog->findChild<QLineEdit *>("network_name_txt"))
            network = typed->text().toUtf8().toStdString();
        else
            network = dialog->property("network").toByteArray().toStdString();
        const Bytes password =
            dialog->findChild<QLineEdit *>("password_txt")->text().toUtf8().toStdString();
        const Bytes period = timerCombo->currentText().toUtf8().toStdString();
        oks_.push_back({dialog->property(kSensorProperty).toInt(),
                        Bytes(1, kSoh) + network + kEot + password + kEot + period + kEtx,
                        Clock::now(), std::nullopt});
        pending_ok_ = oks_.size() - 1;
    }

    void act(const random_steps::Step &step) {
        const std::uint32_t arg = step.arg;
        pending_ok_.reset();
        window_sensor();
        switch (static_cast<Kind>(step.kind)) {
        case scan:
            if (btnScan) {
                const int held = window_sensor();
                if (held >= 0 && btnScan->isVisible() && btnScan->isEnabled())
                    ++scans_[held];
                click(btnScan);
            }
            break;
        case pick_row:
            if (listbox->isVisible() && listbox->count() > 0) {
                QListWidgetItem *row = listbox->item(static_cast<int>(arg % listbox->count()));
                listbox->scrollToItem(row);
                QTest::mouseClick(listbox->viewport(), Qt::LeftButton, {},
                                  listbox->visualItemRect(row).center());
            }
            break;
        case connect:
            click(btnConnect);
            break;
        case other_network:
            click(btnOtherNetwork);
            tag_new_dialogs();
            if (QDialog *d = password_dialog())
                if (auto *typed = d->findChild<QLineEdit *>("network_name_txt")) {
                    typed->setFocus();
                    typed->selectAll();
                    type(typed, QString::fromUtf8(name_of(arg, 0)));
                }
            break;
        case type_password:
            if (QDialog *d = password_dialog()) {
                auto *entry = d->findChild<QLineEdit *>("password_txt");
                entry->setFocus();
                entry->selectAll();
                type(entry, password_of(arg));
            }
            break;
        case press_ok:
            if (QDialog *d = password_dialog()) {
                expect_frame(d);
                click(d->findChild<QPushButton *>());
            }
            break;
        case press_return:
            if (QDialog *d = password_dialog()) {
                expect_frame(d);
                d->findChild<QLineEdit *>("password_txt")->setFocus();
                QTest::keyClick(d->findChild<QLineEdit *>("password_txt"), Qt::Key_Return);
            }
            break;
        case press_escape: {
            QList<QDialog *> dialogs =
                visible_dialogs("password_dialog") + visible_dialogs("result_dialog");
            if (!dialogs.isEmpty())
                QTest::keyClick(dialogs[static_cast<qsizetype>(arg % dialogs.size())],
                                Qt::Key_Escape);
            break;
        }
        case try_again:
        case copy_details: {
            const auto results = visible_dialogs("result_dialog");
            if (!results.isEmpty())
                click(
                    results[static_cast<qsizetype>(arg % results.size())]->findChild<QPushButton *>(
                        step.kind == try_again ? "try_again" : "copy_details"));
            break;
        }
        case close_dialog: {
            QList<QDialog *> dialogs =
                visible_dialogs("password_dialog") + visible_dialogs("result_dialog");
            if (!dialogs.isEmpty())
                dialogs[static_cast<qsizetype>(arg % dialogs.size())]->close();
            break;
        }
        case not_found:
            click(btnNotFound);
            break;
        case check_again:
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    for (QPushButton *b : w->findChildren<QPushButton *>())
                        if (b->text() == kCheckAgainText.shown())
                            click(b);
            break;
        case period:
            if (timerCombo->isVisible())
                timerCombo->setCurrentIndex(static_cast<int>(arg % timerCombo->count()));
            break;
        case wait: {
            static const std::chrono::milliseconds kWaits[] = {20ms, 150ms, kAnswerTimeout,
                                                               kAnswerTimeout * 3};
            QTest::qWait(static_cast<int>(kWaits[arg % std::size(kWaits)].count()));
            break;
        }
        case next_answer:
            if (Sensor *sensor = plugged_sensor())
                sensor->set_next_answer(static_cast<Answer>(arg % 7));
            break;
        case next_list:
            if (Sensor *sensor = plugged_sensor()) {
                std::vector<Bytes> names;
                for (std::uint32_t i = 0; i < 1 + arg % 5; ++i)
                    names.push_back(name_of(arg / 7 + i, sensor->id));
                sensor->set_next_list(static_cast<List>((arg / 3) % 5), names);
            }
            break;
        case stray_byte:
            if (Sensor *sensor = plugged_sensor()) {
                static const Bytes kStray[] = {Bytes(1, kAck), Bytes(1, kNak), Bytes(1, kFound),
                                               "x", Bytes(1, kEtx)};
                sensor->send_stray(kStray[arg % std::size(kStray)]);
            }
            break;
        case unplug:
            if (Sensor *sensor = plugged_sensor())
                sensor->unplug();
            break;
        case plug_back:
        case plug_another:
            if (!plugged_sensor()) {
                // The old pseudo-terminal's name is taken again.
                for (auto &old : sensors_)
                    if (!old->plugged())
                        retired_.push_back(std::move(old));
                std::erase(sensors_, nullptr);
                static const Probe kProbes[] = {Probe::at_once, Probe::at_once, Probe::at_once,
                                                Probe::late,    Probe::never,   Probe::wrong};
                plug(step.kind == plug_back ? "tty.quenlor" : "tty.other",
                     step.kind == plug_back ? Probe::at_once : kProbes[arg % std::size(kProbes)],
                     arg);
            }
            break;
        case add_silent:
            if (silent_.size() < 3)
                silent_.push_back(
                    std::make_unique<PtySensor>(dir_, "tty.silent" + std::to_string(next_id_++)));
            break;
        case remove_silent:
            if (!silent_.empty()) {
                silent_.front()->unplug();
                silent_.erase(silent_.begin());
            }
            break;
        }
        tag_new_dialogs();
        tag_new_results();
    }

    // A result dialog made since the last look belongs to the OK pressed in this step.
    void tag_new_results() {
        if (!root)
            return;
        for (QDialog *d :
             root->findChildren<QDialog *>("result_dialog", Qt::FindDirectChildrenOnly))
            if (!d->property(kAttemptProperty).isValid()) {
                if (!pending_ok_) {
                    fail("a result dialog came without an OK");
                    return;
                }
                d->setProperty(kAttemptProperty, static_cast<int>(*pending_ok_));
            }
    }

    std::vector<Event> log_of(int id) {
        if (Sensor *sensor = sensor_of(id))
            return sensor->log();
        for (auto &old : retired_)
            if (old->id == id)
                return old->log();
        return {};
    }
    std::optional<Clock::time_point> unplugged_at(int id) {
        if (Sensor *sensor = sensor_of(id))
            return sensor->unplugged_at();
        for (auto &old : retired_)
            if (old->id == id)
                return old->unplugged_at();
        return std::nullopt;
    }

    void check() {
        window_sensor();
        std::vector<Sensor *> all;
        for (auto &sensor : sensors_)
            all.push_back(sensor.get());
        for (auto &sensor : retired_)
            all.push_back(sensor.get());
        for (Sensor *sensor : all)
            check_sensor(*sensor);
        check_results();
        check_names(all);
        if (longest_ > kLongestUnanswered.count())
            fail(QString("the window went %1 ms without a turn of its event loop").arg(longest_));
    }

    // What reached the sensor: probes only before its link was taken, one list request per Scan
    // pressed on it, frames that OKs sent; nothing while an earlier frame's answer may still come.
    void check_sensor(Sensor &sensor) {
        const std::vector<Event> log = sensor.log();
        bool taken = false;
        int requests = 0;
        std::optional<Event> unanswered; // the last frame, while no answer has followed it
        std::size_t frame_index = 0;
        for (const Event &e : log) {
            // With room for the sensor's own delay in reading the first frame.
            const bool held = unanswered && e.at - unanswered->at < kLateWait * 7 / 10;
            switch (e.kind) {
            case Event::probe:
                if (taken)
                    fail(QString("sensor %1 was probed after its link was taken").arg(sensor.id));
                break;
            case Event::list_request:
                taken = true;
                if (++requests > scans_[sensor.id])
                    fail(QString("sensor %1 got %2 list requests for %3 scans")
                             .arg(sensor.id)
                             .arg(requests)
                             .arg(scans_[sensor.id]));
                if (held)
                    fail(QString("sensor %1 got a list request while an answer could still come")
                             .arg(sensor.id));
                break;
            case Event::frame: {
                taken = true;
                if (held)
                    fail(QString("sensor %1 got a frame %2 ms after the last, whose answer could "
                                 "still come")
                             .arg(sensor.id)
                             .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      e.at - unanswered->at)
                                      .count()));
                match_frame(sensor.id, frame_index++, e);
                unanswered = e;
                break;
            }
            case Event::other_in:
                fail(QString("sensor %1 got a byte that is no probe, request or frame: 0x%2")
                         .arg(sensor.id)
                         .arg(static_cast<unsigned char>(e.bytes[0]), 2, 16, QChar('0')));
                break;
            case Event::sent_ack:
            case Event::sent_nak:
                unanswered.reset();
                break;
            case Event::sent_other:
                break;
            }
        }
    }

    // The frame came after an OK on a dialog opened on this sensor's link, with its bytes.
    void match_frame(int sensor, std::size_t index, const Event &frame) {
        for (Ok &ok : oks_)
            if (ok.sensor == sensor && ok.frame_index == index)
                return; // matched at an earlier look
        for (Ok &ok : oks_)
            if (ok.sensor == sensor && !ok.frame_index && ok.at <= frame.at &&
                ok.frame == frame.bytes) {
                ok.frame_index = index;
                return;
            }
        fail(QString("sensor %1 got a frame that no OK on its link sent: %2")
                 .arg(sensor)
                 .arg(QString::fromLatin1(QByteArray::fromStdString(frame.bytes).toHex(' '))));
    }

    // Each result dialog says what happened to its attempt's frame.
    void check_results() {
        if (!root)
            return;
        for (QDialog *d :
             root->findChildren<QDialog *>("result_dialog", Qt::FindDirectChildrenOnly)) {
            if (!d->property(kAttemptProperty).isValid())
                continue;
            const Ok &ok = oks_.at(d->property(kAttemptProperty).toUInt());
            const QString text = d->findChild<QLabel *>("info")->text();
            seen_.insert({d->property(kAttemptProperty).toUInt(), text.section('\n', 0, 0)});
            const std::vector<Event> log = log_of(ok.sensor);
            std::optional<Event> frame;
            std::vector<Event> after; // what the sensor sent after the frame
            std::size_t frames = 0;
            for (const Event &e : log) {
                if (e.kind == Event::frame && ok.frame_index && frames++ == *ok.frame_index)
                    frame = e;
                else if (frame && (e.kind == Event::sent_ack || e.kind == Event::sent_nak))
                    after.push_back(e);
            }
            const auto answered = [&](Event::Kind kind) {
                return std::any_of(after.begin(), after.end(),
                                   [kind](const Event &e) { return e.kind == kind; });
            };
            const auto since_ok = Clock::now() - ok.at;
            if (text == kSuccessText.shown() && !answered(Event::sent_ack))
                fail(QString("\"Success!\" shown, but sensor %1 sent no ACK after the frame%2")
                         .arg(ok.sensor)
                         .arg(frame ? "" : " (no frame came)"));
            else if (text == kErrorText.shown() && !answered(Event::sent_nak))
                fail(QString("\"ERROR\" shown, but sensor %1 sent no NAK after the frame")
                         .arg(ok.sensor));
            else if (text == kDisconnectedText.shown() && !unplugged_at(ok.sensor))
                fail(QString("\"disconnected\" shown, but sensor %1 is still plugged in")
                         .arg(ok.sensor));
            else if (text == kNoAnswerText.shown()) {
                if (!frame)
                    fail("\"did not answer\" shown for a frame that never came");
                else if (!after.empty() && after.front().written &&
                         *after.front().written - frame->at < kAnswerTimeout / 2)
                    fail(QString("\"did not answer\" shown, but sensor %1 answered %2 ms after "
                                 "the frame")
                             .arg(ok.sensor)
                             .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      *after.front().written - frame->at)
                                      .count()));
            } else if (text == kConnectingText.shown()) {
                if (!frame && since_ok > 2s)
                    fail("\"Connecting...\" shown, but the frame never reached the sensor");
                if (since_ok > kAnswerTimeout + 3s)
                    fail("\"Connecting...\" shown past the answer's time-out");
            }
        }
    }

    // Every name in the list is one that a sensor sent, byte for byte.
    void check_names(const std::vector<Sensor *> &all) {
        if (!listbox)
            return;
        std::vector<Bytes> sent;
        for (Sensor *sensor : all) {
            const auto names = sensor->names_sent();
            sent.insert(sent.end(), names.begin(), names.end());
        }
        for (int i = 0; i < listbox->count(); ++i) {
            const Bytes shown = listbox->item(i)->data(kNameBytesRole).toByteArray().toStdString();
            if (std::find(sent.begin(), sent.end(), shown) == sent.end() &&
                !std::any_of(sent.begin(), sent.end(), [&](const Bytes &name) {
                    return name.compare(0, shown.size(), shown) == 0; // the last of a cut list
                }))
                fail(QString("the list shows a name no sensor sent: %1")
                         .arg(QString::fromLatin1(QByteArray::fromStdString(shown).toHex(' '))));
        }
    }

    const QTemporaryDir &dir_;
    std::vector<std::unique_ptr<Sensor>> sensors_;
    std::vector<std::unique_ptr<Sensor>> retired_;
    std::vector<std::unique_ptr<PtySensor>> silent_;
    std::vector<Ok> oks_;
    std::optional<std::size_t> pending_ok_;
    std::map<int, int> scans_;
    int next_id_ = 0;
    int last_held_ = -1;
    std::size_t step_ = 0;
    qint64 longest_ = 0;
    std::optional<random_steps::Failure> failure_;

  public:
    // Each text each attempt's dialog showed: what the runs covered.
    std::set<std::pair<unsigned, QString>> seen_;
};

// What the runs so far covered: how many attempts showed each text.
std::map<QString, int> shown;

} // namespace

class RandomWindowTest : public QObject {
    Q_OBJECT

    const int system_interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    // One run from a fresh window, its descriptors counted before and after.
    static std::optional<random_steps::Failure> play(const random_steps::Steps &steps) {
        const int descriptors = open_descriptor_count();
        std::optional<random_steps::Failure> failure;
        {
            QTemporaryDir dir;
            Run run(dir);
            failure = run.play(steps);
            for (const auto &[attempt, text] : run.seen_)
                ++shown[text];
            reset_window_state();
        }
        // What the window put off deleting goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!failure && open_descriptor_count() > descriptors)
            failure = random_steps::Failure{
                steps.empty() ? 0 : steps.size() - 1,
                QString("%1 descriptors left open").arg(open_descriptor_count() - descriptors)};
        return failure;
    }

  private slots:
    void init() {
        // The dialogs take presses at once; their opening guard has tests of its own.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }
    void cleanup() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(system_interval); }

    // New seeds (the environment says which and how many, random_steps.h).
    void randomRuns() {
        const random_steps::Summary summary = random_steps::run(
            kKinds, play, 6, 80, QCoreApplication::applicationFilePath() + " randomRuns");
        qInfo("random window: %d runs, %zu steps, %d faults", summary.runs, summary.steps,
              summary.faults);
        QStringList covered;
        for (const auto &[text, count] : shown)
            covered << QString("%1 x \"%2\"").arg(count).arg(text);
        qInfo("attempts' results shown: %s", qPrintable(covered.join(", ")));
        // Whole, where QtTest would cut a failure's message after 1024 bytes.
        if (summary.faults != 0)
            qInfo().noquote() << summary.report;
        QVERIFY2(summary.faults == 0, "the report with the steps that replay it is above");
    }

    // Sequences that once found a fault, played again.
    void replays_data() {
        QTest::addColumn<QString>("steps");
        // Each found a fault put back into the window on purpose, each within a few minutes of
        // random runs, and shrunk to these steps.
        // The time-out ended the hold at once: a scan went out while the late answer could come.
        QTest::newRow("a scan while a late answer may come")
            << "other_network:2982344565 next_answer:1911532061 ok:788261907 wait:3870721967 "
               "scan:784533186";
        // A password dialog's link was not checked: its OK went to the sensor plugged in after.
        QTest::newRow("OK in a dialog of the sensor unplugged before")
            << "scan:3257772076 pick_row:1925749437 unplug:980188767 connect:2589175706 "
               "plug_back:2816340021 scan:1231718401 return:1380074236";
        // The input waiting on the link was not dropped before the frame: a stray byte at rest
        // was shown as the answer.
        QTest::newRow("a stray ACK before the frame")
            << "stray_byte:3395332385 other_network:93750956 next_answer:879679978 "
               "return:1787642506";
        QTest::newRow("a stray NAK before the frame")
            << "scan:4294020955 pick_row:1754868249 stray_byte:3433982576 connect:3348288542 "
               "return:3327563254";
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

QTEST_MAIN(RandomWindowTest)
#include "random_window_test.moc"
