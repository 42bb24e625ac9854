// Keys that Qt's widgets do not answer by themselves the way a keyboard user expects: Return on
// a button presses it, Return on the network list connects, and the first Down in a list with no
// selection selects its first row.
#pragma once

#include <QAbstractButton>
#include <QListWidget>

// Return or Enter on `button`, when it has the keyboard, presses it. Outside a dialog Qt leaves
// these keys to Space.
void press_on_return(QAbstractButton *button);

// Return or Enter on `list` presses `connect`: item views emit their own "activated" on Return
// on some systems only, and on a single click on others. Down in a list with no selected row
// selects the first row: Qt would move on from its current row, which it set without selecting it.
void connect_keys_of_list(QListWidget *list, QAbstractButton *connect);
