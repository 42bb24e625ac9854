// The Windows programs under Wine, started as a user starts them: the window program on a virtual
// display, driven with the mouse and the keyboard while this side plays the sensor on a
// pseudo-terminal mapped to COM7, and asked from outside whether it answers while a scan waits;
// quenlor-setup.exe against the simulated sensor; and the installer, installed silently, started
// from its Start-menu shortcut and removed again. Prints a line per case and a closing "N passed,
// N failed"; the exit status is non-zero when a case failed.
//   wine_programs_suite BUILD_WINDOWS_DIR WORK_DIR [CASE...]   (the cases named, else all)
#include "device_link/config_frame.h"
#include "pty_sensor.h"
#include "sensor_side.h"
#include "tools/simulator_process.h"
#include "window_answers.h"
#include "wine_session.h"
#include "x_desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace sensor_side;

namespace {

const std::string kPasswordTitle = "Please type your WIFI password";
const std::string kResultTitle = "INFO";
const std::string kSuccessText =
    "Success! Your Quenlor is now connected. Place it in your desired "
    "location to start monitoring your indoor air quality in real time!";

// Where the user clicks, in the windows' content: on each widget, a little inside its corner
// (Scan's in window_answers.h).
constexpr Point kConnect{300, 200};
constexpr Point kFirstRow{40, 160};
constexpr Point kDialogOk{25, 100};
constexpr Point kNotFoundLink{40, 50};

struct Context {
    WineSession &wine;
    XDesktop &desktop;
    fs::path build;       // build-windows/
    fs::path screenshots; // where each case leaves its pictures
};

std::string hex(const Bytes &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
        out += std::string{digits[b >> 4], digits[b & 15], ' '};
    return out;
}

// The text `window` shows once it reads `expected`, looked at every 250 ms for up to `within`
// (the window polls its link, so a change shows within a few polls), its last picture in `png`.
std::string text_once_it_reads(const Context &c, const std::string &window,
                               const std::string &expected, const std::string &png,
                               std::chrono::seconds within = 5s) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (text.find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(250ms);
        c.desktop.shoot(window, png);
        text = XDesktop::read_text(png);
    }
    return text;
}

// One set-up through the password dialog, from Connect to the result dialog's text; why it went
// wrong, or empty.
// The sensor's side once the frame is in: an answer byte, or the sensor pulled out.
constexpr std::optional<char> kPulledOut = std::nullopt;

std::string connect_and_answer(const Context &c, PtySensor &sensor, const std::string &main,
                               const Bytes &network, const std::string &password,
                               std::optional<char> answer, const std::string &expected,
                               const std::string &shot) {
    c.desktop.click(main, kConnect.x, kConnect.y);
    std::string dialog = c.desktop.await_window(kPasswordTitle, kGiveUp);
    if (dialog.empty())
        return "Connect opened no password dialog";
    c.desktop.type(dialog, password);
    c.desktop.shoot(dialog, c.screenshots / (shot + "-password.png"));
    // The dialog's buttons ignore presses for a double-click's time after it opens.
    std::this_thread::sleep_for(1s);
    c.desktop.click(dialog, kDialogOk.x, kDialogOk.y);
    Bytes frame = receive_through(sensor, kEtx, kGiveUp);
    Bytes sent_frame = *build_trame(network, password, "1 min");
    if (frame != sent_frame)
        return "the frame on the line was " + hex(frame) + "instead of " + hex(sent_frame);
    std::string result = c.desktop.await_window(kResultTitle, kGiveUp);
    if (result.empty())
        return "OK opened no INFO dialog";
    if (answer)
        sensor.send(Bytes(1, *answer));
    else
        sensor.unplug();
    const std::string text =
        text_once_it_reads(c, result, expected, c.screenshots / (shot + "-result.png"));
    if (text.find(expected) == std::string::npos)
        return "the INFO dialog read \"" + text + "\", not \"" + expected + "\"";
    c.desktop.click(result, kDialogOk.x, kDialogOk.y);
    if (!c.desktop.await_no_window(kResultTitle, kGiveUp))
        return "the INFO dialog's OK did not close it";
    return "";
}

