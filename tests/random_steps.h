// Random runs for the tests that play a random user, random sensors and a random machine against
// the program: a run is a list of steps drawn from a seed, played from a fresh start while the
// test's model checks every step; a run that fails is shrunk to a short list of steps that still
// fails, and printed with its seed, its steps and the command that replays it.
//
// What a test run covers is set from its environment:
//   QUENLOR_RANDOM_SEED     the first seed (1 when not set; "time" for one from the clock)
//   QUENLOR_RANDOM_RUNS     how many seeds, one after another (the test's own number when not set)
//   QUENLOR_RANDOM_SECONDS  instead of a number of runs: new seeds until this much time has passed
//   QUENLOR_RANDOM_STEPS    steps in a run (the test's own number when not set)
//   QUENLOR_RANDOM_REPLAY   the steps of one run, as a failure prints them: played once, no others
// QtTest ends a test function after 5 minutes: runs given more QUENLOR_RANDOM_SECONDS need a
// QTEST_FUNCTION_TIMEOUT (in ms) that leaves room for them and two minutes of shrinking.
// A run plays against real pseudo-terminals and real time, so a replay meets the same steps but not
// always the same timing; a sequence that found a fault is kept as a row of the test's replay
// table.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace random_steps {

// A kind of step the test can play, and how often it is drawn beside the others.
struct Kind {
    const char *name;
    int weight;
};

// One step: its kind (an index into the test's kinds) and what it takes (a row, a delay, a byte,
// a choice among behaviours), which the test reads as it needs.
struct Step {
    int kind = 0;
    std::uint32_t arg = 0;
};
using Steps = std::vector<Step>;

// The first check a run broke, and at which step.
struct Failure {
    std::size_t step = 0;
    QString what;
};

// Plays `steps` from a fresh start; the first check broken, if any.
using Play = std::function<std::optional<Failure>(const Steps &)>;

// "name:arg" for each step, separated by spaces: what a failure prints and a replay reads.
inline QString text_of(const Steps &steps, const std::vector<Kind> &kinds) {
    QStringList words;
    for (const Step &step : steps)
        words << QString("%1:%2")
                     .arg(kinds.at(static_cast<std::size_t>(step.kind)).name)
                     .arg(step.arg);
    return words.join(' ');
}

inline std::optional<Steps> steps_of(const QString &text, const std::vector<Kind> &kinds) {
    Steps steps;
    for (const QString &word : text.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = word.lastIndexOf(':');
        if (colon < 0)
            return std::nullopt;
        Step step;
        const QString name = word.left(colon);
        step.kind = -1;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (name == kinds[i].name)
                step.kind = static_cast<int>(i);
        bool number = false;
        step.arg = word.mid(colon + 1).toUInt(&number);
        if (step.kind < 0 || !number)
            return std::nullopt;
        steps.push_back(step);
    }
    return steps;
}

inline Steps draw(std::uint64_t seed, std::size_t count, const std::vector<Kind> &kinds) {
    std::mt19937_64 generator(seed);
    std::vector<int> weights;
    for (const Kind &kind : kinds)
        weights.push_back(kind.weight);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    Steps steps(count);
    for (Step &step : steps) {
        step.kind = pick(generator);
        step.arg = static_cast<std::uint32_t>(generator());
    }
    return steps;
}

// Shorter lists of steps that still fail, by leaving out ever smaller slices (the steps after
// the failing one first), within `budget`: the shortest found, and the failure it gave.
inline std::pair<Steps, Failure> shrink(Steps steps, Failure failure, const Play &play,
                                        std::chrono::seconds budget) {
    QElapsedTimer spent;
    spent.start();
    const auto out_of_time = [&] { return spent.hasExpired(budget.count() * 1000); };
    steps.resize(std::min(steps.size(), failure.step + 1));
    for (std::size_t slice = std::max<std::size_t>(steps.size() / 2, 1); !out_of_time();) {
        bool shorter = false;
        for (std::size_t start = 0; start < steps.size() && !out_of_time();) {
            Steps candidate = steps;
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(start),
                            candidate.begin() +
                                static_cast<std::ptrdiff_t>(std::min(start + slice, steps.size())));
            if (auto again = play(candidate)) {
                candidate.resize(std::min(candidate.size(), again->step + 1));
                steps = candidate;
                failure = *again;
                shorter = true;
            } else {
                start += slice;
            }
        }
        if (slice == 1 && !shorter)
            break;
        if (!shorter)
            slice = std::max<std::size_t>(slice / 2, 1);
    }
    return {steps, failure};
}

