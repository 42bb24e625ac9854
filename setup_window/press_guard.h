// A dialog that opens under the mouse must not take the second click of the double click that
// opened it: the password dialog's OK stands where Connect was.
#pragma once

#include <QWidget>

// Every button of `dialog` ignores mouse presses for the system's double-click interval from
// now on; call it when the dialog opens.
void ignore_presses_while_opening(QWidget *dialog);