// The window's start with the sensor on COM7: the probe answered and the window shown. Why it
// went wrong, or empty with `main` naming the window.
std::string await_found_window(const Context &c, PtySensor &sensor, std::string &main) {
    if (!sensor.answer_probe(kFound, 0ms, kGiveUp))
        return "the program never probed COM7";
    main = c.desktop.await_window(kMainTitle, kGiveUp);
    if (main.empty())
        return "no window titled \"" + kMainTitle + "\" showed";
    std::this_thread::sleep_for(500ms);
    return "";
}

// Scan, answered with `list`.
std::string scan_with(const Context &c, PtySensor &sensor, const std::string &main,
                      const Bytes &list) {
    c.desktop.click(main, kScan.x, kScan.y);
    if (receive_through(sensor, kAck, kGiveUp) != Bytes(1, kAck))
        return "Scan did not send the list request alone";
    sensor.send(list);
    std::this_thread::sleep_for(500ms);
    return "";
}

std::string window_sets_up_the_sensor(const Context &c) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "com7");
    c.wine.unmap_ports();
    c.wine.map_port(kSensorPort, sensor.slave_path());
    std::string why;
    WineRun run = c.wine.run(c.build / "ZER-avidu-vez-EZ.exe", {}, kCaseBound, [&] {
        why = [&]() -> std::string {
            std::string main;
            if (std::string wrong = await_found_window(c, sensor, main); !wrong.empty())
                return wrong;
            c.desktop.shoot(main, c.screenshots / "window-1-found.png");
            if (XDesktop::read_text(c.screenshots / "window-1-found.png").find("Device Found!") ==
                std::string::npos)
                return "the window did not say \"Device Found!\"";
            if (std::string wrong = scan_with(c, sensor, main, "\x02Home\nCaf\xE9\n\x03");
                !wrong.empty())
                return wrong;
            // The second row, a name that is not UTF-8, must come back byte for byte.
            c.desktop.click(main, kFirstRow.x, kFirstRow.y);
            c.desktop.key(main, "Down");
            c.desktop.shoot(main, c.screenshots / "window-2-list.png");
            std::string wrong = connect_and_answer(c, sensor, main, "Caf\xE9", "s3cret pw", kAck,
                                                   kSuccessText, "window-3-ack");
            if (!wrong.empty())
                return "ACK: " + wrong;
            wrong = connect_and_answer(c, sensor, main, "Caf\xE9", "wrong", kNak, "ERROR",
                                       "window-4-nak");
            if (!wrong.empty())
                return "NAK: " + wrong;
            c.desktop.key(main, "alt+F4");
            if (!c.desktop.await_no_window(kMainTitle, kGiveUp))
                return "Alt+F4 did not close the main window";
            return "";
        }();
        if (!why.empty())
            c.wine.stop_programs();
    });
    if (why.empty() && run.timed_out)
        why = "the program did not end when its window was closed";
    return why;
}

// The sensor pulled out while the window awaits the answer to its frame: the result says so, as
// it does on Linux, not that the sensor did not answer.
std::string window_says_a_pulled_sensor_was_disconnected(const Context &c) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "com7");
    c.wine.unmap_ports();
    c.wine.map_port(kSensorPort, sensor.slave_path());
    std::string why;
    c.wine.run(c.build / "ZER-avidu-vez-EZ.exe", {}, kCaseBound, [&] {
        why = [&]() -> std::string {
            std::string main;
            if (std::string wrong = await_found_window(c, sensor, main); !wrong.empty())
                return wrong;
            if (std::string wrong = scan_with(c, sensor, main, "\x02Home\n\x03"); !wrong.empty())
                return wrong;
            c.desktop.click(main, kFirstRow.x, kFirstRow.y);
            return connect_and_answer(c, sensor, main, "Home", "s3cret pw", kPulledOut,
                                      "The sensor was disconnected.", "window-5-pulled");
        }();
        c.wine.stop_programs();
    });
    return why;
}

