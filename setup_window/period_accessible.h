// How screen readers see the period selector: named "Data update period" and valued by its text
// on every system. Qt on Linux names an editable drop-down by its current text, so that a screen
// reader would announce "15 min" with nothing to say what the number is for. Its list of choices
// stays its child, so that screen readers can read and pick them.
#pragma once

#include <QComboBox>

// Makes screen readers see `selector` by its accessible name, with its text as its value and its
// list of choices and its entry as its children.
void name_selector_for_screen_readers(QComboBox *selector);
