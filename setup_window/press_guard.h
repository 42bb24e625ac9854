// A dialog that opens under the mouse or the keyboard must not take the second press of the
// double click, or the key, that opened it: the dialogs' OK stands where Connect, or the
// password dialog's OK, was. A held key must not press again and again either.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>

// Every button of `dialog` ignores mouse presses, and `dialog` ignores Return, Enter and Space
// (which press its buttons), for the system's double-click interval from now on; call it when the
// dialog opens.
void ignore_presses_while_opening(QWidget *dialog);

// In every window of `app`, an auto-repeated Return, Enter or Space (a held key) presses nothing:
// only the key's first press counts. Keys that move, such as the arrows, still repeat.
void ignore_held_keys(QCoreApplication *app);

// A step that holds the thread (a scan, a discovery pass, a poll) leaves the clicks and keys made
// meanwhile queued, and the event loop would run them afterwards on a window that has changed: a
// second scan, a dialog for a network that is no longer in the list. Delivers everything queued
// so far with every mouse button, wheel and key event dropped; call it once the step has done all
// it does.
void drop_input_that_came_meanwhile();

// A hold this short is the delay of any busy program: a poll (at most the link's 100 ms read
// time-out) or a pass over a few ports. Input that came during it still counts.
inline constexpr std::chrono::milliseconds kNoticeableHold{250};

// drop_input_that_came_meanwhile() after a step that has held the thread since `held` started,
// when that was kNoticeableHold or longer.
void drop_input_after_long_hold(const QElapsedTimer &held);
