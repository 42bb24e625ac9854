// Runs in the guest: plays the sensor on the serial port of a USB CDC ACM gadget (/dev/ttyGS<n>),
// the device side of a modem that the guest's own cdc-acm driver meets on the other side of
// dummy_hcd. It answers as the simulator does (the same protocol code and options), and it reads
// what the host does with its control lines: Linux's cdc-acm sends DTR and RTS to the device in a
// SET_CONTROL_LINE_STATE request, which the gadget's tty does not pass on, so the request is read
// from usbmon's text of the gadget's bus. usbmon records the request as the host submits it,
// before the host's open returns and so before its first byte: every request recorded is read
// before the bytes that came with them are looked at. usbmon's text cannot be waited for with
// select() (it has no poll), so it is also read every kLinesLook. Every change is logged ("control lines: DTR on, RTS on"),
// and with --dtr-only the sensor behaves like firmware that waits for a terminal: it reads
// nothing and sends nothing while DTR is low. When the gadget is unplugged its tty hangs up; the
// sensor opens it again and waits for the host to come back. Runs until it is killed.
//   usb-vm-acm-sensor TTY [--lines USBMON_TEXT] [--dtr-only] [--thousand-names] [SIMULATOR_OPTIONS]
#include "bench/thousand_names.h"
#include "sensor_sim/exchange_log.h"
#include "sensor_sim/line_output.h"
#include "sensor_sim/options.h"
#include "sensor_sim/sensor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/select.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// The host's control lines as the SET_CONTROL_LINE_STATE request's value carries them.
constexpr unsigned kDtr = 1;
constexpr unsigned kRts = 2;

constexpr std::chrono::milliseconds kLinesLook{50};

[[noreturn]] void fail(const std::string &what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The value of a SET_CONTROL_LINE_STATE request that the host submitted, from a line of usbmon's
// text: "TAG TIME S Co:BUS:DEV:0 s 21 22 VALUE INDEX LENGTH ..." (a class request to an
// interface, request 0x22).
std::optional<unsigned> control_line_state(const std::string &line) {
    std::istringstream words(line);
    std::string tag, time, event, address, setup, type, request, value;
    if (!(words >> tag >> time >> event >> address >> setup >> type >> request >> value))
        return std::nullopt;
    if (event != "S" || !address.starts_with("Co:") || setup != "s" || type != "21" ||
        request != "22")
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(value, nullptr, 16));
}

