// A Linux guest under QEMU with an emulated xHCI controller, into which the suite plugs emulated
// FTDI USB serial adapters whose other end is a pseudo-terminal of this machine: the guest's own
// kernel drivers (usbserial, ftdi_sio) and udev meet them as they would a real adapter. Commands
// run in the guest through a virtio console (tests/usb_vm/init); adapters are plugged and
// pulled through QEMU's monitor.
#pragma once

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

// How a command in the guest ended, as its shell saw it.
struct GuestRun {
    bool ended = false;
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
    std::chrono::milliseconds took{0};
};

class GuestVm {
  public:
    // Boots the kernel of `guest_dir` with its base archive and `programs` laid over it; `work`
    // holds the sockets and the guest's console log. Throws when the guest is not up in time.
    GuestVm(const std::filesystem::path &guest_dir, const std::filesystem::path &programs,
            const std::filesystem::path &work);
    ~GuestVm();
    GuestVm(const GuestVm &) = delete;
    GuestVm &operator=(const GuestVm &) = delete;

    std::chrono::milliseconds boot_time() const { return boot_time_; }

    // Starts `command` (a shell line) in the guest; the number to wait() for.
    int start(const std::string &command);
    // Waits up to `bound` for command `id` to end; `meanwhile` is called between looks.
    GuestRun wait(int id, std::chrono::milliseconds bound,
                  const std::function<void()> &meanwhile = {});
    GuestRun run(const std::string &command,
                 std::chrono::milliseconds bound = std::chrono::seconds{90});

    // A command for QEMU's monitor; its answer. Throws when QEMU reports an error.
    std::string monitor(const std::string &command);
    // Plugs an FTDI adapter with USB serial number `serial` (none when empty) at USB port `port`
    // ("2", or "1.3" behind the hub at port 1), its line going to the terminal `tty`.
    void plug(const std::string &id, const std::string &tty, const std::string &port,
              const std::string &serial);
    // Pulls it out.
    void unplug(const std::string &id);
    // Pulls out every adapter still plugged in, quietly.
    void unplug_all();

    std::string console_log() const;

  private:
    void await_boot();
    void read_control(std::chrono::milliseconds wait);
    std::string read_monitor_until_prompt();

    std::filesystem::path work_;
    QProcess qemu_;
    int control_ = -1;
    int monitor_ = -1;
    std::string control_text_;
    std::map<int, GuestRun> runs_;
    std::map<int, std::chrono::steady_clock::time_point> started_;
    int next_id_ = 1;
    std::set<std::string> plugged_;
    std::chrono::milliseconds boot_time_{0};
};
