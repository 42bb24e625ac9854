#include "x_desktop.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<char *> c_argv(const std::vector<std::string> &argv) {
    std::vector<char *> args;
    for (const auto &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

std::string collapse_spaces(const std::string &text) {
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

CommandResult run_command(const std::vector<std::string> &argv, std::chrono::milliseconds bound) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    auto args = c_argv(argv);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    ::close(out[1]);
    CommandResult result;
    auto deadline = Clock::now() + bound;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfd{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) == 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            result.output.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (Clock::now() < deadline && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

XDesktop::XDesktop() {
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    server_ = fork();
    if (server_ < 0)
        throw std::runtime_error("fork failed");
    if (server_ == 0) {
        setpgid(0, 0);
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        ::close(ready[0]);
        std::string fd = std::to_string(ready[1]);
        auto args =
            c_argv({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        execvp(args[0], args.data());
        _exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes the number of the display it took once it is ready for clients.
    std::string number;
    pollfd pfd{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&pfd, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

XDesktop::~XDesktop() {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

// The shown window titled exactly `title`, or an empty string when there is none.
static std::string shown_window(const std::string &title) {
    auto found = run_command({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    return found.status == 0 ? found.output.substr(0, found.output.find('\n')) : "";
}

// Asks `shown` again every `step` until it says yes or `give_up` has passed; its last answer.
static bool poll_until(const std::function<bool()> &shown, std::chrono::milliseconds step,
                       std::chrono::milliseconds give_up) {
    auto deadline = Clock::now() + give_up;
    while (!shown()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

std::string XDesktop::await_window(const std::string &title,
                                   std::chrono::milliseconds give_up) const {
    std::string window;
    poll_until([&] { return !(window = shown_window(title)).empty(); }, 20ms, give_up);
    return window;
}

bool XDesktop::await_no_window(const std::string &title, std::chrono::milliseconds give_up) const {
    return poll_until([&] { return shown_window(title).empty(); }, 50ms, give_up);
}

void XDesktop::point_at(const std::string &window) const {
    // Off the window's widgets, in its top-left corner: Xvfb without a window manager gives the
    // keyboard to the window under the pointer.
    run_command({"xdotool", "mousemove", "--window", window, "2", "2"});
}

void XDesktop::click(const std::string &window, int x, int y) const {
    run_command({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                 "click", "1"});
}

void XDesktop::key(const std::string &window, const std::string &keys) const {
    point_at(window);
    run_command({"xdotool", "key", "--delay", "30", keys});
}

void XDesktop::type(const std::string &window, const std::string &text) const {
    point_at(window);
    run_command({"xdotool", "type", "--delay", "30", text});
}

bool XDesktop::shoot(const std::string &window, const std::string &png) const {
    return run_command({"import", "-window", window, png}).status == 0;
}

std::string XDesktop::read_text(const std::string &png) {
    // Tesseract reads the program's small text far better enlarged and in grey.
    std::string large = png + ".ocr.png";
    run_command({"convert", png, "-resize", "300%", "-colorspace", "Gray", large});
    return collapse_spaces(run_command({"tesseract", large, "stdout"}).output);
}
