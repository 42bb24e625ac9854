/*
 * Runs one QEMU guest as a child process and talks to it over two Unix sockets, one to the guest's
 * command console and one to QEMU's monitor. The constructor joins the boot archives, starts QEMU
 * and returns once the guest has said it is ready. Commands go out numbered, and their replies
 * gather in a shared buffer until a wait picks its own number out of the finished ones. Monitor
 * commands are strictly question and answer: the next prompt marks the end of an answer. Adapters
 * are built on these, as a serial line plus a USB device, and must be taken apart in the reverse
 * order.
 */
#include "guest_vm.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The guest boots in about half a minute of a busy machine's time under TCG.
constexpr auto kBootBound = 180s;

// QEMU makes its sockets some time after it starts, so a failed connect is retried every 50 ms on
// a new socket until `bound` has passed.
int connect_unix(const fs::path &path, std::chrono::milliseconds bound) {
    auto deadline = Clock::now() + bound;
    for (;;) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            return fd;
        ::close(fd);
        if (Clock::now() > deadline)
            throw std::runtime_error("QEMU never opened " + path.string());
        std::this_thread::sleep_for(50ms);
    }
}

// What arrived on `fd` within `wait`; throws when the other end closed.
std::string receive(int fd, std::chrono::milliseconds wait, bool lines = false) {
    // An empty result means that nothing came in time, not that the link ended, so the callers
    // loop against deadlines of their own.
    pollfd state{fd, POLLIN, 0};
    if (poll(&state, 1, static_cast<int>(wait.count())) <= 0)
        return {};
    char chunk[4096];
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0)
        throw std::runtime_error("QEMU closed its socket");
    std::string text(chunk, static_cast<std::size_t>(n));
    // A console that still turns line ends into CR LF.
    if (lines)
        std::erase(text, '\r');
    return text;
}

// A write may take just part of the text; `sent` carries the position on, and a write interrupted
// by a signal is tried again.
void send_all(int fd, const std::string &text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("QEMU's socket refused a write");
        sent += static_cast<std::size_t>(n);
    }
}

// The monitor redraws its line with terminal escapes; the words alone.
std::string without_escapes(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            // For ESC [ K, the inner loop steps from the bracket to the K, the letter that ends
            // the sequence, and the outer loop's increment passes it. An escape without a bracket
            // loses the one character after it.
            ++i;
            if (i < text.size() && text[i] == '[')
                while (i + 1 < text.size() && !std::isalpha(static_cast<unsigned char>(text[i])))
                    ++i;
            continue;
        }
        if (text[i] != '\r')
            out += text[i];
    }
    return out;
}

} // namespace

GuestVm::GuestVm(const fs::path &guest_dir, const fs::path &programs, const fs::path &work)
    : work_(work) {
    fs::create_directories(work_);
    // The block below closes the stream, so the archive is wholly written before QEMU opens it.
    const fs::path initrd = work_ / "initrd.gz";
    {
        // The kernel unpacks archives laid one after another, the later over the earlier.
        std::ofstream out(initrd, std::ios::binary);
        for (const fs::path &part : {guest_dir / "base.cpio.gz", programs}) {
            std::ifstream in(part, std::ios::binary);
            if (!in)
                throw std::runtime_error("cannot read " + part.string());
            out << in.rdbuf();
        }
    }
    for (const char *name : {"control.sock", "monitor.sock"})
        fs::remove(work_ / name);
    // The boot time counts from here, without the writing of the archive, to the guest's ready
    // line.
    const auto started = Clock::now();
    qemu_.setProgram("qemu-system-x86_64");
    // With panic=-1 the kernel reboots at once when it panics, and -no-reboot makes QEMU exit
    // instead. A guest that dies while booting thus closes its sockets, and receive() throws
    // without waiting for the whole bound.
    qemu_.setArguments({
        "-M", "q35", "-m", "384", "-smp", "1", "-display", "none", "-no-reboot",
        "-kernel", QString::fromStdString((guest_dir / "vmlinuz").string()),
        "-initrd", QString::fromStdString(initrd.string()),
        // The kernel's check of the timer fails now and then on a busy machine under TCG.
        "-append", "console=ttyS0 quiet panic=-1 no_timer_check",
        "-serial", QString::fromStdString("file:" + (work_ / "console.log").string()),
        // The commands' own line: a virtio console, which loses nothing, unlike the emulated
        // UART's receive queue under a long line.
        "-device", "virtio-serial-pci",
        "-chardev", QString::fromStdString("socket,id=control,path=" +
                                           (work_ / "control.sock").string() +
                                           ",server=on,wait=off"),
        "-device", "virtconsole,chardev=control",
        "-monitor", QString::fromStdString("unix:" + (work_ / "monitor.sock").string() +
                                           ",server=on,wait=off"),
        // Ports 2 to 4 take adapters; port 1 a hub with eight more.
        "-device", "qemu-xhci,id=xhci", "-device", "usb-hub,bus=xhci.0,port=1,id=hub",
    });
    qemu_.setStandardOutputFile(QString::fromStdString((work_ / "qemu.log").string()));
    qemu_.setStandardErrorFile(QString::fromStdString((work_ / "qemu.log").string()),
                               QIODevice::Append);
    qemu_.start();
    if (!qemu_.waitForStarted(10000))
        throw std::runtime_error("qemu-system-x86_64 did not start");
    // The destructor does not run for a constructor that throws, so QEMU is ended here before the
    // exception goes on.
    try {
        await_boot();
    } catch (const std::exception &) {
        qemu_.kill();
        qemu_.waitForFinished(5000);
        throw;
    }
    boot_time_ = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
}