// What the runs of a test covered, and the report of each failure.
struct Summary {
    int runs = 0;
    std::size_t steps = 0;
    int faults = 0;
    QString report;
};

inline QByteArray setting(const char *name) { return qgetenv(name); }

// Plays the runs the environment asks for (see the top of this file), each failure shrunk and
// reported with `replay_command`, to which the steps are given in QUENLOR_RANDOM_REPLAY.
inline Summary run(const std::vector<Kind> &kinds, const Play &play, int default_runs,
                   std::size_t default_steps, const QString &replay_command) {
    Summary summary;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto report_failure = [&](const Steps &steps, const Failure &failure,
                                    const QString &from) {
        ++summary.faults;
        // The time the runs took to find it, before the shrinking.
        const double found_after = static_cast<double>(elapsed.elapsed()) / 1000.0;
        const auto [shrunk, shrunk_failure] =
            shrink(steps, failure, play, std::chrono::seconds{120});
        summary.report += QString("%1, after %9 s of runs: failed at step %2 of %3: %4\n"
                                  "  shrunk to %5 steps, failing with: %6\n"
                                  "  replay: QUENLOR_RANDOM_REPLAY='%7' %8\n")
                              .arg(from)
                              .arg(failure.step + 1)
                              .arg(steps.size())
                              .arg(failure.what)
                              .arg(shrunk.size())
                              .arg(shrunk_failure.what, text_of(shrunk, kinds), replay_command)
                              .arg(found_after, 0, 'f', 1);
    };

    if (const QByteArray replay = setting("QUENLOR_RANDOM_REPLAY"); !replay.isEmpty()) {
        const auto steps = steps_of(QString::fromUtf8(replay), kinds);
        if (!steps) {
            summary.faults = 1;
            summary.report = "QUENLOR_RANDOM_REPLAY is not a list of steps: " + replay;
            return summary;
        }
        summary.runs = 1;
        summary.steps = steps->size();
        if (auto failure = play(*steps)) {
            ++summary.faults;
            summary.report = QString("the replay failed at step %1: %2\n")
                                 .arg(failure->step + 1)
                                 .arg(failure->what);
        }
        return summary;
    }

    std::uint64_t seed = 1;
    if (const QByteArray first = setting("QUENLOR_RANDOM_SEED"); first == "time")
        seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    else if (!first.isEmpty())
        seed = first.toULongLong();
    const int runs = setting("QUENLOR_RANDOM_RUNS").isEmpty()
                         ? default_runs
                         : setting("QUENLOR_RANDOM_RUNS").toInt();
    const qint64 seconds = setting("QUENLOR_RANDOM_SECONDS").toLongLong();
    const std::size_t count = setting("QUENLOR_RANDOM_STEPS").isEmpty()
                                  ? default_steps
                                  : setting("QUENLOR_RANDOM_STEPS").toULongLong();
    for (int i = 0; seconds > 0 ? !elapsed.hasExpired(seconds * 1000) : i < runs; ++i, ++seed) {
        const Steps steps = draw(seed, count, kinds);
        ++summary.runs;
        summary.steps += steps.size();
        if (auto failure = play(steps)) {
            report_failure(steps, *failure,
                           QString("seed %1 (run %2, %3 steps before it; the whole run again: "
                                   "QUENLOR_RANDOM_SEED=%1 QUENLOR_RANDOM_RUNS=1 %4)")
                               .arg(seed)
                               .arg(summary.runs)
                               .arg(summary.steps - steps.size())
                               .arg(replay_command));
            // One failure is reported shrunk; the runs after it would mostly find it again.
            break;
        }
    }
    return summary;
}

} // namespace random_steps
