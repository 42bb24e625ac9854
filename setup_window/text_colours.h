// The colours of the texts that the main window colours itself: the status line and the two
// labels above the period and the list. On a light window they are `black`, and `blue` once the
// sensor is found, as on every light window. On a dark window (a dark mode, a dark theme) black would vanish, so
// the texts follow the theme's own text colour and the blue is kept only while it reaches 4.5:1;
// both are made lighter where the theme's colours fall short of it.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// WCAG 2's contrast ratio of two opaque colours: 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor &a, const QColor &b);

// A window whose text is lighter than its background, as Qt itself tells dark schemes apart.
bool is_dark(const QPalette &palette);

// `text` itself when it reaches `ratio` on `background`; else `text` moved towards white on a
// dark background (black on a light one) just far enough to reach it, or as far as it goes.
QColor readable_on(const QColor &text, const QColor &background, double ratio);

// The labels' colour and the status line's colour once the sensor is found, on a window of
// `palette`.
QColor label_colour(const QPalette &palette);
QColor found_colour(const QPalette &palette);
// The colour of a link on a window of `palette`: the theme's link colour, made darker on a light
// window or lighter on a dark one just far enough to reach 4.5:1.
QColor link_colour(const QPalette &palette);

// Gives `entry`'s selected text its 4.5:1 on a dark window, where the theme's selection colour may
// fall short (Adwaita dark: 3.2:1) while the password's initial text is shown selected: the
// selection's background is darkened just enough. On a light window the theme's stays.
void keep_selection_readable(QWidget *entry, const QPalette &scheme);

// Gives a check box's frame the contrast of a text on a dark window, where the theme draws it
// barely apart from the window (Adwaita dark: 1.2:1 to 1.5:1). On a light window the theme's stays.
void keep_indicator_visible(QWidget *check_box, const QPalette &scheme);