// The sensor pulled out at the other moments a link error can come: while the window waits for
// the network list, where it goes back to waiting for the sensor, and between Connect and OK,
// where OK's frame finds no sensor and says so. (The main window is not read while the dialog
// covers part of it: the picture of a covered window is partly black, which OCR garbles.)
std::string window_goes_back_to_waiting_when_pulled(const Context &c) {
    QTemporaryDir dir;
    auto sensor = std::make_unique<PtySensor>(dir, "com7");
    c.wine.unmap_ports();
    c.wine.map_port(kSensorPort, sensor->slave_path());
    const std::string waiting = "Waiting for Quenlor device connection";
    std::string why;
    c.wine.run(c.build / "ZER-avidu-vez-EZ.exe", {}, kCaseBound, [&] {
        why = [&]() -> std::string {
            std::string main;
            if (std::string wrong = await_found_window(c, *sensor, main); !wrong.empty())
                return wrong;
            c.desktop.click(main, kScan.x, kScan.y);
            if (receive_through(*sensor, kAck, kGiveUp) != Bytes(1, kAck))
                return "Scan did not send the list request";
            sensor->unplug();
            std::string text =
                text_once_it_reads(c, main, waiting, c.screenshots / "window-6-pulled-in-scan.png");
            if (text.find(waiting) == std::string::npos)
                return "pulled during a scan, the window read \"" + text + "\"";

            // Plugged back (a new line on the same COM7), then pulled with the dialog open.
            sensor = std::make_unique<PtySensor>(dir, "com7-again");
            c.wine.map_port(kSensorPort, sensor->slave_path());
            if (std::string wrong = await_found_window(c, *sensor, main); !wrong.empty())
                return "plugged back: " + wrong;
            if (std::string wrong = scan_with(c, *sensor, main, "\x02Home\n\x03"); !wrong.empty())
                return wrong;
            c.desktop.click(main, kFirstRow.x, kFirstRow.y);
            c.desktop.click(main, kConnect.x, kConnect.y);
            const std::string dialog = c.desktop.await_window(kPasswordTitle, kGiveUp);
            if (dialog.empty())
                return "Connect opened no password dialog";
            c.desktop.type(dialog, "s3cret pw");
            sensor->unplug();
            // The dialog's buttons ignore presses for a double-click's time after it opens. The
            // window may see the sensor gone before OK or only when OK's frame fails: either
            // way OK must say so.
            std::this_thread::sleep_for(1s);
            c.desktop.click(dialog, kDialogOk.x, kDialogOk.y);
            const std::string result = c.desktop.await_window(kResultTitle, kGiveUp);
            if (result.empty())
                return "OK opened no INFO dialog";
            const std::string disconnected = "The sensor was disconnected.";
            text = text_once_it_reads(c, result, disconnected,
                                      c.screenshots / "window-8-ok-after-pull.png");
            if (text.find(disconnected) == std::string::npos)
                return "OK after the pull read \"" + text + "\"";
            return "";
        }();
        c.wine.stop_programs();
    });
    return why;
}

