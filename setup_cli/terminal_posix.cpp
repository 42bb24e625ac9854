// The terminal over POSIX termios, for macOS and Linux. The prompt reads a passphrase the way
// BSD's readpassphrase(3) does: its signal handlers only record the signals; the reading loop puts
// the terminal back and lets each signal act in turn, and after a stop it starts the prompt over.
#include "setup_cli/terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Signals that end the program at the prompt (SIGPIPE: standard error is a pipe nobody reads any
// more; SIGALRM: a time limit set by whoever started the program), and those that stop it
// (Ctrl+Z, and reading or setting the terminal from the background).
constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                            SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// The signals that came during the prompt, each once, in the order they came. The handler runs
// with every signal of the prompt blocked, so two handlers never write here at once.
volatile std::sig_atomic_t caught_signals[std::size(kSignals)];
volatile std::sig_atomic_t caught_count = 0;

// Where each Ctrl+C is counted, while count_interrupts_in() holds; a lock-free atomic may be
// touched from a handler on any thread.
std::atomic<std::atomic<int> *> interrupt_count{nullptr};
static_assert(std::atomic<std::atomic<int> *>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);
struct sigaction action_before_counting {};

extern "C" void count_interrupt(int) {
    const int saved_errno = errno;
    if (std::atomic<int> *count = interrupt_count.load())
        count->fetch_add(1, std::memory_order_relaxed);
    errno = saved_errno;
}

void record_signal(int signal_number) {
    int saved_errno = errno;
    bool known = false;
    for (std::sig_atomic_t i = 0; i < caught_count; ++i)
        known = known || caught_signals[i] == signal_number;
    if (!known && caught_count < static_cast<std::sig_atomic_t>(std::size(kSignals))) {
        caught_signals[caught_count] = signal_number;
        caught_count = caught_count + 1;
    }
    errno = saved_errno;
}

bool is_stopping(int signal_number) {
    for (int s : kStoppingSignals)
        if (s == signal_number)
            return true;
    return false;
}

// The recording handler for every signal of the prompt, and the actions it replaced, which are
// put back before the signal is let act. A signal that was ignored stays ignored.
class PromptSignals {
  public:
    PromptSignals() {
        struct sigaction recording {};
        recording.sa_handler = record_signal;
        sigemptyset(&recording.sa_mask);
        for (int s : kSignals)
            sigaddset(&recording.sa_mask, s);
        // No SA_RESTART: a signal must end the wait for the terminal.
        recording.sa_flags = 0;
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN)
                sigaction(kSignals[i], &recording, nullptr);
        }
    }
    ~PromptSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
    PromptSignals(const PromptSignals &) = delete;
    PromptSignals &operator=(const PromptSignals &) = delete;

    // While blocked, a signal waits for the reading loop's pselect(), which lets it in atomically:
    // one that comes just before the wait still ends it.
    sigset_t block() {
        sigset_t set, previous_mask;
        sigemptyset(&set);
        for (int s : kSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &previous_mask);
        return previous_mask;
    }

  private:
    struct sigaction previous_[std::size(kSignals)]{};
};

// Sets the terminal, again when a signal that was recorded interrupts the call.
bool set_terminal(const termios &settings) {
    for (;;) {
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings) == 0)
            return true;
        if (errno != EINTR || caught_count != 0)
            return false;
    }
}

enum class Outcome { line, end_of_input, signal, failed };

// Reads one line, waiting with the prompt's signals let in only during the wait.
Outcome read_line(std::string &line, const sigset_t &wait_mask) {
    line.clear();
    for (;;) {
        if (caught_count != 0)
            return Outcome::signal;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(STDIN_FILENO, &readable);
        int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &wait_mask);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return Outcome::failed;
        }
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return Outcome::failed;
        if (n == 0)
            return line.empty() ? Outcome::end_of_input : Outcome::line;
        if (c == '\n')
            return Outcome::line;
        line += c;
    }
}

const char *const kTypingStartsOver = "Typing starts over: type the whole password again.\n";

} // namespace

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

// An MSYS terminal on macOS or Linux is a tty like any other.
bool standard_input_is_mintty() { return false; }

std::optional<std::string> read_line_without_echo(const std::string &prompt) {
    for (bool again = false;; again = true) {
        // Read each time: a change made with stty while the program was stopped is kept.
        termios saved{};
        if (tcgetattr(STDIN_FILENO, &saved) != 0)
            throw std::runtime_error("the terminal's settings cannot be read");
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // The Return key still moves the cursor to the next line.
        quiet.c_lflag |= ICANON | ECHONL;

        caught_count = 0;
        std::string line;
        Outcome outcome = Outcome::signal;
        bool quiet_now = false;
        bool restored = true;
        {
            PromptSignals signals;
            // Turning echo off from the background brings SIGTTOU, recorded like any other.
            quiet_now = set_terminal(quiet);
            if (quiet_now) {
                sigset_t wait_mask = signals.block();
                if (again)
                    std::cerr << kTypingStartsOver;
                std::cerr << prompt << std::flush;
                outcome = read_line(line, wait_mask);
                restored = set_terminal(saved);
                sigprocmask(SIG_SETMASK, &wait_mask, nullptr);
            }
        }
        std::vector<int> signals;
        for (std::sig_atomic_t i = 0; i < caught_count; ++i)
            signals.push_back(static_cast<int>(caught_signals[i]));
        if (!signals.empty()) {
            // The terminal is back and the signals' own actions too: each ends or stops the
            // program as it would have without the prompt, in the order they came. After a key
            // (Ctrl+Z, Ctrl+C) the shell's next words start on a line of their own.
            if (std::find(signals.begin(), signals.end(), SIGTSTP) != signals.end() ||
                std::find(signals.begin(), signals.end(), SIGINT) != signals.end())
                std::cerr << std::endl;
            bool stopped = false;
            for (int signal_number : signals) {
                raise(signal_number);
                stopped = stopped || is_stopping(signal_number);
            }
            if (stopped) {
                // Continued (fg): what was typed before the stop was thrown away with the
                // terminal's input, so the prompt starts over.
                continue;
            }
            throw std::runtime_error("the prompt was interrupted");
        }
        if (!quiet_now)
            throw std::runtime_error("the terminal's echo cannot be turned off");
        if (!restored)
            throw std::runtime_error("the terminal's echo cannot be turned back on");
        if (outcome == Outcome::failed)
            throw std::runtime_error("the terminal cannot be read");
        if (outcome == Outcome::end_of_input)
            return std::nullopt;
        return line;
    }
}

void prepare_console_output() {}

void count_interrupts_in(std::atomic<int> &count) {
    interrupt_count = &count;
    struct sigaction counting {};
    counting.sa_handler = count_interrupt;
    sigemptyset(&counting.sa_mask);
    counting.sa_flags = SA_RESTART;
    sigaction(SIGINT, &counting, &action_before_counting);
    if (action_before_counting.sa_handler == SIG_IGN)
        sigaction(SIGINT, &action_before_counting, nullptr);
}

void stop_counting_interrupts() {
    sigaction(SIGINT, &action_before_counting, nullptr);
    interrupt_count = nullptr;
}
