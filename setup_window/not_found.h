// "Sensor not found?": while the window waits for the sensor longer than a moment, a link under the
// status line opens a dialog that says what each serial port did when probed, the adapter behind
// it where the system names it, and in plain words what to do. The dialog probes each port once,
// as `quenlor-setup ports` does, between two steps of the wait, and keeps none of them open.
#pragma once

#include "setup_window/ui_text.h"

#include <QString>

inline constexpr UiText kNotFoundLinkText{"NotFound",
                                          QT_TRANSLATE_NOOP("NotFound", "Sensor not found?")};
inline constexpr UiText kNotFoundTitle{"NotFound",
                                       QT_TRANSLATE_NOOP("NotFound", "Sensor not found")};
inline constexpr UiText kCheckAgainText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Check again")};
inline constexpr UiText kCopyText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Copy")};
inline constexpr UiText kCloseText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Close")};
// The dialog's text while its check waits for the window's search of the moment to end.
inline constexpr UiText kCheckingText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Checking the serial ports...")};

// The link `btnNotFound`, made once with the main window, hidden until offered. The help reads
// the system where `window_options.system` says: its device directory is the one the window
// looks for the sensor in.
void create_not_found_link();
// The wait for a sensor (re)starts: the link comes after `window_options.not_found_delay`, if the
// wait lasts.
void start_not_found_countdown();
// The sensor is found: the link goes, and the countdown with it; an open dialog says so.
void hide_not_found_link();
// The sensor the window was connected to has gone: an open dialog no longer says it is connected.
void tell_not_found_dialog_sensor_gone();
// Gives the link its colour on the window's scheme, light or dark.
void colour_not_found_link();

// Opens the dialog, or brings the open one forward, and runs one diagnosis pass. The port the
// window's link holds is not probed: it is reported as the sensor connected to this window. While
// a step of the window holds the ports (a discovery pass), the dialog opens at once and says it is
// checking, with Check again disabled, and the pass runs as soon as that step is over.
void open_not_found_dialog();
// The whole report of the last pass, as the dialog shows it and "Copy" gives it.
QString not_found_report();