// No sensor, two ports that stay silent: "Sensor not found?" lists both by their COM names, as
// silent, and never says that no port was found under that list.
std::string window_explains_silent_com_ports(const Context &c) {
    QTemporaryDir dir;
    PtySensor first(dir, "com1"), third(dir, "com3");
    c.wine.unmap_ports();
    c.wine.map_port(1, first.slave_path());
    c.wine.map_port(3, third.slave_path());
    std::string why;
    c.wine.run(c.build / "ZER-avidu-vez-EZ.exe", {}, kCaseBound, [&] {
        why = [&]() -> std::string {
            const std::string main = c.desktop.await_window(kMainTitle, kGiveUp);
            if (main.empty())
                return "no window titled \"" + kMainTitle + "\" showed";
            const std::string png = c.screenshots / "window-9-not-found-link.png";
            const std::string link = "Sensor not found?";
            // The link comes once the window has waited a while (10 s).
            if (text_once_it_reads(c, main, link, png, 30s).find(link) == std::string::npos)
                return "the window never offered \"" + link + "\"";
            c.desktop.click(main, kNotFoundLink.x, kNotFoundLink.y);
            const std::string dialog = c.desktop.await_window("Sensor not found", kGiveUp);
            if (dialog.empty())
                return "the link opened no \"Sensor not found\" dialog";
            const std::string text =
                text_once_it_reads(c, dialog, "COM3", c.screenshots / "window-10-not-found.png");
            // Read by OCR, whose letters' case is not always the screen's.
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
            for (const char *said : {"com1", "com3", "silent"})
                if (lower.find(said) == std::string::npos)
                    return "the dialog read \"" + text + "\" without \"" + said + "\"";
            if (text.find("No serial port was found") != std::string::npos)
                return "the dialog read \"" + text + "\", no port found under its ports";
            return "";
        }();
        c.wine.stop_programs();
    });
    return why;
}

// While a scan waits on a sensor that never sends its list, the window answers the messages by
// which Windows and other programs tell a hung window, each within the 250 ms they allow.
std::string window_answers_while_a_scan_waits(const Context &c) {
    WindowAnswers answers;
    if (std::string why = answers_during_a_silent_scan(c.wine, c.desktop, c.build, 5, answers);
        !why.empty())
        return why;
    if (answers.failed > 0 || answers.hung > 0)
        return std::to_string(answers.failed) + " of " + std::to_string(answers.calls) +
               " calls unanswered within 250 ms (the longest " +
               std::to_string(answers.longest_ms) + " ms), " + std::to_string(answers.hung) +
               " reported hung";
    // A step every 100 ms for 5 s: fewer means the checker itself was held up.
    if (answers.calls < 25)
        return "only " + std::to_string(answers.calls) + " calls in 5 s";
    return "";
}