void GuestVm::await_boot() {
    control_ = connect_unix(work_ / "control.sock", 20s);
    monitor_ = connect_unix(work_ / "monitor.sock", 20s);
    // Takes QEMU's greeting and first prompt off the socket; left there, they would pass for the
    // answer to the first monitor command.
    read_monitor_until_prompt();
    auto deadline = Clock::now() + kBootBound;
    while (control_text_.find("ready\n") == std::string::npos) {
        if (Clock::now() > deadline)
            throw std::runtime_error("the guest was not up within " +
                                     std::to_string(kBootBound.count()) + " s; its console:\n" +
                                     console_log());
        control_text_ += receive(control_, 200ms, true);
    }
    // Drops the six characters of the ready line and what came before it, so that the buffer
    // starts where the first reply will.
    control_text_.erase(0, control_text_.find("ready\n") + 6);
}

GuestVm::~GuestVm() {
    try {
        send_all(control_, "poweroff\n");
    } catch (const std::exception &) {
    }
    if (!qemu_.waitForFinished(20000)) {
        qemu_.kill();
        qemu_.waitForFinished(5000);
    }
    ::close(control_);
    ::close(monitor_);
}

int GuestVm::start(const std::string &command) {
    if (command.find('\n') != std::string::npos)
        throw std::invalid_argument("a guest command is one line");
    // Numbers start at 1, which leaves 0 in read_control() to mean that a reply named none.
    int id = next_id_++;
    started_[id] = Clock::now();
    send_all(control_, std::to_string(id) + " " + command + "\n");
    return id;
}

// Moves each complete reply from the buffer to runs_; a partial one stays for the next call.
// "begin 3", "o hi", "end 3 0" becomes run 3 with output "hi" and status 0. The prefixes "o " and
// "e " keep a command's own output from passing for an "end" line.
void GuestVm::read_control(std::chrono::milliseconds wait) {
    control_text_ += receive(control_, wait, true);
    // Replies come whole, one at a time: "begin ID", its lines, "end ID STATUS".
    for (;;) {
        std::size_t end = control_text_.find("\nend ");
        if (end == std::string::npos)
            return;
        std::size_t line_end = control_text_.find('\n', end + 1);
        if (line_end == std::string::npos)
            return;
        const std::string whole = control_text_.substr(0, line_end);
        std::istringstream reply(whole);
        control_text_.erase(0, line_end + 1);
        std::string line;
        GuestRun run;
        int id = 0;
        while (std::getline(reply, line)) {
            if (line.rfind("begin ", 0) == 0)
                id = std::atoi(line.c_str() + 6);
            else if (line.rfind("o ", 0) == 0)
                run.out += line.substr(2) + "\n";
            else if (line.rfind("e ", 0) == 0)
                run.err += line.substr(2) + "\n";
            else if (line.rfind("end ", 0) == 0) {
                std::istringstream words(line.substr(4));
                words >> id >> run.status;
                run.ended = true;
            }
        }
        if (id == 0 || !started_.count(id))
            throw std::runtime_error("the guest's reply is garbled: " + whole);
        run.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                         started_[id]);
        runs_[id] = run;
    }
}