int open_raw(const std::string &tty) {
    int fd = open(tty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("open " + tty);
    // The gadget's tty echoes and edits lines by default, as a terminal does.
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        fail("read settings of " + tty);
    cfmakeraw(&tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        fail("make " + tty + " raw");
    return fd;
}

struct Settings {
    std::string tty;
    std::string options_file; // the simulator's options, one a line
    std::string lines;        // usbmon's text of the gadget's bus; empty: the lines are not watched
    bool dtr_only = false;
    bool thousand_names = false;
};

Settings parse_settings(int argc, char **argv) {
    if (argc < 3)
        throw std::invalid_argument("usage: usb-vm-acm-sensor TTY OPTIONS_FILE [--lines USBMON_TEXT] "
                                    "[--dtr-only] [--thousand-names]");
    Settings settings;
    settings.tty = argv[1];
    settings.options_file = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines" && i + 1 < argc)
            settings.lines = argv[++i];
        else if (arg == "--dtr-only")
            settings.dtr_only = true;
        else if (arg == "--thousand-names")
            settings.thousand_names = true;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    if (settings.dtr_only && settings.lines.empty())
        throw std::invalid_argument("--dtr-only needs --lines, where DTR is read");
    return settings;
}

// The simulator's options in `settings.options_file`, as the simulator takes them.
Options read_options(const Settings &settings) {
    std::ifstream file(settings.options_file);
    if (!file)
        throw std::runtime_error("cannot read " + settings.options_file);
    std::vector<std::string> args{"usb-vm-acm-sensor"};
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            args.push_back(line);
    args.push_back(settings.tty);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    Options options = parse_options(static_cast<int>(argv.size()), argv.data());
    if (settings.thousand_names) {
        options.networks.clear();
        for (const Bytes &name : thousand_names())
            options.networks.push_back(Network{name, "s3cret"});
    }
    return options;
}

// SIGHUP writes a byte here: the options are read again.
int reread_pipe[2] = {-1, -1};

void on_hangup_signal(int) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(reread_pipe[1], &byte, 1);
}

class GadgetSensor {
  public:
    GadgetSensor(Settings settings, ExchangeLog &log)
        : settings_(std::move(settings)), options_(read_options(settings_)), log_(log) {
        sensor_.emplace(options_.networks, options_.behaviour, log_);
        tty_ = open_raw(settings_.tty);
        if (pipe(reread_pipe) != 0)
            fail("pipe");
        struct sigaction action {};
        action.sa_handler = on_hangup_signal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGHUP, &action, nullptr);
        if (!settings_.lines.empty()) {
            usbmon_ = open(settings_.lines.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (usbmon_ < 0)
                fail("open " + settings_.lines);
        }
    }

    void serve() {
        const int last = std::max(tty_, reread_pipe[0]);
        if (last >= FD_SETSIZE)
            throw std::runtime_error("descriptor beyond select()'s range");
        for (;;) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(tty_, &readable);
            FD_SET(reread_pipe[0], &readable);
            fd_set writable;
            FD_ZERO(&writable);
            if (!out_.bytes.empty())
                FD_SET(tty_, &writable);
            std::optional<Clock::time_point> wake = next_wake(*sensor_, out_);
            if (usbmon_ >= 0 && (!wake || *wake > Clock::now() + kLinesLook))
                wake = Clock::now() + kLinesLook;
            std::optional<timeval> wait = wait_time(wake);
            int ready = select(std::max(tty_, last) + 1, &readable, &writable, nullptr,
                               wait ? &*wait : nullptr);
            if (ready < 0 && errno != EINTR)
                fail("select");
            if (ready < 0)
                continue;
            if (FD_ISSET(reread_pipe[0], &readable))
                reread_options();
            read_control_lines();
            if (!out_.bytes.empty())
                write_out(tty_, out_, log_);
            if (FD_ISSET(tty_, &readable) && !read_host())
                continue;
            for (const Reply &reply : sensor_->take_due(Clock::now())) {
                if (listening())
                    send(tty_, reply, out_, log_);
                else
                    log_.note("DTR is low: " + reply.what + " not sent");
            }
        }
    }

  private:
    bool listening() const { return !settings_.dtr_only || (lines_ & kDtr) != 0; }

    void reread_options() {
        char byte = 0;
        if (read(reread_pipe[0], &byte, 1) != 1)
            return;
        options_ = read_options(settings_);
        restart();
        log_.note("options read");
    }

    // Every SET_CONTROL_LINE_STATE request that usbmon has recorded so far.
    void read_control_lines() {
        if (usbmon_ < 0)
            return;
        char chunk[4096];
        for (;;) {
            ssize_t n = read(usbmon_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            usbmon_text_.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = usbmon_text_.find('\n')) != std::string::npos;) {
                if (auto lines = control_line_state(usbmon_text_.substr(0, end)))
                    control_lines(*lines);
                usbmon_text_.erase(0, end + 1);
            }
        }
    }

    void control_lines(unsigned lines) {
        log_.note(std::string("control lines: DTR ") + ((lines & kDtr) ? "on" : "off") +
                  ", RTS " + ((lines & kRts) ? "on" : "off"));
        // Firmware that waits for DTR starts afresh each time the host raises it.
        if (settings_.dtr_only && (lines & kDtr) != (lines_ & kDtr))
            restart();
        lines_ = lines;
    }

    // False when the host went away: the tty hung up, and is open again for the host's return.
    bool read_host() {
        char chunk[4096];
        ssize_t n = read(tty_, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        if (n <= 0) {
            log_.note("the gadget's tty hung up (unplugged): opening it again");
            close(tty_);
            tty_ = open_raw(settings_.tty);
            lines_ = 0;
            restart();
            return false;
        }
        if (!listening()) {
            log_.note("DTR is low: " + std::to_string(n) + " bytes from the host ignored");
            return true;
        }
        sensor_->receive(std::string(chunk, static_cast<std::size_t>(n)), Clock::now());
        return true;
    }

    void restart() {
        sensor_.emplace(options_.networks, options_.behaviour, log_);
        out_ = Outgoing{};
    }

    Settings settings_;
    Options options_;
    ExchangeLog &log_;
    std::optional<Sensor> sensor_;
    Outgoing out_;
    int tty_ = -1;
    int usbmon_ = -1;
    std::string usbmon_text_;
    unsigned lines_ = 0;
};

} // namespace

int main(int argc, char **argv) {
    try {
        Settings settings = parse_settings(argc, argv);
        const std::string tty = settings.tty;
        ExchangeLog log(std::cout);
        GadgetSensor sensor(std::move(settings), log);
        std::cout << "ready: " << tty << std::endl;
        sensor.serve();
    } catch (const std::exception &e) {
        std::cerr << argv[0] << ": " << e.what() << "\n";
        return 1;
    }
}
