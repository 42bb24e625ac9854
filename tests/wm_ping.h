// What a window manager does to tell a hung window: it sends the window the _NET_WM_PING message
// and waits for the answer that an X11 program's event loop gives back to the root window. A
// pinger does that every 100 ms, from a connection and a thread of its own, and keeps the longest
// time a ping went unanswered.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WmPinger {
  public:
    // Pings `window` (an X11 window id) on the display of DISPLAY from now on. The pinger selects
    // the root window's redirection, which a display without a window manager leaves free.
    explicit WmPinger(std::uint32_t window);
    ~WmPinger();
    WmPinger(const WmPinger &) = delete;
    WmPinger &operator=(const WmPinger &) = delete;

    // False when the display could not be reached or the root window's redirection was taken.
    bool ready() const { return ready_; }
    // The longest time a ping has waited for its answer so far, counting a ping still unanswered.
    std::chrono::milliseconds longest_wait();
    // How many pings were answered.
    int answered();
    // How long the answered pings waited, "N pings answered: median A ms, 99th B ms, longest C
    // ms" (the longest counting a ping still unanswered).
    std::string distribution();

  private:
    void run();

    std::uint32_t window_;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::chrono::steady_clock::duration longest_{};
    std::chrono::steady_clock::time_point oldest_unanswered_{};
    bool unanswered_ = false;
    int answered_ = 0;
    std::vector<std::chrono::milliseconds> waits_;
    void *connection_ = nullptr;
    std::thread thread_;
};