// The path `path` of this machine as the Windows programs name it: Wine's drive Z: is "/".
std::string windows_path(const fs::path &path) {
    std::string name = "Z:" + fs::absolute(path).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string without_carriage_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A run of quenlor-setup.exe: the simulated sensor it meets (none when `sensor` is empty), its
// arguments and standard input, and what it must end with.
struct CommandCase {
    QStringList sensor;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string output; // a part of what it must print on standard output
    // Done alongside the run, with the simulator; "" when all went as it should.
    std::function<std::string(SimulatorProcess &)> alongside = {};
    std::string said = {};                    // a part of what it must print on standard error
    std::vector<std::string> never = {};      // what it must print on neither
    std::chrono::seconds within = kCaseBound; // how soon it must end
};

const QStringList kNetworks{"--network", "Home=s3cret", "--network", "Café Wi-Fi=pw"};

// The simulator goes away once the program has asked for the list, as an unplugged sensor does.
std::string unplug_after_the_list_request(SimulatorProcess &sim) {
    auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    while (!sim.output().contains("network list request")) {
        if (std::chrono::steady_clock::now() > deadline)
            return "the program never asked for the list";
        sim.process().waitForReadyRead(50);
    }
    sim.stop();
    return "";
}

std::string run_command_case(const Context &c, const CommandCase &cc) {
    QTemporaryDir dir;
    c.wine.unmap_ports();
    std::unique_ptr<SimulatorProcess> sim;
    if (!cc.sensor.isEmpty()) {
        sim = std::make_unique<SimulatorProcess>(SENSOR_SIM, dir.path(), cc.sensor);
        if (!sim->start())
            return "the simulator did not start: " + sim->output().toStdString();
        c.wine.map_port(kSensorPort, dir.path().toStdString() + "/tty.quenlor-sim");
    }
    fs::path input = fs::path(dir.path().toStdString()) / "input";
    std::ofstream(input, std::ios::binary) << cc.input;
    c.wine.set_input(input);
    std::string alongside;
    WineRun run = c.wine.run(c.build / "setup_cli" / "quenlor-setup.exe", cc.args, kCaseBound, [&] {
        if (cc.alongside)
            alongside = cc.alongside(*sim);
    });
    c.wine.set_input("/dev/null");
    std::string output = without_carriage_returns(run.output);
    if (!alongside.empty())
        return alongside;
    if (run.timed_out)
        return "it did not end";
    if (run.exit_code != cc.status)
        return "it ended with " + std::to_string(run.exit_code) + " instead of " +
               std::to_string(cc.status) + "; it printed \"" + output + "\"";
    if (output.find(cc.output) == std::string::npos)
        return "it printed \"" + output + "\" without \"" + cc.output + "\"";
    const std::string errors = without_carriage_returns(run.errors);
    if (errors.find(cc.said) == std::string::npos)
        return "it said \"" + errors + "\" without \"" + cc.said + "\"";
    for (const std::string &text : cc.never)
        if (output.find(text) != std::string::npos || errors.find(text) != std::string::npos)
            return "it printed \"" + output + "\" and said \"" + errors + "\", with \"" + text +
                   "\"";
    if (run.took > cc.within)
        return "it took " + std::to_string(run.took.count()) + " ms";
    return "";
}

// Two simulated sensors, on COM7 and COM8.
struct TwoSensors {
    QTemporaryDir first_dir, second_dir;
    SimulatorProcess first{SENSOR_SIM, first_dir.path(), kNetworks};
    SimulatorProcess second{SENSOR_SIM, second_dir.path(), kNetworks};

    bool start(WineSession &wine) {
        wine.unmap_ports();
        if (!first.start() || !second.start())
            return false;
        wine.map_port(kSensorPort, first_dir.path().toStdString() + "/tty.quenlor-sim");
        wine.map_port(kSensorPort + 1, second_dir.path().toStdString() + "/tty.quenlor-sim");
        return true;
    }

    // quenlor-setup.exe with `args`, the password of Home on its standard input.
    WineRun join(const Context &c, const std::vector<std::string> &args) {
        fs::path input = fs::path(first_dir.path().toStdString()) / "input";
        std::ofstream(input, std::ios::binary) << "s3cret\n";
        c.wine.set_input(input);
        WineRun run = c.wine.run(c.build / "setup_cli" / "quenlor-setup.exe", args, kCaseBound);
        c.wine.set_input("/dev/null");
        return run;
    }
};

// Two sensors on two COM ports, set up by one join --all: both join, each on its own port.
std::string join_all_case(const Context &c) {
    TwoSensors sensors;
    if (!sensors.start(c.wine))
        return "the simulators did not start";
    WineRun run = sensors.join(c, {"join", "Home", "--all"});
    const std::string output = without_carriage_returns(run.output);
    if (run.timed_out)
        return "it did not end";
    if (run.exit_code != 0 || output.find("2 of 2 sensors joined") == std::string::npos)
        return "it ended with " + std::to_string(run.exit_code) + " and printed \"" + output + "\"";
    for (const char *port : {"COM7: joined", "COM8: joined"})
        if (output.find(port) == std::string::npos)
            return "it printed \"" + output + "\" without \"" + port + "\"";
    return "";
}

// join --all --watch --json in a console, its sensor sent the settings but never answering, and
// Ctrl+C pressed twice: the second ends the run at once, with the sensor's row in the JSON and
// the status of a run that did not await every answer, as on Linux.
std::string join_all_keeps_its_record_after_ctrl_c_twice(const Context &c) {
    QTemporaryDir dir;
    c.wine.unmap_ports();
    SimulatorProcess sim(SENSOR_SIM, dir.path(), QStringList(kNetworks) << "--no-join-answer");
    if (!sim.start())
        return "the simulator did not start: " + sim.output().toStdString();
    c.wine.map_port(kSensorPort, dir.path().toStdString() + "/tty.quenlor-sim");
    const fs::path root = dir.path().toStdString();
    std::ofstream(root / "input", std::ios::binary) << "s3cret\n";
    c.wine.set_input(root / "input");
    std::string alongside;
    WineRun run = c.wine.run(c.build / "console_ctrl.exe",
                             {"2", windows_path(root / "ready"),
                              windows_path(c.build / "setup_cli" / "quenlor-setup.exe"), "join",
                              "Home", "--all", "--watch", "--json", "--timeout", "60"},
                             kCaseBound, [&] {
                                 const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
                                 while (!sim.output().contains("leaving the frame unanswered")) {
                                     if (std::chrono::steady_clock::now() > deadline) {
                                         alongside = "the sensor never got the settings";
                                         break;
                                     }
                                     sim.process().waitForReadyRead(50);
                                 }
                                 std::ofstream(root / "ready") << "pressed\n";
                             });
    c.wine.set_input("/dev/null");
    if (!alongside.empty())
        return alongside;
    const std::string said = without_carriage_returns(run.errors);
    const std::string output = without_carriage_returns(run.output);
    if (run.timed_out || run.exit_code != 3)
        return "it ended with " + std::to_string(run.exit_code) + " (3 expected), printed \"" +
               output + "\" and said \"" + said + "\"";
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(output)).array();
    if (rows.size() != 1 || rows[0].toObject()["port"].toString() != "COM7" ||
        rows[0].toObject()["result"].toString() != "not-awaited")
        return "its JSON was \"" + output + "\", not COM7's row with no answer awaited";
    if (said.find("Ended by Ctrl+C without awaiting the answers of COM7") == std::string::npos)
        return "it said \"" + said + "\"";
    return "";
}

