// The terminal over POSIX termios, for macOS and Linux.
#include "setup_cli/terminal.h"

#include <cerrno>
#include <csignal>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings before echo was turned off, for the signal handlers to put back, and
// the settings without echo, for the prompt to go on with after a stop.
termios saved_settings{};
termios quiet_settings{};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// An interrupted prompt must not leave the person's shell without echo.
void restore_and_end(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Ctrl+Z at the prompt: the shell gets its echo back while the program is stopped, and echo goes
// off again once it goes on (fg), or at once when the system does not stop it (a process group
// that no shell controls). The handler is reset by its own call (SA_RESETHAND), so that the signal
// raised again stops the program; it is set again for the next Ctrl+Z.
void restore_and_stop(int signal_number);

struct sigaction stopping_action() {
    struct sigaction stopping {};
    stopping.sa_handler = restore_and_stop;
    sigemptyset(&stopping.sa_mask);
    stopping.sa_flags = SA_RESETHAND | SA_NODEFER;
    return stopping;
}

void restore_and_stop(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    std::raise(signal_number);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet_settings);
    struct sigaction stopping = stopping_action();
    sigaction(SIGTSTP, &stopping, nullptr);
}

std::optional<std::string> read_line() {
    std::string line;
    for (;;) {
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return line.empty() ? std::nullopt : std::optional(line);
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

// An MSYS terminal on macOS or Linux is a tty like any other.
bool standard_input_is_mintty() { return false; }

std::optional<std::string> read_line_without_echo(const std::string &prompt) {
    if (tcgetattr(STDIN_FILENO, &saved_settings) != 0)
        throw std::runtime_error("the terminal's settings cannot be read");
    quiet_settings = saved_settings;
    quiet_settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // The Return key still moves the cursor to the next line.
    quiet_settings.c_lflag |= ICANON | ECHONL;

    struct sigaction restoring {
    }, previous[std::size(kEndingSignals)];
    restoring.sa_handler = restore_and_end;
    sigemptyset(&restoring.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        sigaction(kEndingSignals[i], &restoring, &previous[i]);
    struct sigaction stopping = stopping_action(), previous_stop;
    sigaction(SIGTSTP, &stopping, &previous_stop);
    std::optional<std::string> line;
    bool quiet_now = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet_settings) == 0;
    if (quiet_now) {
        std::cerr << prompt;
        line = read_line();
    }
    // First, so that a late Ctrl+Z cannot turn echo off again once it is back.
    sigaction(SIGTSTP, &previous_stop, nullptr);
    if (quiet_now)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        sigaction(kEndingSignals[i], &previous[i], nullptr);
    if (!quiet_now)
        throw std::runtime_error("the terminal's echo cannot be turned off");
    return line;
}

void prepare_console_output() {}
