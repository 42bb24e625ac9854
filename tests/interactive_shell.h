// An interactive shell with job control on a pseudo-terminal, as a person's terminal window runs
// one: the test types keys on the master side (Ctrl+Z, Ctrl+C, commands such as fg) and waits for
// what the terminal shows. The shell is dash, which leaves the terminal's settings to the programs
// it runs, so what the terminal does while a job is stopped is what the program left.
#pragma once

#include <QByteArray>
#include <chrono>
#include <sys/types.h>

class InteractiveShell {
  public:
    // Starts the shell with `prompt` as its prompt string.
    explicit InteractiveShell(const QByteArray &prompt);
    // Hangs the terminal up, which ends the shell and its jobs.
    ~InteractiveShell();
    InteractiveShell(const InteractiveShell &) = delete;
    InteractiveShell &operator=(const InteractiveShell &) = delete;

    bool started() const { return pid_ > 0; }
    void type(const QByteArray &keys);
    // Waits until the terminal shows `text` after whatever an earlier await() found; true when it
    // did within `bound`. Each found text moves the search on, so a prompt can be awaited again.
    bool await(const QByteArray &text, std::chrono::milliseconds bound = std::chrono::seconds{20});
    // The shell's prompt shown again: the job it ran has stopped or ended.
    bool await_prompt() { return await(prompt_); }
    // Everything the terminal showed so far.
    const QByteArray &shown() const { return shown_; }

  private:
    void read_available(int wait_ms);

    QByteArray prompt_;
    QByteArray shown_;
    qsizetype searched_from_ = 0;
    int master_ = -1;
    pid_t pid_ = -1;
};