// ports names both sensors, and join says which it set up and how to reach the other.
std::string two_sensors_case(const Context &c) {
    TwoSensors sensors;
    if (!sensors.start(c.wine))
        return "the simulators did not start";
    WineRun ports = c.wine.run(c.build / "setup_cli" / "quenlor-setup.exe", {"ports"}, kCaseBound);
    const std::string said = without_carriage_returns(ports.errors);
    if (ports.exit_code != 0 || said.find("COM7 and COM8") == std::string::npos)
        return "ports ended with " + std::to_string(ports.exit_code) + " and said \"" + said + "\"";
    WineRun join = sensors.join(c, {"join", "Home"});
    const std::string told = without_carriage_returns(join.errors);
    for (const char *text :
         {"Found the sensor on COM7", "Another sensor answered on COM8", "--port COM8", "--all"})
        if (join.exit_code != 0 || told.find(text) == std::string::npos)
            return "join ended with " + std::to_string(join.exit_code) + " and said \"" + told +
                   "\" without \"" + text + "\"";
    return "";
}

std::string command_line_cases(const Context &c) {
    QTemporaryDir dir;
    fs::path password_file = fs::path(dir.path().toStdString()) / "cafe.pw";
    std::ofstream(password_file) << "pw\n";
    const std::vector<std::pair<std::string, CommandCase>> cases{
        {"list", {kNetworks, {"list"}, "", 0, "Home\nCafé Wi-Fi\n"}},
        {"list --json",
         {kNetworks, {"list", "--json"}, "", 0, R"("hex": "436166c3a92057692d4669")"}},
        {"join with --password-file",
         {kNetworks,
          {"join", "Café Wi-Fi", "--password-file", windows_path(password_file)},
          "",
          0,
          ""}},
        {"join, password on standard input", {kNetworks, {"join", "Home"}, "s3cret\n", 0, ""}},
        {"join, wrong password", {kNetworks, {"join", "Home"}, "nope\n", 1, ""}},
        {"no sensor", {{}, {"--find-timeout", "1", "list"}, "", 2, ""}},
        {"no answer in time",
         {kNetworks + QStringList{"--no-join-answer"},
          {"join", "Home", "--timeout", "2"},
          "s3cret\n",
          3,
          ""}},
        {"sensor gone during the list",
         {kNetworks + QStringList{"--scan-delay-ms", "5000"},
          {"list"},
          "",
          4,
          "",
          unplug_after_the_list_request}},
        {"wrong command line", {kNetworks, {"lsit"}, "", 64, ""}},
        {"--help in Windows' terms",
         {{},
          {"--help"},
          "",
          0,
          "--port COM7",
          {},
          "",
          {"/dev/", "printf", "--device-dir", "--sys-dir", "quenlor-setup(1)"}}},
        {"--port on a COM port that does not exist",
         {{},
          {"--port", "COM9", "--find-timeout", "30", "list"},
          "",
          2,
          "",
          {},
          "COM9 is no such port",
          // The system's own full stop is not doubled ("Looking for the sensor on COM9..." has
          // its ellipsis).
          {"found..", "found.)", ".)."},
          10s}},
        {"ports with the sensor on COM7",
         {kNetworks, {"ports"}, "", 0, "COM7: the sensor answered", {}, "", {"no serial device"}}},
    };
    std::string why;
    for (const auto &[name, cc] : cases) {
        std::string wrong = run_command_case(c, cc);
        if (!wrong.empty())
            why += "\n    " + name + ": " + wrong;
    }
    if (std::string wrong = join_all_case(c); !wrong.empty())
        why += "\n    join --all with two sensors: " + wrong;
    if (std::string wrong = two_sensors_case(c); !wrong.empty())
        why += "\n    ports and join with two sensors: " + wrong;
    if (std::string wrong = join_all_keeps_its_record_after_ctrl_c_twice(c); !wrong.empty())
        why += "\n    join --all, Ctrl+C twice: " + wrong;
    return why.empty() ? "" : why.substr(5);
}

