#include "window_answers.h"

#include "pty_sensor.h"
#include "sensor_side.h"

#include <QTemporaryDir>
#include <cstdio>

using namespace std::chrono_literals;
using namespace sensor_side;

namespace {

const std::string kNoListTitle = "No network list";

} // namespace

std::optional<WindowAnswers> read_window_answers(const std::string &output) {
    WindowAnswers a;
    if (std::sscanf(output.c_str(),
                    "calls %d failed %d longest_ms %d hung %d longest_hung_check_ms %d", &a.calls,
                    &a.failed, &a.longest_ms, &a.hung, &a.longest_hung_check_ms) != 5)
        return std::nullopt;
    return a;
}

std::string answers_during_a_silent_scan(WineSession &wine, const XDesktop &desktop,
                                         const std::filesystem::path &build, int seconds,
                                         WindowAnswers &answers) {
    QTemporaryDir dir;
    PtySensor sensor(dir, "com7");
    wine.unmap_ports();
    wine.map_port(kSensorPort, sensor.slave_path());
    std::string why;
    wine.run(build / "ZER-avidu-vez-EZ.exe", {}, kCaseBound, [&] {
        why = [&]() -> std::string {
            if (!sensor.answer_probe(kFound, 0ms, kGiveUp))
                return "the program never probed COM7";
            std::string main = desktop.await_window(kMainTitle, kGiveUp);
            if (main.empty())
                return "no window titled \"" + kMainTitle + "\" showed";
            // Scan acts once the window has taken the sensor in.
            std::this_thread::sleep_for(500ms);
            desktop.click(main, kScan.x, kScan.y);
            if (receive_through(sensor, kAck, kGiveUp) != Bytes(1, kAck))
                return "Scan did not send the list request";
            // The sensor never sends the list: the scan waits its whole bound.
            WineRun check = wine.run(build / "window_answer_check.exe",
                                     {kMainTitle, std::to_string(seconds)}, kCaseBound);
            if (check.timed_out || check.exit_code != 0)
                return "window_answer_check.exe ended with " + std::to_string(check.exit_code);
            std::optional<WindowAnswers> read = read_window_answers(check.output);
            if (!read)
                return "window_answer_check.exe printed \"" + check.output + "\"";
            answers = *read;
            // The scan ends at its bound, and the window says so.
            if (desktop.await_window(kNoListTitle, kGiveUp).empty())
                return "the scan never ended with \"" + kNoListTitle + "\"";
            return "";
        }();
        wine.stop_programs();
    });
    return why;
}
