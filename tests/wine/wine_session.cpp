#include "wine_session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Debian's wine64 package.
const std::string kWineLoader = "/usr/lib/wine/wine64";
const std::string kWineServer = "/usr/lib/wine/wineserver";
// COM1 to COM256, which every pass tries, and the numbers past them that the cases list.
constexpr int kComPorts = 320;
const std::string kSerialListKey = "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Starts `argv` with its standard input read from a file and its standard output and error sent
// to files, in a process group of its own.
pid_t spawn(const std::vector<std::string> &argv, const std::string &out, const std::string &err,
            const std::string &input = "/dev/null") {
    std::vector<char *> args;
    for (const auto &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid > 0)
        return pid;
    setpgid(0, 0);
    int in = ::open(input.c_str(), O_RDONLY);
    int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (in < 0 || out_fd < 0 || err_fd < 0)
        _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    // The sensor's side of each pseudo-terminal stays with this process alone: a copy held
    // by the child would keep the line up after the test has hung it up.
    close_range(3, ~0U, 0);
    execv(args[0], args.data());
    _exit(127);
}

// The exit status of `pid`, or nothing when it is still running at `deadline`.
std::optional<int> wait_until(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

void kill_and_reap(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Runs a command to its end, killed once `bound` has passed; its exit status, if it ended.
std::optional<int> run_bounded(const std::vector<std::string> &argv, const std::string &log,
                               std::chrono::seconds bound) {
    pid_t pid = spawn(argv, log, log);
    auto status = wait_until(pid, Clock::now() + bound);
    if (!status)
        kill_and_reap(pid);
    return status;
}

// As run_bounded(), and throws unless the command succeeded.
void run_step(const std::vector<std::string> &argv, const std::string &log,
              std::chrono::seconds bound) {
    if (run_bounded(argv, log, bound) != 0)
        throw std::runtime_error(argv[1] + " failed, see " + log);
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

WineSession::WineSession(const std::string &work_dir, bool on_display)
    : work_dir_(fs::absolute(work_dir)) {
    fs::create_directories(work_dir_ + "/ports");
    // Quiet: no prompt to install Mono or Gecko. Headless unless asked: no window for Wine's own
    // dialogs. The desktop that the server's first program starts keeps the display it saw.
    setenv("WINEPREFIX", prefix().c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    if (!on_display)
        unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unmap_ports();
    if (!fs::exists(prefix() + "/system.reg"))
        run_step({kWineLoader, "wineboot", "--init"}, work_dir_ + "/prefix-setup.log", 180s);
    start_server();
}

WineSession::~WineSession() {
    unmap_ports();
    stop_server();
}

std::string WineSession::prefix() const { return work_dir_ + "/prefix"; }

std::string WineSession::port_path(int n) const {
    return work_dir_ + "/ports/com" + std::to_string(n);
}

void WineSession::map_port(int n, const std::string &device) {
    fs::remove(port_path(n));
    fs::create_symlink(device, port_path(n));
}

void WineSession::unmap_ports() {
    for (int n = 1; n <= kComPorts; ++n)
        fs::remove(port_path(n));
}

void WineSession::list_serial_ports(const std::vector<std::pair<std::string, std::string>> &ports) {
    serial_list_ = ports;
    write_serial_list();
}

// Wine's own services fill the key at a cold start with the machine's ports; the values go, the
// key stays, as Windows keeps it.
void WineSession::write_serial_list() {
    std::string log = work_dir_ + "/serial-list.log";
    run_bounded({kWineLoader, "reg", "delete", kSerialListKey, "/va", "/f"}, log, 60s);
    for (const auto &[device, port] : serial_list_)
        run_step({kWineLoader, "reg", "add", kSerialListKey, "/v", device, "/t", "REG_SZ", "/d",
                  port, "/f"},
                 log, 60s);
}

// At each cold start Wine links the serial ports it finds on this machine as COM ports. Every
// COMn is sent to the path of map_port() instead, so that no run ever reaches a serial port of
// the machine; a path that is not mapped makes its port absent. False when a link had to be
// changed.
bool WineSession::confine_ports() {
    bool confined = true;
    for (int n = 1; n <= kComPorts; ++n) {
        fs::path link = prefix() + "/dosdevices/com" + std::to_string(n);
        std::error_code none;
        if (fs::read_symlink(link, none) == port_path(n))
            continue;
        confined = false;
        fs::remove(link);
        fs::create_symlink(port_path(n), link);
    }
    return confined;
}

// A server that stays up between runs saves each run a cold start, and keeps the links of
// confine_ports() as they are. It writes a flood to its standard error when a pseudo-terminal
// it holds hangs up: a file takes it without blocking.
void WineSession::start_server() {
    server_ = spawn({kWineServer, "-f", "-p"}, "/dev/null", work_dir_ + "/wineserver.log");
    // The first program of a cold start brings up Wine's services, which link the ports.
    run_step({kWineLoader, "cmd", "/c", "exit"}, work_dir_ + "/server-start.log", 60s);
    confine_ports();
    write_serial_list();
}

WineRun WineSession::run(const std::string &program, const std::vector<std::string> &args,
                         std::chrono::seconds bound, const std::function<void()> &alongside) {
    // Without its server the run would make a cold start, which links the machine's own serial
    // ports again.
    if (server_ < 0 || waitpid(server_, nullptr, WNOHANG) == server_)
        start_server();
    confine_ports();
    std::vector<std::string> argv{kWineLoader, program};
    argv.insert(argv.end(), args.begin(), args.end());
    // A run started alongside another writes files of its own.
    const std::string name = work_dir_ + "/run" + (runs_ > 0 ? "-" + std::to_string(runs_) : "");
    std::string out = name + ".out";
    auto start = Clock::now();
    pid_t pid = spawn(argv, out, name + ".err", input_);
    if (alongside) {
        ++runs_;
        alongside();
        --runs_;
    }
    auto status = wait_until(pid, start + bound);
    WineRun result;
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (!status) {
        kill_and_reap(pid);
        result.timed_out = true;
        // The server may be stuck with what the program left: start again from a fresh one.
        stop_server();
        start_server();
    }
    result.ports_relinked = !confine_ports();
    result.exit_code = status.value_or(-1);
    result.output = read_file(out);
    result.errors = read_file(work_dir_ + "/run.err");
    return result;
}

void WineSession::stop_server() {
    if (server_ < 0)
        return;
    run_bounded({kWineServer, "-k"}, "/dev/null", 10s);
    if (!wait_until(server_, Clock::now() + 10s))
        kill_and_reap(server_);
    server_ = -1;
}
