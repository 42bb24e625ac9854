// The sensor simulator run as a separate program, for tests and the screenshot tour: started on
// a device directory, with its link in place once start() returns true, and stopped with SIGTERM
// when the object goes (or earlier, with stop()).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>

class SimulatorProcess {
  public:
    SimulatorProcess(const QString &program, const QString &device_dir, const QStringList &options);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // False when the simulator has not printed its ready line within `bound`; output() says why.
    bool start(std::chrono::milliseconds bound = std::chrono::seconds{10});
    // SIGTERM, then a wait for the exit; false when it has not exited within `bound`.
    bool stop(std::chrono::milliseconds bound = std::chrono::seconds{5});

    // Everything it has printed so far, standard error included.
    QString output();
    QProcess &process() { return process_; }

  private:
    QProcess process_;
    QString output_;
};
