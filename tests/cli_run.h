// quenlor-setup run as its own program, as a script runs it: started with its whole standard
// input, and read once it ends, its exit status and what it wrote on each stream. For the tests
// whose target defines QUENLOR_SETUP, the program's path.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QtTest>
#include <chrono>

struct Run {
    int status = -1; // the exit status; -1 when the program did not end in time, or crashed
    QByteArray out;
    QByteArray err;
};

// How long a run may take before it counts as hung, unless the test gives another bound.
inline constexpr std::chrono::milliseconds kRunBound{30000};

// Starts quenlor-setup with `input` as its whole standard input.
inline void start(QProcess &cli, const QStringList &arguments, const QByteArray &input = {}) {
    cli.start(QUENLOR_SETUP, arguments);
    QVERIFY(cli.waitForStarted());
    // Written out now: the test may play the sensor before it lets QProcess run again.
    cli.write(input);
    while (cli.bytesToWrite() > 0 && cli.waitForBytesWritten()) {
    }
    cli.closeWriteChannel();
}

// Waits for the program to end within `bound`, then adds its exit status and the rest of its
// output to `run`, which may hold what the test read while it ran.
inline Run finish(QProcess &cli, Run run = {}, std::chrono::milliseconds bound = kRunBound) {
    if (!cli.waitForFinished(static_cast<int>(bound.count())))
        return run;
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out += cli.readAllStandardOutput();
    run.err += cli.readAllStandardError();
    return run;
}

// quenlor-setup run to its end.
inline Run run_cli(const QStringList &arguments, const QByteArray &input = {}) {
    QProcess cli;
    start(cli, arguments, input);
    return finish(cli);
}