// Replies to other commands that arrive meanwhile stay in runs_ for their own waits. When the
// bound runs out, the result has `ended` false and status -1, and the same id can be waited for
// again. A result is handed out once.
GuestRun GuestVm::wait(int id, std::chrono::milliseconds bound,
                       const std::function<void()> &meanwhile) {
    auto deadline = Clock::now() + bound;
    while (!runs_.count(id) && Clock::now() < deadline) {
        if (meanwhile)
            meanwhile();
        read_control(20ms);
    }
    GuestRun run;
    if (runs_.count(id)) {
        run = runs_[id];
        runs_.erase(id);
    }
    return run;
}

GuestRun GuestVm::run(const std::string &command, std::chrono::milliseconds bound) {
    return wait(start(command), bound);
}

std::string GuestVm::read_monitor_until_prompt() {
    std::string text;
    auto deadline = Clock::now() + 30s;
    while (text.find("(qemu) ") == std::string::npos) {
        if (Clock::now() > deadline)
            throw std::runtime_error("QEMU's monitor did not answer");
        text += receive(monitor_, 100ms);
    }
    return without_escapes(text);
}

std::string GuestVm::monitor(const std::string &command) {
    send_all(monitor_, command + "\n");
    std::string answer = read_monitor_until_prompt();
    // The line echoed back, then QEMU's words, then the next prompt.
    std::size_t echoed = answer.find(command);
    // The echo is cut off before the search for failure words, so a command that contains one of
    // them does not count as failed. The monitor answers in plain text, so those words are the
    // sole sign of an error.
    answer = answer.substr(echoed == std::string::npos ? 0 : echoed + command.size());
    answer = answer.substr(0, answer.rfind("(qemu) "));
    for (const char *failure : {"Error", "error", "failed", "Could not", "not found"})
        if (answer.find(failure) != std::string::npos)
            throw std::runtime_error("QEMU's monitor: " + command + ": " + answer);
    return answer;
}

void GuestVm::plug(const std::string &id, const std::string &tty, const std::string &port,
                   const std::string &serial) {
    // The line comes first because the device refers to it by name. The id is recorded between the
    // two steps, so that unplug_all() still frees the line when device_add fails.
    monitor("chardev-add serial,id=line-" + id + ",path=" + tty);
    plugged_.insert(id);
    monitor("device_add usb-serial,bus=xhci.0,port=" + port + ",chardev=line-" + id + ",id=" + id +
            ",serial=" + serial);
}

void GuestVm::unplug(const std::string &id) {
    plugged_.erase(id);
    monitor("device_del " + id);
    // The line is free once the device has gone.
    auto deadline = Clock::now() + 10s;
    // monitor() throws while QEMU refuses to remove the line, which is taken as "still in use" and
    // tried again every 100 ms; after 10 s the last error goes to the caller.
    for (;;) {
        try {
            monitor("chardev-remove line-" + id);
            return;
        } catch (const std::runtime_error &) {
            if (Clock::now() > deadline)
                throw;
            std::this_thread::sleep_for(100ms);
        }
    }
}

void GuestVm::unplug_all() {
    // A copy, because unplug() erases from plugged_ during the loop and the second loop needs the
    // ids again.
    const std::set<std::string> left = plugged_;
    for (const std::string &id : left) {
        try {
            unplug(id);
        } catch (const std::exception &) {
        }
    }
    // Its line alone, when the adapter did not plug in.
    for (const std::string &id : left) {
        // unplug() throws at device_del when there is no such device and so never reaches the
        // line. For adapters that came out normally this second removal fails, and the error is
        // dropped.
        try {
            monitor("chardev-remove line-" + id);
        } catch (const std::exception &) {
        }
    }
}

// Reads the file anew at each call, so it shows what the guest has written so far; the text is
// empty when the file cannot be opened.
std::string GuestVm::console_log() const {
    std::ifstream in(work_ / "console.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
