#include "tools/simulator_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SimulatorProcess::SimulatorProcess(const QString &program, const QString &device_dir,
                                   const QStringList &options) {
    process_.setProgram(program);
    process_.setArguments(options + QStringList{device_dir});
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

SimulatorProcess::~SimulatorProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    if (!stop())
        process_.kill();
    process_.waitForFinished(1000);
}

bool SimulatorProcess::start(std::chrono::milliseconds bound) {
    process_.start();
    QDeadlineTimer deadline(bound);
    if (!process_.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        output_ += process_.errorString();
        return false;
    }
    static const QRegularExpression ready(QStringLiteral("^ready: "),
                                          QRegularExpression::MultilineOption);
    while (!output().contains(ready)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

bool SimulatorProcess::stop(std::chrono::milliseconds bound) {
    process_.terminate();
    bool exited = process_.waitForFinished(static_cast<int>(bound.count()));
    output();
    return exited;
}

QString SimulatorProcess::output() {
    output_ += QString::fromUtf8(process_.readAll());
    return output_;
}
