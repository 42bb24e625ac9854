// What both dialogs of the Connect flow share: a dialog window of the main window, placed from its
// content area and kept on the screen, shown with the keyboard, and widgets placed by position.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

inline constexpr int kDialogMargin = 10;
inline constexpr QSize kDialogSize{380, 150};

// A dialog window of the main window, so that it stays above it, not modal. Escape closes it as
// the window manager would; closing deletes it.
QDialog *make_dialog(const QString &title);

// Shown on the screen, and with the keyboard, also where the window manager would leave it on the
// main window: the user has just asked for it.
void show_and_activate(QDialog *dialog);
// The same, or, `quietly`, shown without taking the keyboard from the window that has it.
void show_dialog(QDialog *dialog, bool quietly);

template <typename W> W *placed(W *widget, int x, int y) {
    widget->adjustSize();
    widget->move(x, y);
    return widget;
}
