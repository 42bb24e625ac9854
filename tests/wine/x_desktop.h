// A virtual X display for the Windows window programs that run under Wine, and what a user does
// there: wait for a window by its title, click and type in it, take its picture and read the text
// in that picture. Every step goes through the tools a person at the machine would use (Xvfb,
// xdotool, ImageMagick, Tesseract), so the program is seen only from outside.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// What a command printed on its standard output, and how it ended (-1: it did not end in time).
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs `argv` to its end, killed after `bound`.
CommandResult run_command(const std::vector<std::string> &argv,
                          std::chrono::milliseconds bound = std::chrono::seconds{30});

class XDesktop {
  public:
    // Starts Xvfb on a free display and points DISPLAY at it, for this process and its children.
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;

    // The shown window whose title is exactly `title`, or an empty string when none shows
    // within `give_up`.
    std::string await_window(const std::string &title, std::chrono::milliseconds give_up) const;
    // True once no window titled `title` shows, false when one still does after `give_up`.
    bool await_no_window(const std::string &title, std::chrono::milliseconds give_up) const;

    // A click of the first button at (x, y) of `window`'s content.
    void click(const std::string &window, int x, int y) const;
    // Keys as xdotool names them ("Return", "ctrl+a"), and text typed key by key, both with the
    // pointer resting over `window`, which then has the keyboard.
    void key(const std::string &window, const std::string &keys) const;
    void type(const std::string &window, const std::string &text) const;

    // Saves a picture of `window` as PNG; false when that failed.
    bool shoot(const std::string &window, const std::string &png) const;
    // The text that Tesseract reads in the picture `png`, with runs of white space made single
    // spaces.
    static std::string read_text(const std::string &png);

  private:
    void point_at(const std::string &window) const;

    pid_t server_ = -1;
};