// Every file under `dir` named `name`.
std::vector<fs::path> find_files(const fs::path &dir, const std::string &name) {
    std::vector<fs::path> found;
    std::error_code none;
    for (auto it = fs::recursive_directory_iterator(dir, none); it != fs::end(it);
         it.increment(none))
        if (it->path().filename() == name)
            found.push_back(it->path());
    return found;
}

bool await_gone(const fs::path &path) {
    auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    while (fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    return !fs::exists(path);
}

std::string installer_installs_starts_and_uninstalls(const Context &c) {
    std::vector<fs::path> installers;
    for (const auto &entry : fs::directory_iterator(c.build))
        if (entry.path().filename().string().ends_with("-win64.exe"))
            installers.push_back(entry.path());
    if (installers.size() != 1)
        return "build-windows/ holds no single installer";
    c.wine.unmap_ports();
    WineRun install = c.wine.run(installers[0], {"/S"}, kCaseBound);
    if (install.timed_out || install.exit_code != 0)
        return "the silent install failed (" + std::to_string(install.exit_code) + ")";
    fs::path drive_c = c.wine.prefix() + "/drive_c";
    fs::path folder = drive_c / "Program Files" / kMainTitle;
    for (const char *program : {"ZER-avidu-vez-EZ.exe", "quenlor-setup.exe"})
        if (!fs::exists(folder / "bin" / program))
            return std::string(program) + " is not in " + folder.string() + "/bin";
    auto shortcuts = find_files(drive_c, kMainTitle + ".lnk");
    if (shortcuts.size() != 1)
        return "the install made " + std::to_string(shortcuts.size()) + " Start-menu shortcuts";
    WineRun start = c.wine.run("start", {"/unix", shortcuts[0]}, kCaseBound);
    if (start.exit_code != 0)
        return "the shortcut did not start";
    std::string window = c.desktop.await_window(kMainTitle, kGiveUp);
    if (window.empty())
        return "the program started from the shortcut showed no window";
    std::this_thread::sleep_for(500ms);
    c.desktop.shoot(window, c.screenshots / "installed-program.png");
    c.desktop.key(window, "alt+F4");
    if (!c.desktop.await_no_window(kMainTitle, kGiveUp))
        return "the installed program's window did not close";
    if (!fs::exists(folder / "README.txt"))
        return "README.txt is not in " + folder.string();
    for (const std::string entry : {"README.lnk", "quenlor-setup (command line).lnk"})
        if (!fs::exists(shortcuts[0].parent_path() / entry))
            return "the Start menu has no " + entry;
    // Uninstalled while the window runs: nothing is left behind.
    c.wine.run("start", {"/unix", shortcuts[0]}, kCaseBound);
    if (c.desktop.await_window(kMainTitle, kGiveUp).empty())
        return "the program started again from the shortcut showed no window";
    WineRun uninstall = c.wine.run(folder / "Uninstall.exe", {"/S"}, kCaseBound);
    if (uninstall.exit_code != 0)
        return "the uninstaller failed (" + std::to_string(uninstall.exit_code) + ")";
    // The uninstaller runs on from a copy of itself, so that it can remove its own file.
    if (!await_gone(folder)) {
        std::string left;
        for (const auto &entry : fs::recursive_directory_iterator(folder))
            left += " " + entry.path().filename().string();
        return folder.string() + " is still there after the uninstall, with" + left;
    }
    if (!c.desktop.await_no_window(kMainTitle, kGiveUp))
        return "the window still runs after the uninstall";
    if (!await_gone(shortcuts[0].parent_path()))
        return "the Start-menu folder is still there after the uninstall";
    for (const std::string key : {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\q"
                                  "uenlor-configurator 1.0.0",
                                  "HKLM\\Software\\Quenlor"})
        if (c.wine.run("reg", {"query", key}, kCaseBound).exit_code == 0)
            return "the registry still holds " + key;
    return "";
}

} // namespace

