// The window while one of its steps waits on the sensor's link: a discovery pass, "Check again",
// a scan, the answer's poll. The window has one thread, and the link's reads are synchronous; at
// every turn the link gives (serial_port.h), the window runs its event loop once: it repaints,
// answers the window manager's ping and Windows' check for a hung window, screen readers'
// questions, and takes the user's input where the user aims it, as it comes. What must not run
// meanwhile cannot: every control that would start an exchange is disabled while the wait holds
// (may_start_exchange()), and none of the window's own steps runs.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// Holds the window from its making to its end; a hold made inside another is part of it. At its
// start and at its end `on_hold_change` (window_state.h) brings the controls up to date. A close
// of the main window during the hold closes the sensor's link, so that the wait ends at its next
// turn and the window's step that waited can end too (window_closed).
class LinkWait {
  public:
    LinkWait();
    ~LinkWait();
    LinkWait(const LinkWait &) = delete;
    LinkWait &operator=(const LinkWait &) = delete;
};

// True while a LinkWait holds the window: a handler reached meanwhile (a screen reader's press
// comes as a call, not as an event, and reaches a disabled control too) does nothing.
bool waiting_on_link();

// Makes `timer` one of the window's own steps: it does not fire while a LinkWait holds the
// window, but as soon as the hold has ended.
void make_window_step(QTimer *timer);
// Runs `step` once, `delay` from now, as one of the window's own steps, while the main window
// lasts.
void after(std::chrono::milliseconds delay, std::function<void()> step);
