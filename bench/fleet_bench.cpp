// join --all: sixteen sensors that each take the same time to join, set up by one run, against
// one such sensor; and the CPU the program uses while it waits for their answers. The sensors are
// pseudo-terminals played on threads of this program; quenlor-setup runs as its own process.
#include "pty_sensor.h"
#include "report.h"
#include "sensor_bytes.h"

#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// CPU time (user + system, every thread) process `pid` has used, from /proc.
double cpu_seconds_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which may hold spaces, in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Sensors that answer every probe and ACK their frame `join_delay` after it came. Between the
// last frame and the first ACK the program has nothing to do but wait: its CPU is read there.
class Fleet {
  public:
    Fleet(int count, std::chrono::milliseconds join_delay) : count_(count) {
        for (int i = 0; i < count; ++i)
            sensors_.push_back(
                std::make_unique<PtySensor>(dir_, "tty.sensor-" + std::to_string(i)));
        for (auto &sensor : sensors_)
            threads_.emplace_back([this, &sensor, join_delay] { play(*sensor, join_delay); });
    }
    ~Fleet() {
        done_ = true;
        for (std::thread &thread : threads_)
            thread.join();
    }

    QString dir() const { return dir_.path(); }
    void watch(pid_t pid) { pid_ = pid; }
    // Share of one core, in percent, that the program used while waiting.
    double waiting_cpu_share() const {
        return (cpu_at_first_ack_ - cpu_at_last_frame_) /
               std::chrono::duration<double>(first_ack_ - last_frame_).count() * 100;
    }

  private:
    void play(PtySensor &sensor, std::chrono::milliseconds join_delay) {
        bool framed = false;
        while (!done_ && !framed) {
            for (char c : sensor.received(20ms)) {
                if (c == sensor_bytes::kProbe)
                    sensor.send(Bytes(1, sensor_bytes::kFound));
                if (c == sensor_bytes::kEtx)
                    framed = true;
            }
        }
        if (!framed)
            return;
        const auto answer_at = Clock::now() + join_delay;
        {
            std::lock_guard lock(mutex_);
            if (++frames_ == count_) {
                last_frame_ = Clock::now();
                cpu_at_last_frame_ = cpu_seconds_of(pid_);
            }
        }
        std::this_thread::sleep_until(answer_at);
        {
            std::lock_guard lock(mutex_);
            if (!acked_) {
                acked_ = true;
                first_ack_ = Clock::now();
                cpu_at_first_ack_ = cpu_seconds_of(pid_);
            }
        }
        sensor.send(Bytes(1, sensor_bytes::kAck));
        while (!done_)
            sensor.received(50ms);
    }

    QTemporaryDir dir_;
    int count_;
    std::vector<std::unique_ptr<PtySensor>> sensors_;
    std::vector<std::thread> threads_;
    std::atomic<bool> done_{false};
    std::atomic<pid_t> pid_{0};
    std::mutex mutex_;
    int frames_ = 0;
    bool acked_ = false;
    Clock::time_point last_frame_, first_ack_;
    double cpu_at_last_frame_ = 0, cpu_at_first_ack_ = 0;
};

// Runs join --all over the fleet's sensors, the password piped in; its exit status.
int join_all(Fleet &fleet) {
    int input[2];
    if (pipe(input) != 0)
        return -1;
    const std::string dir = fleet.dir().toStdString();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(input[1]);
        execl(QUENLOR_SETUP, QUENLOR_SETUP, "--device-dir", dir.c_str(), "join", "Home", "--all",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    fleet.watch(pid);
    close(input[0]);
    const char password[] = "s3cret\n";
    if (write(input[1], password, sizeof password - 1) < 0)
        return -1;
    close(input[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds_to_join(int sensors, std::chrono::milliseconds join_delay) {
    Fleet fleet(sensors, join_delay);
    auto start = Clock::now();
    if (join_all(fleet) != 0)
        std::fprintf(stderr, "join --all over %d sensors did not end with 0\n", sensors);
    return seconds_since(start);
}

} // namespace

int main() {
    constexpr auto kJoinDelay = 1000ms;
    const double one = seconds_to_join(1, kJoinDelay);
    const double sixteen = seconds_to_join(16, kJoinDelay);
    report("join --all: 16 sensors joining in 1 s, against one", sixteen, one, "s", 1.2);

    // A longer wait, so that the system's CPU clock ticks measure it finely.
    Fleet fleet(16, 5000ms);
    if (join_all(fleet) != 0)
        std::fprintf(stderr, "join --all over 16 sensors did not end with 0\n");
    report("join --all: CPU while 16 sensors join, % of one core", fleet.waiting_cpu_share(), 1.0,
           "%", 1.0);
}
