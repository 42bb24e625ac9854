// The window while one of its steps waits on the sensor's link: a discovery pass, "Check again",
// a scan, the answer's poll. The window has one thread, and the link's reads are synchronous; at
// every turn the link gives (serial_port.h), the window answers its desktop: it repaints, answers
// the window manager's ping and Windows' check for a hung window, and screen readers' questions.
// Nothing of the user's runs meanwhile, and none of the window's own steps.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// Holds the window from its making to its end; a hold made inside another is part of it. While
// it holds, the clicks, keys, wheel turns and typing the user makes are kept, not run, and a
// window the user closes stays open; at its end they are given back, in the order they came, to
// the windows they were made in. Those aimed at the main window's Scan, Connect, Other network
// and network list are dropped instead, press and release together: they would start an exchange
// with a sensor, or pick a network, in a window that has changed meanwhile.
class LinkWait {
  public:
    LinkWait();
    ~LinkWait();
    LinkWait(const LinkWait &) = delete;
    LinkWait &operator=(const LinkWait &) = delete;
};

// True while a LinkWait holds the window: a handler reached meanwhile (a screen reader's click
// comes as a call, not as an event) does nothing.
bool waiting_on_link();

// Makes `timer` one of the window's own steps: it does not fire while a LinkWait holds the
// window, but once the hold has ended.
void make_window_step(QTimer *timer);
// Runs `step` once, `delay` from now, as one of the window's own steps, while the main window
// lasts.
void after(std::chrono::milliseconds delay, std::function<void()> step);
