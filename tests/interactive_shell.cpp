/*
 * Runs dash on a pseudo-terminal and drives it from the master side. Output is read only while
 * await() runs: read_available() appends it to shown_, and await() searches that from
 * searched_from_ on. Destruction closes the master and reaps the shell.
 */
#include "interactive_shell.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

InteractiveShell::InteractiveShell(const QByteArray &prompt) : prompt_(prompt) {
    // forkpty makes the child a session leader with the terminal as its controlling terminal, so
    // the shell takes job control as it does in a terminal window.
    pid_t pid = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("PS1", prompt.constData(), 1);
        setenv("TERM", "dumb", 1);
        // An interactive shell runs the file ENV names at startup, which could change the prompt
        // awaited here.
        unsetenv("ENV");
        execlp("dash", "dash", "-i", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return;
    pid_ = pid;
    // A program the test starts later must not inherit the master, or closing it here would not
    // hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

InteractiveShell::~InteractiveShell() {
    if (pid_ <= 0)
        return;
    // The hang-up reaches the shell and, through it, its jobs, stopped ones included.
    ::close(master_);
    kill(pid_, SIGHUP);
    QDeadlineTimer bound(5000);
    // Polls every 10 ms for up to 5 s, then kills, so no zombie stays.
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (bound.hasExpired()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            return;
        }
        poll(nullptr, 0, 10);
    }
}

void InteractiveShell::type(const QByteArray &keys) {
    qsizetype sent = 0;
    while (sent < keys.size()) {
        ssize_t n = ::write(master_, keys.constData() + sent, static_cast<size_t>(keys.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd pfd{master_, POLLOUT, 0};
        poll(&pfd, 1, 100);
    }
}

void InteractiveShell::read_available(int wait_ms) {
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, wait_ms) <= 0)
        return;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        // The master is non-blocking, so a drained terminal ends the loop here.
        if (n <= 0)
            return;
        shown_.append(buffer, n);
    }
}

bool InteractiveShell::await(const QByteArray &text, std::chrono::milliseconds bound) {
    QDeadlineTimer deadline(bound.count());
    for (;;) {
        qsizetype at = shown_.indexOf(text, searched_from_);
        if (at >= 0) {
            // A match of 2 bytes at 10 makes the next search start at 12.
            searched_from_ = at + text.size();
            return true;
        }
        if (deadline.hasExpired())
            return false;
        read_available(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
    }
}
