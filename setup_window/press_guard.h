// A dialog that opens under the mouse or the keyboard must not take the second press of the
// double click, or the key, that opened it: the dialogs' OK stands where Connect, or the
// password dialog's OK, was. A held key must not press again and again either.
#pragma once

#include <QCoreApplication>
#include <QWidget>

// Every button of `dialog` ignores mouse presses, and `dialog` ignores Return, Enter and Space
// (which press its buttons), for the system's double-click interval from now on; call it when the
// dialog opens.
void ignore_presses_while_opening(QWidget *dialog);

// In every window of `app`, an auto-repeated Return, Enter or Space (a held key) presses nothing:
// only the key's first press counts. Keys that move, such as the arrows, still repeat.
void ignore_held_keys(QCoreApplication *app);
