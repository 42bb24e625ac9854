#include "pty_sensor.h"

#include "device_link/line_settings.h"
#include "sensor_bytes.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

PtySensor::PtySensor(const QTemporaryDir &dir, const std::string &link_name) {
    int slave = -1;
    char name[256];
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The master side is raw too, so that the test sees exactly the bytes that were sent.
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    // Kept open until the sensor is gone for good: the system gives the pseudo-terminal's number
    // to no other while one of its ends is open. Else, once unplugged, another test's new
    // pseudo-terminal could take that number, and a program still probing this link would reach
    // that test's sensor. Unplugging still hangs the line up for the program.
    reserved_slave_ = slave;
    fcntl(reserved_slave_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // A program that the test starts must not hold the sensor's side, or unplugging would not
    // hang up the line.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    slave_path_ = name;
    link_path_ = dir.path().toStdString() + "/" + link_name;
    if (symlink(slave_path_.c_str(), link_path_.c_str()) != 0)
        throw std::runtime_error("symlink failed");
}

PtySensor::~PtySensor() {
    unplug();
    unlink(link_path_.c_str());
    ::close(reserved_slave_);
}

void PtySensor::send(const Bytes &bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("pty write failed");
        pollfd pfd{master_, POLLOUT, 0};
        poll(&pfd, 1, 100);
    }
}

std::size_t PtySensor::send_some(const Bytes &bytes) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

Bytes PtySensor::received(std::chrono::milliseconds wait) {
    Bytes got;
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(wait.count())) <= 0)
        return got;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            return got;
        got.append(chunk, static_cast<std::size_t>(n));
    }
}

bool PtySensor::await_probe(std::chrono::milliseconds give_up) {
    // Poll in short steps, so that the deadline is kept whatever the line does.
    auto deadline = std::chrono::steady_clock::now() + give_up;
    while (std::chrono::steady_clock::now() < deadline) {
        if (received(std::chrono::milliseconds{5}).find(sensor_bytes::kProbe) != Bytes::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return false;
}

bool PtySensor::answer_probe(char answer, std::chrono::milliseconds delay,
                             std::chrono::milliseconds give_up) {
    if (!await_probe(give_up))
        return false;
    std::this_thread::sleep_for(delay);
    send(Bytes(1, answer));
    return true;
}

int PtySensor::fill_line(char filler) {
    int fd = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw std::runtime_error("cannot open the program's side of the line");
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const Bytes chunk(4096, filler);
    // The line passes what it holds on to the sensor's side a moment after it has said "full":
    // it is full once it has stayed so for a while.
    int full_for = 0;
    while (full_for < 5) {
        ssize_t n = ::write(fd, chunk.data(), chunk.size());
        if (n > 0) {
            full_for = 0;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        ++full_for;
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    return fd;
}

bool PtySensor::opened_by_program() const { return opened_by(getpid()); }

bool PtySensor::opened_by(pid_t pid) const {
    const std::string fd_dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR *fds = opendir(fd_dir.c_str());
    if (!fds)
        return false;
    bool found = false;
    const std::string reserved = std::to_string(reserved_slave_);
    while (dirent *entry = readdir(fds)) {
        if (pid == getpid() && entry->d_name == reserved)
            continue;
        std::string fd_path = fd_dir + "/" + entry->d_name;
        char target[256];
        ssize_t n = readlink(fd_path.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == slave_path_)
            found = true;
    }
    closedir(fds);
    return found;
}

void PtySensor::unplug() {
    if (master_ < 0)
        return;
    ::close(master_);
    master_ = -1;
}

OpenCounter::OpenCounter(const std::string &slave_path) {
    notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes are watched too: the system merges a notice into the one before when both are
    // alike, so two opens without a close between would count once.
    if (notices_ >= 0)
        watch_ = inotify_add_watch(notices_, slave_path.c_str(), IN_OPEN | IN_CLOSE);
}

OpenCounter::~OpenCounter() {
    if (notices_ >= 0)
        ::close(notices_);
}

int OpenCounter::opens() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(notices_, buffer, sizeof buffer);
        if (n <= 0)
            return opens_;
        for (ssize_t at = 0; at < n;) {
            const auto *notice = reinterpret_cast<const inotify_event *>(buffer + at);
            if (notice->mask & IN_OPEN)
                ++opens_;
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
        }
    }
}

void open_link(SerialPort &port, const std::string &path) {
    port.open(path);
    use_link_settings(port);
}

int open_descriptor_count() {
    DIR *fds = opendir("/proc/self/fd");
    int count = 0;
    while (dirent *entry = readdir(fds))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(fds);
    return count - 1; // the listing's own descriptor
}

std::thread answer_probe_later(PtySensor &sensor, char answer, std::chrono::milliseconds delay,
                               std::chrono::milliseconds give_up) {
    return std::thread(
        [&sensor, answer, delay, give_up] { sensor.answer_probe(answer, delay, give_up); });
}
