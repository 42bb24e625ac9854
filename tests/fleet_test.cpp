// quenlor-setup join --all, run as its own program against several sensors played by the test on
// pseudo-terminals at once: each sensor's frame, its line or JSON row, the count and the exit
// status; and --watch, with sensors plugged in, unplugged and plugged back while it runs.
#include "cli_run.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using namespace sensor_bytes;

const Bytes kFrame = Bytes(1, kSoh) + "Home" + kEot + "s3cret" + kEot + "1 min" + kEtx;

// What a played sensor does once the frame has come.
enum class Reply { ack, nak, silent, unplug };

// A sensor on a thread of its own: it answers every probe at once (once `awake` holds, when
// given), so that a pass that comes while the machine is loaded finds it the next time, keeps
// each frame that comes, and then answers as told.
class PlayedSensor {
  public:
    PlayedSensor(const QTemporaryDir &dir, const std::string &name, Reply reply,
                 std::function<bool()> awake = {})
        : pty_(dir, name), opens_(pty_.slave_path()), reply_(reply), awake_(std::move(awake)),
          thread_([this] { play(); }) {}
    ~PlayedSensor() {
        done_ = true;
        thread_.join();
    }

    const std::string &port() const { return pty_.link_path(); }
    const std::string &device() const { return pty_.slave_path(); }
    // How many times its port has been opened so far, by any program.
    int opens() {
        std::lock_guard lock(mutex_);
        return opens_.opens();
    }
    // When its first frame came.
    std::optional<std::chrono::steady_clock::time_point> first_frame_time() {
        std::lock_guard lock(mutex_);
        return first_frame_time_;
    }
    std::vector<Bytes> frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Probes that came after a frame: the program looking again at a sensor it has set up.
    int probes_after_frame() const { return probes_after_frame_; }
    // What the sensor sends besides its own answers.
    void send(const Bytes &bytes) { pty_.send(bytes); }

  private:
    void play() {
        Bytes frame;
        bool in_frame = false;
        while (!done_) {
            for (char c : pty_.received(20ms)) {
                if (in_frame) {
                    frame += c;
                    if (c == kEtx) {
                        in_frame = false;
                        if (!answer(frame))
                            return;
                    }
                } else if (c == kSoh) {
                    in_frame = true;
                    frame = Bytes(1, c);
                } else if (c == kProbe) {
                    if (!frames().empty())
                        ++probes_after_frame_;
                    if (!awake_ || awake_())
                        pty_.send(Bytes(1, kFound));
                }
            }
        }
    }

    // False once unplugged.
    bool answer(const Bytes &frame) {
        {
            std::lock_guard lock(mutex_);
            frames_.push_back(frame);
            if (!first_frame_time_)
                first_frame_time_ = std::chrono::steady_clock::now();
        }
        switch (reply_) {
        case Reply::ack:
            pty_.send(Bytes(1, kAck));
            return true;
        case Reply::nak:
            pty_.send(Bytes(1, kNak));
            return true;
        case Reply::silent:
            return true;
        case Reply::unplug:
            pty_.unplug();
            return false;
        }
        return true;
    }

    PtySensor pty_;
    OpenCounter opens_;
    Reply reply_;
    std::function<bool()> awake_;
    std::mutex mutex_;
    std::vector<Bytes> frames_;
    std::optional<std::chrono::steady_clock::time_point> first_frame_time_;
    std::atomic<int> probes_after_frame_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// join --all awaits every sensor's answer, and --watch a while for more: a run takes longer than
// one join's.
constexpr std::chrono::milliseconds kFleetRunBound{60000};

// Reads the program's output into `run` until `done` holds for it, or ten seconds have passed.
template <typename Done> bool read_until(QProcess &cli, Run &run, Done done) {
    QDeadlineTimer bound(10000);
    while (!done(run) && !bound.hasExpired()) {
        cli.waitForReadyRead(50);
        run.out += cli.readAllStandardOutput();
        run.err += cli.readAllStandardError();
    }
    return done(run);
}

QByteArrayList lines_of(const QByteArray &out, const std::string &port) {
    QByteArrayList found;
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith(QByteArray::fromStdString(port) + ": "))
            found << line.mid(static_cast<qsizetype>(port.size()) + 2);
    return found;
}

QJsonObject row_of(const QJsonArray &rows, const std::string &port) {
    for (const QJsonValue &row : rows)
        if (row.toObject()["port"].toString() == QString::fromStdString(port))
            return row.toObject();
    return {};
}

