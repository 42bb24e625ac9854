// How a network name appears in the windows: its bytes drawn as text by name_text, and a tooltip
// that shows that text whole and exactly as drawn, whatever characters the name holds; and the
// other way, what the user typed as the bytes the sensor gets.
#pragma once

#include "device_link/serial_port.h"

#include <QString>

QString drawn_name(const Bytes &name);

// A tooltip would read a text that looks like markup ("<b>Home</b>") as markup: this one is
// always markup, with the text escaped and kept on one line.
QString exact_tooltip(const QString &text);

// A typed name, password or period as the sensor gets it: its UTF-8, unchanged.
Bytes utf8(const QString &text);
