// The Windows window as Windows and other programs see it while a scan waits on a sensor that
// never sends its list: window_answer_check.exe, run in the same Wine prefix, asks it every 100 ms
// with SendMessageTimeoutW(WM_NULL, SMTO_ABORTIFHUNG, 250 ms) and IsHungAppWindow(). Shared by
// the Wine suite, which expects every call answered, and the benchmark, which prints the longest.
#pragma once

#include "wine_session.h"
#include "x_desktop.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// The COM port where the cases play the sensor. Wine starts a program in about a second, more on a
// busy machine: each wait leaves room, and each run of a program is bounded.
inline constexpr int kSensorPort = 7;
inline constexpr std::chrono::milliseconds kGiveUp{20000};
inline constexpr std::chrono::seconds kCaseBound{120};

// The window program's title, and where the user clicks Scan in its content.
inline const std::string kMainTitle = "Quenlor wifi configurator";
struct Point {
    int x, y;
};
inline constexpr Point kScan{300, 160};

// What window_answer_check.exe printed.
struct WindowAnswers {
    int calls = 0;
    int failed = 0; // calls that returned 0: time-out, or Windows took the window for hung
    int hung = 0;   // steps at which IsHungAppWindow() said so
    int longest_ms = 0;
    int longest_hung_check_ms = 0;
};

// The figures of window_answer_check.exe's line, or nothing when `output` holds none.
std::optional<WindowAnswers> read_window_answers(const std::string &output);

// Starts ZER-avidu-vez-EZ.exe of `build` (build-windows/) with a sensor on COM7 that answers the
// probe and then stays silent, clicks Scan once the list request came, and runs the check for
// `seconds` while the scan waits; the program is ended afterwards. Fills `answers`; returns why
// that could not be done, or an empty string.
std::string answers_during_a_silent_scan(WineSession &wine, const XDesktop &desktop,
                                         const std::filesystem::path &build, int seconds,
                                         WindowAnswers &answers);