struct Case {
    std::string name;
    std::function<std::string(const Context &)> run;
};

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wine_programs_suite BUILD_WINDOWS_DIR WORK_DIR [CASE...]\n");
        return 2;
    }
    const std::vector<Case> cases{
        {"window_sets_up_the_sensor", window_sets_up_the_sensor},
        {"window_says_a_pulled_sensor_was_disconnected",
         window_says_a_pulled_sensor_was_disconnected},
        {"window_goes_back_to_waiting_when_pulled", window_goes_back_to_waiting_when_pulled},
        {"window_answers_while_a_scan_waits", window_answers_while_a_scan_waits},
        {"window_explains_silent_com_ports", window_explains_silent_com_ports},
        {"command_line_lists_joins_and_says_how_it_ended", command_line_cases},
        {"installer_installs_starts_and_uninstalls", installer_installs_starts_and_uninstalls},
    };
    int passed = 0;
    int failed = 0;
    try {
        fs::path build = fs::absolute(argv[1]);
        fs::path screenshots = build / "screenshots";
        fs::create_directories(screenshots);
        // The window programs draw on a display of their own, which Wine's desktop, started with
        // the session's server, must already see. Qt picks its Windows platform.
        XDesktop desktop;
        WineSession wine(argv[2], true);
        unsetenv("QT_QPA_PLATFORM");
        // The texts looked for on the screen are the English ones.
        setenv("LC_ALL", "C.UTF-8", 1);
        Context context{wine, desktop, build, screenshots};
        const std::set<std::string> named(argv + 3, argv + argc);
        for (const Case &c : cases) {
            if (!named.empty() && !named.contains(c.name))
                continue;
            auto start = std::chrono::steady_clock::now();
            std::string why = c.run(context);
            auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            std::printf("%s %s (%lld ms)%s%s\n", why.empty() ? "PASS" : "FAIL", c.name.c_str(),
                        static_cast<long long>(took.count()), why.empty() ? "" : "\n    ",
                        why.c_str());
            std::fflush(stdout);
            ++(why.empty() ? passed : failed);
        }
    } catch (const std::exception &error) {
        std::printf("FAIL Wine could not run the programs: %s\n", error.what());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