// Each whole line of `out` as the JSON object it must be; a line that is not one is an empty
// array element, which no row lookup matches.
QJsonArray json_lines_of(const QByteArray &out) {
    QJsonArray rows;
    QByteArrayList lines = out.split('\n');
    lines.removeLast(); // after the last line end: a line not yet whole
    for (const QByteArray &line : lines) {
        QJsonParseError error{};
        const QJsonDocument row = QJsonDocument::fromJson(line, &error);
        rows.append(error.error == QJsonParseError::NoError && row.isObject()
                        ? QJsonValue(row.object())
                        : QJsonValue());
    }
    return rows;
}

} // namespace

class FleetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QStringList join_all(const QStringList &options = {}) const {
        return QStringList{"--device-dir", dir->path(), "join", "Home", "--all"} + options;
    }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void eachSensorGetsItsFrameAndItsOwnResult_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("lines") << QString();
        QTest::newRow("JSON") << "--json";
        QTest::newRow("JSON lines") << "--json-lines";
    }

    void eachSensorGetsItsFrameAndItsOwnResult() {
        QFETCH(QString, format);
        const bool json = !format.isEmpty();
        PlayedSensor joins(*dir, "tty.joins", Reply::ack);
        PlayedSensor refuses(*dir, "tty.refuses", Reply::nak);
        PlayedSensor silent(*dir, "tty.silent-after-frame", Reply::silent);
        PlayedSensor unplugged(*dir, "tty.unplugged", Reply::unplug);
        PtySensor not_a_sensor(*dir, "tty.not-a-sensor");
        QProcess cli;
        start(
            cli,
            join_all(json ? QStringList{"--timeout", "2", format} : QStringList{"--timeout", "2"}),
            "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 1);

        const std::pair<PlayedSensor *, const char *> expected[] = {
            {&joins, "joined"},
            {&refuses, json ? "refused" : "not joined (refused)"},
            {&silent, json ? "no-answer" : "no answer in time"},
            {&unplugged, json ? "link-failed" : "link failed"}};
        const QJsonArray rows =
            format == "--json" ? QJsonDocument::fromJson(run.out).array() : json_lines_of(run.out);
        for (const auto &[sensor, result] : expected) {
            QCOMPARE(sensor->frames(), std::vector<Bytes>{kFrame});
            // A next step on standard error for each sensor that did not join, whatever the
            // format of standard output.
            QCOMPARE(run.err.contains("\n" + QByteArray::fromStdString(sensor->port()) + ": "),
                     sensor != &joins);
            if (json) {
                const QJsonObject row = row_of(rows, sensor->port());
                QCOMPARE(row["result"].toString(), QString::fromLatin1(result));
                QVERIFY(row.contains("serial") && row["serial"].isNull());
            } else {
                QCOMPARE(lines_of(run.out, sensor->port()), QByteArrayList{result});
            }
        }
        if (json) {
            QCOMPARE(rows.size(), 4);
            QVERIFY(run.err.contains("1 of 4 sensors joined"));
        } else {
            QVERIFY(lines_of(run.out, not_a_sensor.link_path()).isEmpty());
            QVERIFY(run.out.endsWith("\n1 of 4 sensors joined\n"));
        }
        QVERIFY(!run.out.contains("s3cret"));
        QVERIFY(!run.err.contains("s3cret"));
    }

    // A program that waited for one sensor's answer before sending the next frame would never see
    // these sensors answer: each answers only once every one has its frame.
    void everyFrameGoesOutBeforeAnyAnswerIsAwaited() {
        std::vector<std::unique_ptr<PlayedSensor>> sensors;
        for (int i = 0; i < 4; ++i)
            sensors.push_back(std::make_unique<PlayedSensor>(
                *dir, "tty.sensor-" + std::to_string(i), Reply::silent));
        QProcess cli;
        start(cli, join_all({"--timeout", "30"}), "s3cret\n");
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(sensors.begin(), sensors.end(),
                                             [](const auto &s) { return s->frames().size() == 1; }),
                                 20000);
        for (const auto &sensor : sensors)
            sensor->send(Bytes(1, kAck));
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.endsWith("\n4 of 4 sensors joined\n"));
    }

    void everySensorJoinedEndsWithZero() {
        PlayedSensor a(*dir, "tty.a", Reply::ack);
        PlayedSensor b(*dir, "tty.b", Reply::ack);
        PlayedSensor c(*dir, "tty.c", Reply::ack);
        QProcess cli;
        start(cli, join_all(), "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.endsWith("\n3 of 3 sensors joined\n"));
        // No other port: none to count.
        QVERIFY2(!run.err.contains("did not answer as a sensor"), run.err.constData());
    }

    void noSensorWithinTheFindTimeoutEndsWithTwo_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("lines") << QString() << QByteArray();
        QTest::newRow("JSON: an empty array") << "--json" << QByteArray("[]\n");
        QTest::newRow("JSON lines: no line") << "--json-lines" << QByteArray();
    }
    void noSensorWithinTheFindTimeoutEndsWithTwo() {
        QFETCH(QString, format);
        QFETCH(QByteArray, out);
        PtySensor not_a_sensor(*dir, "tty.not-a-sensor");
        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        QStringList options{"--find-timeout", "1"};
        if (!format.isEmpty())
            options << format;
        start(cli, join_all(options), "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("No sensor found within 1 s"));
        QVERIFY(timer.elapsed() >= 1000);
        QVERIFY(timer.elapsed() < 15000);
        QCOMPARE(run.out, out);
    }

    // Apart from the other usage errors, which all name a device directory.
    void allWithPortIsAUsageError() {
        PlayedSensor sensor(*dir, "tty.sensor", Reply::ack);
        QProcess cli;
        start(cli, {"--port", QString::fromStdString(sensor.port()), "join", "Home", "--all"},
              "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 64);
        QVERIFY2(run.err.contains("--all and --port do not go together"), run.err.constData());
        QVERIFY(sensor.frames().empty());
    }

    void watchSetsUpEachSensorOnceAsItComes() {
        auto first = std::make_unique<PlayedSensor>(*dir, "tty.first", Reply::ack);
        const std::string first_port = first->port();
        // Each set up once while it stays plugged in; passes go on all the while.
        QProcess cli;
        start(cli, join_all({"--watch", "--find-timeout", "4"}), "s3cret\n");
        Run run;
        QVERIFY(read_until(cli, run,
                           [&](const Run &r) { return lines_of(r.out, first_port).size() == 1; }));
        PlayedSensor second(*dir, "tty.second", Reply::nak);
        QVERIFY(read_until(
            cli, run, [&](const Run &r) { return lines_of(r.out, second.port()).size() == 1; }));
        QCOMPARE(first->frames(), std::vector<Bytes>{kFrame});
        QCOMPARE(first->probes_after_frame(), 0);
        // Plugged back under the same name, once the program has seen it go: a new sensor.
        first.reset();
        QVERIFY(read_until(cli, run, [&](const Run &r) {
            return r.err.contains(QByteArray::fromStdString(first_port) + " went away");
        }));
        PlayedSensor again(*dir, "tty.first", Reply::ack);
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 1);
        QCOMPARE(lines_of(run.out, first_port), (QByteArrayList{"joined", "joined"}));
        QCOMPARE(lines_of(run.out, second.port()), QByteArrayList{"not joined (refused)"});
        QCOMPARE(second.frames(), std::vector<Bytes>{kFrame});
        QCOMPARE(again.frames(), std::vector<Bytes>{kFrame});
        QCOMPARE(second.probes_after_frame(), 0);
        QCOMPARE(again.probes_after_frame(), 0);
        QVERIFY(run.out.endsWith("\n2 of 3 sensors joined\n"));
    }

    void ctrlCEndsWatchWithTheCount() {
        PlayedSensor sensor(*dir, "tty.sensor", Reply::ack);
        QProcess cli;
        start(cli, join_all({"--watch"}), "s3cret\n");
        Run run;
        QVERIFY(read_until(
            cli, run, [&](const Run &r) { return lines_of(r.out, sensor.port()).size() == 1; }));
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.endsWith("\n1 of 1 sensor joined\n"));
    }
    // A hub's sensors come one after another: the second answers only a second after the first
    // has its frame, by which time a program that stopped at its first find has ended.
    void aSensorThatAnswersLaterIsSetUpToo() {
        PlayedSensor first(*dir, "tty.first", Reply::ack);
        PlayedSensor later(*dir, "tty.later", Reply::ack, [&first] {
            const auto framed = first.first_frame_time();
            return framed && std::chrono::steady_clock::now() >= *framed + 1s;
        });
        PtySensor not_a_sensor(*dir, "tty.not-a-sensor");
        QProcess cli;
        start(cli, join_all(), "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QCOMPARE(first.frames(), std::vector<Bytes>{kFrame});
        QCOMPARE(later.frames(), std::vector<Bytes>{kFrame});
        QVERIFY2(run.out.endsWith("\n2 of 2 sensors joined\n"), run.out.constData());
        QVERIFY2(run.err.contains("At the last look, 1 other port did not answer as a sensor"),
                 run.err.constData());
    }

    // macOS names each serial device twice, tty.X and cu.X: one sensor, one frame, one line,
    // however long the program watches.
    void bothNamesOfOneDeviceAreOneSensor() {
        PlayedSensor sensor(*dir, "tty.twin", Reply::ack);
        const std::string twin = dir->filePath("cu.twin").toStdString();
        QCOMPARE(::symlink(sensor.device().c_str(), twin.c_str()), 0);
        QProcess cli;
        start(cli, join_all({"--watch", "--find-timeout", "3"}), "s3cret\n");
        Run run = finish(cli, {}, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QCOMPARE(sensor.frames(), std::vector<Bytes>{kFrame});
        QCOMPARE(lines_of(run.out, sensor.port()).size() + lines_of(run.out, twin).size(),
                 qsizetype{1});
        QVERIFY2(run.out.endsWith("\n1 of 1 sensor joined\n"), run.out.constData());
        // The other name is no other port.
        QVERIFY2(!run.err.contains("did not answer as a sensor"), run.err.constData());
        ::unlink(twin.c_str());
    }

    // Opening a port toggles its control lines, which resets many boards: a sensor set up is
    // never opened again while the program watches, however many passes go by.
    void watchOpensNoSetUpPortAgain() {
        PlayedSensor first(*dir, "tty.first", Reply::ack);
        QProcess cli;
        start(cli, join_all({"--watch", "--find-timeout", "3"}), "s3cret\n");
        Run run;
        QVERIFY(read_until(
            cli, run, [&](const Run &r) { return lines_of(r.out, first.port()).size() == 1; }));
        // A pass after the first one's set-up found this one; more go by before the end.
        PlayedSensor second(*dir, "tty.second", Reply::ack);
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.endsWith("\n2 of 2 sensors joined\n"), run.out.constData());
        QCOMPARE(first.opens(), 1);
        QCOMPARE(second.opens(), 1);
    }

    // An adapter without a serial number swapped for another under the same name, without a pass
    // between: a new sensor, set up as such.
    void aSwappedAdapterWithoutSerialIsSetUpAgain() {
        auto first = std::make_unique<PlayedSensor>(*dir, "tty.swapped", Reply::ack);
        const std::string port = first->port();
        QProcess cli;
        start(cli, join_all({"--watch", "--find-timeout", "30"}), "s3cret\n");
        Run run;
        QVERIFY(
            read_until(cli, run, [&](const Run &r) { return lines_of(r.out, port).size() == 1; }));
        first.reset();
        PlayedSensor second(*dir, "tty.swapped", Reply::nak);
        QVERIFY2(
            read_until(cli, run, [&](const Run &r) { return lines_of(r.out, port).size() == 2; }),
            run.err.constData());
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 1);
        QCOMPARE(lines_of(run.out, port), (QByteArrayList{"joined", "not joined (refused)"}));
        QCOMPARE(second.frames(), std::vector<Bytes>{kFrame});
    }

    // Ctrl+C while the sensor joins: the looking stops, and its answer is still awaited, printed
    // and counted.
    void ctrlCWaitsForTheAnswerDue_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("join --all") << QStringList{"--timeout", "30"};
        QTest::newRow("join --all --watch") << QStringList{"--timeout", "30", "--watch"};
        QTest::newRow("join --all --json-lines") << QStringList{"--timeout", "30", "--json-lines"};
    }
    void ctrlCWaitsForTheAnswerDue() {
        QFETCH(QStringList, options);
        PlayedSensor sensor(*dir, "tty.sensor", Reply::silent);
        QProcess cli;
        start(cli, join_all(options), "s3cret\n");
        QTRY_COMPARE_WITH_TIMEOUT(sensor.frames().size(), std::size_t{1}, 20000);
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        Run run;
        QVERIFY2(
            read_until(cli, run, [](const Run &r) { return r.err.contains("Stopped looking"); }),
            run.err.constData());
        sensor.send(Bytes(1, kAck));
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 0);
        if (options.contains("--json-lines")) {
            QCOMPARE(row_of(json_lines_of(run.out), sensor.port())["result"].toString(),
                     QString("joined"));
            QVERIFY(run.err.contains("1 of 1 sensor joined"));
        } else {
            QCOMPARE(lines_of(run.out, sensor.port()), QByteArrayList{"joined"});
            QVERIFY2(run.out.endsWith("\n1 of 1 sensor joined\n"), run.out.constData());
        }
    }

    // The sensor sent the settings keeps its line or its row, and the status says that the run
    // did not await every answer.
    void ctrlCTwiceEndsAtOnce_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("lines") << QString();
        QTest::newRow("JSON") << "--json";
        QTest::newRow("JSON lines") << "--json-lines";
    }
    void ctrlCTwiceEndsAtOnce() {
        QFETCH(QString, format);
        PlayedSensor sensor(*dir, "tty.sensor", Reply::silent);
        QProcess cli;
        QStringList options{"--watch", "--timeout", "60"};
        if (!format.isEmpty())
            options << format;
        start(cli, join_all(options), "s3cret\n");
        QTRY_COMPARE_WITH_TIMEOUT(sensor.frames().size(), std::size_t{1}, 20000);
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        Run run;
        QVERIFY2(
            read_until(cli, run, [](const Run &r) { return r.err.contains("Stopped looking"); }),
            run.err.constData());
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        run = finish(cli, run, kFleetRunBound);
        QVERIFY(timer.elapsed() < 20000); // far less than the 60 s the answer could take
        QCOMPARE(run.status, 3);
        QVERIFY2(run.err.contains("Ended by Ctrl+C without awaiting the answers of " +
                                  QByteArray::fromStdString(sensor.port())),
                 run.err.constData());
        const QByteArray port = QByteArray::fromStdString(sensor.port());
        if (format.isEmpty()) {
            QCOMPARE(run.out, port + ": settings sent, no answer awaited\n0 of 1 sensor joined\n");
            return;
        }
        const QJsonArray rows =
            format == "--json" ? QJsonDocument::fromJson(run.out).array() : json_lines_of(run.out);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(row_of(rows, sensor.port())["result"].toString(), QString("not-awaited"));
        QVERIFY(run.err.contains("0 of 1 sensor joined"));
    }

    void ctrlCBeforeAnySensorSaysSo() {
        PtySensor not_a_sensor(*dir, "tty.not-a-sensor");
        QProcess cli;
        start(cli, join_all({"--watch"}), "s3cret\n");
        Run run;
        QVERIFY(read_until(cli, run, [](const Run &r) { return r.err.contains("Looking for"); }));
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        run = finish(cli, run, kFleetRunBound);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("Interrupted (Ctrl+C) before any sensor was found."),
                 run.err.constData());
        QVERIFY(!run.err.contains("No sensor found within"));
        QVERIFY(run.out.isEmpty());
    }

    // A fleet's record that no ending loses: each line a whole JSON object as soon as the answer
    // came, readable while the run goes on, and all of them there after it was killed.
    void jsonLinesComeAsEachAnswerComes() {
        PlayedSensor first(*dir, "tty.first", Reply::ack);
        QProcess cli;
        start(cli, join_all({"--watch", "--jsonl"}), "s3cret\n");
        Run run;
        QVERIFY(
            read_until(cli, run, [](const Run &r) { return json_lines_of(r.out).size() == 1; }));
        QCOMPARE(row_of(json_lines_of(run.out), first.port())["result"].toString(),
                 QString("joined"));
        PlayedSensor second(*dir, "tty.second", Reply::nak);
        QVERIFY(
            read_until(cli, run, [](const Run &r) { return json_lines_of(r.out).size() == 2; }));
        QCOMPARE(cli.state(), QProcess::Running);
        cli.kill();
        run = finish(cli, run, kFleetRunBound);
        const QJsonArray rows = json_lines_of(run.out);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(row_of(rows, first.port())["result"].toString(), QString("joined"));
        QCOMPARE(row_of(rows, second.port())["result"].toString(), QString("refused"));
        QVERIFY(run.out.endsWith('\n'));
    }
};

QTEST_GUILESS_MAIN(FleetTest)
#include "fleet_test.moc"
