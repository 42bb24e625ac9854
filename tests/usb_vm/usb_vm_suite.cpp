// quenlor-setup on real USB serial adapters: a Linux guest under QEMU, with Debian's own kernel
// drivers and udev with the package's rule, meets both families of USB serial devices. Emulated
// FTDI converters (ftdi_sio), whose other end is a sensor played here, on a pseudo-terminal: the
// simulator or the tests' own sensor; they are plugged and pulled through QEMU's monitor. And CDC
// ACM modems (cdc-acm), USB gadgets made inside the guest on dummy_hcd (acm-gadget), with the
// sensor played on the gadget's side in the guest (usb-vm-acm-sensor); they are plugged and pulled
// by binding the gadget to its controller and unbinding it. The guest boots once; the cases run
// the program in the guest and check what it printed and what reached the sensor. Prints a line
// per case and a closing "N passed, N failed"; the exit status is non-zero when a case failed.
//   usb_vm_suite GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR [PART_OF_A_CASE_NAME]
#include "device_link/config_frame.h"
#include "guest_vm.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"
#include "tools/simulator_process.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace sensor_bytes;
using Clock = std::chrono::steady_clock;

namespace {

// TCG runs the guest several times slower than the machine: each wait leaves room.
constexpr auto kGiveUp = 60s;
const QStringList kNetworks{"--network", "Home=s3cret", "--network", "Café Wi-Fi=pw"};

// A simulated sensor on a pseudo-terminal of its own.
struct Simulator {
    QTemporaryDir dir;
    std::unique_ptr<SimulatorProcess> process;
    std::string tty() const { return fs::canonical(dir.path().toStdString() + "/tty.quenlor-sim"); }
};

std::unique_ptr<Simulator> simulator(const QStringList &options = kNetworks) {
    auto sim = std::make_unique<Simulator>();
    sim->process = std::make_unique<SimulatorProcess>(SENSOR_SIM, sim->dir.path(), options);
    if (!sim->process->start())
        throw std::runtime_error("the simulator did not start: " +
                                 sim->process->output().toStdString());
    return sim;
}

std::string describe(const GuestRun &run) {
    if (!run.ended)
        return "it did not end in time";
    return "status " + std::to_string(run.status) + ", " + std::to_string(run.took.count()) +
           " ms; out:\n" + run.out + "err:\n" + run.err;
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The kernel's names of the ports that each driver family gives: converters' (usbserial) and
// CDC ACM modems' (cdc-acm).
constexpr const char *kConverterPorts = "ttyUSB";
constexpr const char *kModemPorts = "ttyACM";

// Waits in the guest until it has `count` ports named `kind`<n> and udev has done with them; its
// tty. names, a line each: "/dev/tty.NAME ttyUSBn".
std::string await_ports(GuestVm &guest, int count, const std::string &kind = kConverterPorts) {
    const std::string ports = "$(ls /dev/" + kind + "* 2>/dev/null | wc -l)";
    GuestRun run = guest.run(
        "i=0; while [ " + ports + " -ne " + std::to_string(count) +
        " ] && [ $i -lt 600 ]; do usleep 100000; i=$((i+1)); done; udevadm settle; "
        "[ " + ports + " -eq " + std::to_string(count) + " ] && "
        "{ for l in /dev/tty.*; do [ -L $l ] && echo $l $(readlink $l); done; true; }");
    if (!run.ended || run.status != 0)
        throw std::runtime_error("the guest did not get " + std::to_string(count) + " " + kind +
                                 " ports: " + describe(run));
    return run.out;
}

// `text` as one word of the guest's shell.
std::string shell_word(const std::string &text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// `text` matched literally in a regular expression.
std::string literal(const std::string &text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

std::string hex(const Bytes &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
        out += std::string{digits[b >> 4], digits[b & 15], ' '};
    return out;
}

// One adapter: its udev name, the sensor found through it, the frame on the line byte for byte,
// and the adapter as ports names it from the guest's sysfs.
std::string one_adapter(GuestVm &guest) {
    auto sim = simulator();
    guest.plug("one", sim->tty(), "2", "QL4711");
    std::string names = await_ports(guest, 1);
    if (!std::regex_search(names, std::regex("^/dev/tty\\.usbserial-QL4711 ttyUSB[0-9]+\n$")))
        return "udev named the adapter:\n" + names;
    GuestRun list = guest.run("quenlor-setup list");
    if (list.status != 0 || list.out != "Home\nCafé Wi-Fi\n")
        return "list: " + describe(list);
    GuestRun ports = guest.run("quenlor-setup ports");
    if (ports.status != 0 || !has(ports.out, "/dev/tty.usbserial-QL4711") ||
        !has(ports.out, "adapter: FTDI FT232") || !has(ports.out, "USB 0403:6001") ||
        !has(ports.out, "serial QL4711"))
        return "ports: " + describe(ports);
    guest.unplug("one");
    await_ports(guest, 0);

    // The frame as the sensor gets it, through the emulated converter and the real driver.
    QTemporaryDir dir;
    PtySensor sensor(dir, "sensor");
    guest.plug("one", sensor.slave_path(), "2", "QL4711");
    await_ports(guest, 1);
    int join = guest.start("printf 's3cret pw\\n' | quenlor-setup join 'Café Wi-Fi' --period '15 min'");
    if (!sensor.answer_probe(kFound, 0ms, kGiveUp))
        return "join never probed the adapter: " + describe(guest.wait(join, kGiveUp));
    Bytes frame;
    auto deadline = Clock::now() + kGiveUp;
    while (frame.find(kEtx) == Bytes::npos && Clock::now() < deadline)
        frame += sensor.received(20ms);
    const Bytes expected = *build_trame("Café Wi-Fi", "s3cret pw", "15 min");
    if (frame != expected)
        return "the sensor got " + hex(frame) + "instead of " + hex(expected);
    sensor.send(Bytes(1, kAck));
    GuestRun joined = guest.wait(join, kGiveUp);
    if (joined.status != 0 || !has(joined.out, "Success!"))
        return "join: " + describe(joined);
    guest.unplug("one");
    await_ports(guest, 0);
    return "";
}

// Seconds of processor time (user and system) that busybox's `time` reports on standard error.
double processor_seconds(const std::string &err) {
    double total = 0;
    std::smatch m;
    for (const char *kind : {"user", "sys"})
        if (std::regex_search(err, m, std::regex(std::string(kind) + "\\s+(\\d+)m ([0-9.]+)s")))
            total += std::stod(m[1]) * 60 + std::stod(m[2]);
    return total;
}

// Waits until the simulator has logged `what`; false when it has not within kGiveUp.
bool await_log(Simulator &sim, const QString &what) {
    auto deadline = Clock::now() + kGiveUp;
    while (!sim.process->output().contains(what)) {
        if (Clock::now() > deadline)
            return false;
        sim.process->process().waitForReadyRead(50);
    }
    return true;
}

// A sensor behind one USB device of the guest, which a case plugs in (each time with a sensor
// of its own behind it) and pulls out, whichever driver meets it.
class PluggedSensor {
  public:
    virtual ~PluggedSensor() = default;
    // Plugs the device in, with a sensor behind it that the simulator's `options` describe.
    virtual void plug(const QStringList &options) = 0;
    void plug() { plug(kNetworks); }
    virtual void unplug() = 0;
    // Waits until the sensor has logged `what`; false when it has not within kGiveUp.
    virtual bool await_log(const std::string &what) = 0;
    // The name the package's udev rule gives the port.
    virtual std::string port() const = 0;
    // The kernel's name of such ports, without the number.
    virtual std::string kind() const = 0;
};

// The simulator's options as words of the guest's shell.
std::string shell_words(const QStringList &options) {
    std::string words;
    for (const QString &option : options)
        words += " " + shell_word(option.toStdString());
    return words;
}

// An emulated FTDI converter, met by ftdi_sio, whose line goes to the simulator here.
class FtdiSensor : public PluggedSensor {
  public:
    FtdiSensor(GuestVm &guest, std::string id, std::string usb_port, std::string serial)
        : guest_(guest), id_(std::move(id)), usb_port_(std::move(usb_port)),
          serial_(std::move(serial)) {}

    using PluggedSensor::plug;
    void plug(const QStringList &options) override {
        sim_ = simulator(options);
        guest_.plug(id_, sim_->tty(), usb_port_, serial_);
    }
    void unplug() override { guest_.unplug(id_); }
    bool await_log(const std::string &what) override {
        return ::await_log(*sim_, QString::fromStdString(what));
    }
    std::string port() const override { return "/dev/tty.usbserial-" + serial_; }
    std::string kind() const override { return kConverterPorts; }

  private:
    GuestVm &guest_;
    std::string id_, usb_port_, serial_;
    std::unique_ptr<Simulator> sim_;
};

// A CDC ACM gadget made in the guest on dummy_hcd's controller `controller` (acm-gadget), met by
// cdc-acm as a modem, with the sensor played on its device side in the guest
// (usb-vm-acm-sensor, started with `flags`) for as long as the gadget lasts, as the firmware of a
// device is; each plug-in gives it the simulator's options anew. Unplugged, the gadget is unbound
// from its controller; it is taken apart when the object goes.
class AcmSensor : public PluggedSensor {
  public:
    AcmSensor(GuestVm &guest, std::string name, int controller, std::string serial,
              const QStringList &flags = {})
        : guest_(guest), name_(std::move(name)), serial_(std::move(serial)) {
        GuestRun made = guest_.run("acm-gadget make " + name_ + " " + std::to_string(controller) +
                                   " " + shell_word(serial_) + " && acm-gadget sensor " + name_ +
                                   shell_words(flags));
        if (made.status != 0)
            throw std::runtime_error("the gadget " + name_ + " was not made: " + describe(made) +
                                     state());
    }
    ~AcmSensor() override {
        try {
            guest_.run("acm-gadget remove " + name_);
        } catch (const std::exception &) {
        }
    }
    AcmSensor(const AcmSensor &) = delete;
    AcmSensor &operator=(const AcmSensor &) = delete;

    using PluggedSensor::plug;
    void plug(const QStringList &options) override { gadget("plug", options); }
    void unplug() override { gadget("unplug"); }
    bool await_log(const std::string &what) override {
        return guest_
                   .run("i=0; until grep -q " + shell_word(what) + " " + log_file() +
                        " || [ $i -ge 600 ]; do usleep 100000; i=$((i+1)); done; grep -q " +
                        shell_word(what) + " " + log_file())
                   .status == 0;
    }
    // What the sensor logged.
    std::string log() { return guest_.run("cat " + log_file()).out; }
    std::string port() const override {
        return serial_.empty() ? "/dev/tty.ttyACM" : "/dev/tty.usbmodem" + serial_;
    }
    std::string kind() const override { return kModemPorts; }

  private:
    std::string log_file() const { return "/tmp/sensor-" + name_ + ".log"; }

    void gadget(const std::string &command, const QStringList &options = {}) {
        GuestRun run = guest_.run("acm-gadget " + command + " " + name_ + shell_words(options));
        if (run.status != 0)
            throw std::runtime_error("acm-gadget " + command + " " + name_ + ": " + describe(run) +
                                     state());
    }

    // What the guest shows of its gadgets, for a case that failed with one.
    std::string state() {
        return "\nthe guest's busiest processes, the sensor's log and the kernel's:\n" +
               guest_.run("top -bn1 | head -12; cat " + log_file() + "; dmesg | tail -20").out;
    }

    GuestVm &guest_;
    std::string name_, serial_;
};

// What the program must do when the adapter is pulled out while it waits on the line: end at
// once with the wording of a lost link, neither waiting for its time-out nor spinning meanwhile.
std::string ended_as_unplugged(const GuestRun &run, Clock::time_point pulled) {
    auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pulled);
    if (run.status != 4 || !has(run.err, "Lost the link to the sensor"))
        return describe(run);
    // The guest runs several times slower than the machine; a time-out would be 60 s away.
    if (after > 15s)
        return "it ended " + std::to_string(after.count()) + " ms after the adapter was pulled";
    if (processor_seconds(run.err) > 3.0)
        return "it spun: " + std::to_string(processor_seconds(run.err)) + " s of processor time";
    return "";
}

// The device pulled out during a list and while the answer to a frame is awaited; plugged back
// with the same serial number, the sensor is found again through the same name.
std::string unplugged_while_waiting(GuestVm &guest, PluggedSensor &sensor) {
    sensor.plug(kNetworks + QStringList{"--scan-delay-ms", "30000"});
    await_ports(guest, 1, sensor.kind());
    int list = guest.start("time quenlor-setup list");
    if (!sensor.await_log("scanning for"))
        return "list never asked for the networks: " + describe(guest.wait(list, kGiveUp));
    sensor.unplug();
    auto pulled = Clock::now();
    std::string wrong = ended_as_unplugged(guest.wait(list, kGiveUp), pulled);
    if (!wrong.empty())
        return "pulled during a list: " + wrong;
    await_ports(guest, 0, sensor.kind());

    sensor.plug(kNetworks + QStringList{"--join-delay-ms", "30000"});
    std::string names = await_ports(guest, 1, sensor.kind());
    if (!has(names, sensor.port() + " "))
        return "plugged back, the device was named:\n" + names;
    int join = guest.start("printf 's3cret\\n' | time quenlor-setup join Home");
    if (!sensor.await_log("joining for"))
        return "join sent no frame: " + describe(guest.wait(join, kGiveUp));
    sensor.unplug();
    pulled = Clock::now();
    wrong = ended_as_unplugged(guest.wait(join, kGiveUp), pulled);
    if (!wrong.empty())
        return "pulled while the answer was awaited: " + wrong;
    await_ports(guest, 0, sensor.kind());
    return "";
}

// The window in the guest (usb-vm-window, offscreen) prints a line per state it reaches; waits
// until it has printed `count` lines that start with `state`, or has ended. What it printed.
std::string await_window(GuestVm &guest, const std::string &state, int count) {
    GuestRun run = guest.run("i=0; until [ $(grep -c '^" + state + "' /tmp/window.out) -ge " +
                             std::to_string(count) + " ] || [ -e /tmp/window.end ] || "
                             "[ $i -ge 900 ]; do usleep 100000; i=$((i+1)); done; "
                             "cat /tmp/window.out");
    return run.out;
}

int count_lines(const std::string &text, const std::string &start) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        n += line.rfind(start, 0) == 0;
    return n;
}

// Pulls the device out once the window has found the sensor `found` times; the window must go
// back to waiting at once. Empty when it did; else what it printed, and why.
std::string pull_and_await_waiting(GuestVm &guest, PluggedSensor &sensor, int times) {
    sensor.unplug();
    const auto pulled = Clock::now();
    std::string said = await_window(guest, "waiting", times);
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pulled);
    if (count_lines(said, "waiting") < times)
        return "the window did not go back to waiting:\n" + said;
    // Its time-outs are 60 s; the guest is several times slower than the machine.
    if (after > 15s)
        return "the window went back to waiting " + std::to_string(after.count()) +
               " ms after the device was pulled:\n" + said;
    await_ports(guest, 0, sensor.kind());
    return "";
}

// The window's own flow: the device pulled out at rest, while Scan waits for the list and while
// the answer to a frame is awaited; after each, the window waits for a sensor again, and plugged
// back with the same serial number the sensor is found again under the same name.
std::string window_flow_when_unplugged(GuestVm &guest, PluggedSensor &sensor) {
    const std::string port = sensor.port();
    sensor.plug();
    await_ports(guest, 1, sensor.kind());
    int window = guest.start("rm -f /tmp/window.end; QT_QPA_PLATFORM=offscreen usb-vm-window flow "
                             ">/tmp/window.out 2>/tmp/window.err; status=$?; touch /tmp/window.end; "
                             "cat /tmp/window.out; exit $status");
    auto ended = [&] { return describe(guest.wait(window, kGiveUp)); };
    if (count_lines(await_window(guest, "found", 1), "found " + port) != 1)
        return "the window did not find the sensor: " + ended();
    std::string wrong = pull_and_await_waiting(guest, sensor, 1);
    if (!wrong.empty())
        return "pulled at rest: " + wrong;

    sensor.plug(kNetworks + QStringList{"--scan-delay-ms", "30000"});
    if (count_lines(await_window(guest, "found", 2), "found " + port) != 2)
        return "plugged back, the sensor was not found again: " + ended();
    if (!sensor.await_log("scanning for"))
        return "Scan asked for no list: " + ended();
    wrong = pull_and_await_waiting(guest, sensor, 2);
    if (!wrong.empty())
        return "pulled during a Scan: " + wrong;

    sensor.plug(kNetworks + QStringList{"--join-delay-ms", "30000"});
    // Pulled once OK has sent the frame and the result dialog waits for the answer.
    if (count_lines(await_window(guest, "awaiting", 1), "awaiting") != 1 ||
        !sensor.await_log("joining for"))
        return "OK sent no frame: " + ended();
    wrong = pull_and_await_waiting(guest, sensor, 3);
    if (!wrong.empty())
        return "pulled while the answer was awaited: " + wrong;

    sensor.plug();
    GuestRun run = guest.wait(window, kGiveUp);
    const std::string waiting = "waiting Waiting for Quenlor device connection\\.*\n";
    const std::string found = "found " + literal(port) + "\n";
    if (run.status != 0 ||
        !std::regex_match(run.out, std::regex(found + waiting + found + waiting + found +
                                              "listed 2\nawaiting Connecting\\.\\.\\.\n" + waiting +
                                              "result The sensor was disconnected\\.\n" + found)))
        return describe(run);
    sensor.unplug();
    await_ports(guest, 0, sensor.kind());
    return "";
}

// join --all --watch: a sensor set up, its adapter pulled out while the program waits for more,
// and plugged back: it is set up again under the same name.
std::string watch_sets_up_one_plugged_back(GuestVm &guest) {
    auto sim = simulator();
    guest.plug("watched", sim->tty(), "3", "QLW1");
    await_ports(guest, 1);
    // Its output goes to a file as well, where the guest waits for the first answer's line.
    int watch = guest.start("printf 's3cret\\n' | quenlor-setup join Home --all --watch "
                            "--find-timeout 20 >/tmp/watch.out; status=$?; cat /tmp/watch.out; "
                            "exit $status");
    GuestRun first = guest.run("i=0; until grep -q joined /tmp/watch.out 2>/dev/null || "
                               "[ $i -ge 600 ]; do usleep 100000; i=$((i+1)); done; "
                               "grep joined /tmp/watch.out");
    if (first.status != 0)
        return "the first sensor was not set up: " + describe(guest.wait(watch, kGiveUp));
    guest.unplug("watched");
    await_ports(guest, 0);
    sim = simulator();
    guest.plug("watched", sim->tty(), "3", "QLW1");
    await_ports(guest, 1);
    if (!await_log(*sim, "joining for"))
        return "the sensor plugged back was not set up: " + describe(guest.wait(watch, kGiveUp));
    GuestRun run = guest.wait(watch, 2 * kGiveUp);
    const std::string line = "/dev/tty.usbserial-QLW1 (serial QLW1): joined\n";
    if (run.status != 0 || run.out != line + line + "2 of 2 sensors joined\n" ||
        !has(run.err, "/dev/tty.usbserial-QLW1 went away"))
        return describe(run);
    guest.unplug("watched");
    await_ports(guest, 0);
    return "";
}

// Two devices with the factory serial number "0001" and one with none, plugged in as
// `devices`: each gets a name of its own, and join --all sets up all three. The one without a
// serial number has the kernel's name; the two others say their serial number, with their USB
// device's place on the bus (`places`, a regular expression) where they share it.
std::string same_serial_numbers(GuestVm &guest,
                                const std::vector<std::unique_ptr<PluggedSensor>> &devices,
                                const std::string &places) {
    for (const auto &device : devices)
        device->plug();
    const std::string kind = devices.front()->kind();
    std::string names = await_ports(guest, 3, kind);
    const std::regex bare("/dev/tty\\." + kind + "[0-9]+");
    const std::regex twin(literal(devices.front()->port()) + "(-" + places + ")?");
    std::set<std::string> links, ports;
    int bare_names = 0;
    int twin_names = 0;
    std::istringstream lines(names);
    std::string link, port;
    while (lines >> link >> port) {
        links.insert(link);
        ports.insert(port);
        bare_names += std::regex_match(link, bare) && link == "/dev/tty." + port;
        twin_names += std::regex_match(link, twin);
    }
    std::string wrong;
    if (links.size() != 3 || ports.size() != 3 || bare_names != 1 || twin_names != 2)
        wrong = "three devices, not three names of their own:\n" + names;
    if (wrong.empty()) {
        GuestRun run = guest.run("printf 's3cret\\n' | quenlor-setup join Home --all");
        if (run.status != 0 || !has(run.out, "3 of 3 sensors joined"))
            wrong = "join --all: " + describe(run);
    }
    for (const auto &device : devices)
        device->unplug();
    await_ports(guest, 0, kind);
    return wrong;
}

// An account that is not in the port's group: ports and the window's "Sensor not found" say the
// port is refused, name the group and the command that grants it; in the group, the account finds
// the sensor, with quenlor-setup and with the window.
std::string refused_to_another_account(GuestVm &guest) {
    auto sim = simulator();
    guest.plug("refused", sim->tty(), "2", "QLR1");
    await_ports(guest, 1);
    std::string wrong;
    GuestRun outside = guest.run("cd /home/visitor && su visitor -c 'quenlor-setup ports'");
    const std::string all = outside.out + outside.err;
    if (outside.status != 2 || !has(all, "/dev/tty.usbserial-QLR1") ||
        !has(all, "permission denied") || !has(all, "group dialout") ||
        !(has(all, "adduser $USER dialout") || has(all, "usermod -aG dialout $USER")))
        wrong = "not in the group, ports: " + describe(outside);
    // The window's "Sensor not found" says the same of the port.
    GuestRun help = guest.run("cd /home/visitor && su visitor -c 'QT_QPA_PLATFORM=offscreen "
                              "usb-vm-window help'");
    if (wrong.empty() &&
        (help.status != 0 || !has(help.out, "\n  /dev/tty.usbserial-QLR1\n    Permission denied") ||
         !has(help.out, "group dialout") || !has(help.out, "sudo usermod -aG dialout $USER")))
        wrong = "not in the group, the window's help: " + describe(help);
    GuestRun inside = guest.run("sed -i 's/^dialout:x:20:$/&visitor/' /etc/group && "
                                "cd /home/visitor && su visitor -c 'quenlor-setup list && "
                                "QT_QPA_PLATFORM=offscreen usb-vm-window find'; status=$?; "
                                "sed -i 's/^dialout:x:20:visitor$/dialout:x:20:/' /etc/group; "
                                "exit $status");
    if (wrong.empty() && (inside.status != 0 || inside.out != "Home\nCafé Wi-Fi\nfound "
                                                              "/dev/tty.usbserial-QLR1\n"))
        wrong = "in the group dialout, list and the window: " + describe(inside);
    guest.unplug("refused");
    await_ports(guest, 0);
    return wrong;
}

// Eight adapters behind a USB hub: join --all sets up all eight.
std::string eight_behind_a_hub(GuestVm &guest) {
    std::vector<std::unique_ptr<Simulator>> sims;
    for (int i = 1; i <= 8; ++i) {
        sims.push_back(simulator());
        guest.plug("hub" + std::to_string(i), sims.back()->tty(), "1." + std::to_string(i),
                   "QLH" + std::to_string(i));
    }
    await_ports(guest, 8);
    std::string wrong;
    GuestRun run = guest.run("printf 's3cret\\n' | quenlor-setup join Home --all");
    if (run.status != 0 || !has(run.out, "8 of 8 sensors joined"))
        wrong = describe(run);
    for (int i = 1; i <= 8; ++i)
        guest.unplug("hub" + std::to_string(i));
    await_ports(guest, 0);
    return wrong;
}

std::string ftdi_twins(GuestVm &guest) {
    std::vector<std::unique_ptr<PluggedSensor>> devices;
    devices.push_back(std::make_unique<FtdiSensor>(guest, "twin0", "2", "0001"));
    devices.push_back(std::make_unique<FtdiSensor>(guest, "twin1", "3", "0001"));
    devices.push_back(std::make_unique<FtdiSensor>(guest, "twin2", "4", ""));
    // USB ports 2 and 3 of the xHCI controller's bus 1.
    return same_serial_numbers(guest, devices, "1-[23]");
}

std::string acm_twins(GuestVm &guest) {
    std::vector<std::unique_ptr<PluggedSensor>> devices;
    for (int controller : {0, 1, 2})
        devices.push_back(std::make_unique<AcmSensor>(guest, "twin" + std::to_string(controller),
                                                      controller, controller < 2 ? "0001" : ""));
    // The one port of each dummy_hcd controller's bus.
    return same_serial_numbers(guest, devices, "[0-9]+-1");
}

// The host's control lines as the sensor logged each change, in order ("DTR on, RTS on").
std::vector<std::string> control_lines(const std::string &log) {
    std::vector<std::string> changes;
    std::istringstream lines(log);
    const std::string mark = "control lines: ";
    for (std::string line; std::getline(lines, line);)
        if (std::size_t at = line.find(mark); at != std::string::npos)
            changes.push_back(line.substr(at + mark.size()));
    return changes;
}

// One CDC ACM modem whose sensor, as the firmware of many with native USB does, reads and sends
// nothing until the host raises DTR: its udev name, the sensor found and listed through it, the
// modem as ports names it from the guest's sysfs, join (the frame's fields as the sensor read
// them) and the window finding it. What the program does with the lines is a choice kept here: it
// leaves them to the system, which raises DTR and RTS as the port opens, before the first byte,
// holds them while it is open and drops them as it closes.
std::string one_modem_under_dtr(GuestVm &guest) {
    AcmSensor sensor(guest, "modem", 0, "QLACM1", {"--dtr-only"});
    sensor.plug();
    std::string names = await_ports(guest, 1, kModemPorts);
    if (!std::regex_search(names, std::regex("^/dev/tty\\.usbmodemQLACM1 ttyACM[0-9]+\n$")))
        return "udev named the modem:\n" + names;
    GuestRun list = guest.run("quenlor-setup list");
    if (list.status != 0 || list.out != "Home\nCafé Wi-Fi\n")
        return "list: " + describe(list) + "the sensor's log:\n" + sensor.log();
    GuestRun ports = guest.run("quenlor-setup ports");
    if (ports.status != 0 || !has(ports.out, "/dev/tty.usbmodemQLACM1") ||
        !has(ports.out, "Quenlor sensor") || !has(ports.out, "USB 1209:0001") ||
        !has(ports.out, "serial QLACM1"))
        return "ports: " + describe(ports);
    GuestRun join = guest.run("printf 'pw\\n' | quenlor-setup join 'Café Wi-Fi' --period '15 min' "
                              "&& QT_QPA_PLATFORM=offscreen usb-vm-window find");
    if (join.status != 0 || !has(join.out, "Success!") ||
        !has(join.out, "\nfound /dev/tty.usbmodemQLACM1\n"))
        return "join and the window: " + describe(join);
    // The last close's request reaches the sensor after the program has ended.
    guest.run("i=0; until grep 'control lines' /tmp/sensor-modem.log | tail -1 | grep -q "
              "'DTR off' || [ $i -ge 600 ]; do usleep 100000; i=$((i+1)); done");
    const std::string log = sensor.log();
    if (!has(log, "configuration frame: name \"Café Wi-Fi\"") ||
        !has(log, "period \"15 min\"") || !has(log, "password matches"))
        return "the sensor read another frame:\n" + log;
    std::vector<std::string> changes = control_lines(log);
    // The driver may drop the lines once as it binds, before any program opens the port.
    if (!changes.empty() && changes.front() == "DTR off, RTS off")
        changes.erase(changes.begin());
    // ports opens the port as well; list, join and the window at least once each.
    bool alternate = changes.size() >= 6 && changes.size() % 2 == 0;
    for (std::size_t i = 0; alternate && i < changes.size(); ++i)
        alternate = changes[i] == (i % 2 == 0 ? "DTR on, RTS on" : "DTR off, RTS off");
    if (!alternate || has(log, "DTR is low"))
        return "the lines were not raised at each open and dropped at each close:\n" + log;
    sensor.unplug();
    await_ports(guest, 0, kModemPorts);
    return "";
}

using Check = std::string (*)(GuestVm &, PluggedSensor &);

// `check` on an FTDI converter at USB port 2.
std::function<std::string(GuestVm &)> on_ftdi(Check check, std::string id, std::string serial) {
    return [=](GuestVm &guest) {
        FtdiSensor sensor(guest, id, "2", serial);
        return check(guest, sensor);
    };
}

// `check` on a CDC ACM gadget on dummy_hcd's first controller.
std::function<std::string(GuestVm &)> on_acm(Check check, std::string name, std::string serial) {
    return [=](GuestVm &guest) {
        AcmSensor sensor(guest, name, 0, serial);
        return check(guest, sensor);
    };
}

struct Case {
    std::string name;
    std::function<std::string(GuestVm &)> run;
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: usb_vm_suite GUEST_DIR PROGRAMS_ARCHIVE WORK_DIR [PART_OF_A_CASE_NAME]\n");
        return 2;
    }
    // Each FTDI converter's case, and beside it the same on a CDC ACM modem where it applies.
    const std::vector<Case> cases{
        {"one_adapter_named_found_and_frame_byte_for_byte", one_adapter},
        {"acm_modem_under_dtr_named_found_and_joined", one_modem_under_dtr},
        {"unplugged_during_a_list_and_an_awaited_answer",
         on_ftdi(unplugged_while_waiting, "gone", "QL0815")},
        {"acm_unplugged_during_a_list_and_an_awaited_answer",
         on_acm(unplugged_while_waiting, "gone", "QL0815")},
        {"window_flow_when_unplugged", on_ftdi(window_flow_when_unplugged, "window", "QLWIN")},
        {"acm_window_flow_when_unplugged", on_acm(window_flow_when_unplugged, "window", "QLWIN")},
        {"watch_sets_up_one_plugged_back", watch_sets_up_one_plugged_back},
        {"same_serial_numbers_get_names_of_their_own", ftdi_twins},
        {"acm_same_serial_numbers_get_names_of_their_own", acm_twins},
        {"refused_to_an_account_outside_the_group", refused_to_another_account},
        {"eight_adapters_behind_a_hub", eight_behind_a_hub},
    };
    int passed = 0;
    int failed = 0;
    try {
        GuestVm guest(argv[1], argv[2], argv[3]);
        std::printf("guest up in %lld ms\n", static_cast<long long>(guest.boot_time().count()));
        for (const Case &c : cases) {
            if (argc == 5 && !has(c.name, argv[4]))
                continue;
            auto start = Clock::now();
            std::string why;
            try {
                why = c.run(guest);
            } catch (const std::exception &error) {
                why = error.what();
            }
            // What a failed case left plugged in would take the next case's USB ports.
            guest.unplug_all();
            auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            std::printf("%s %s (%lld ms)%s%s\n", why.empty() ? "PASS" : "FAIL", c.name.c_str(),
                        static_cast<long long>(took.count()), why.empty() ? "" : "\n    ",
                        why.c_str());
            std::fflush(stdout);
            ++(why.empty() ? passed : failed);
        }
    } catch (const std::exception &error) {
        std::printf("FAIL the guest could not run: %s\n", error.what());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
