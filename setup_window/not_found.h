// "Sensor not found?": while the window waits for the sensor longer than a moment, a link under the
// status line opens a dialog that says what each serial port did when probed, the adapter behind
// it where the system names it, and in plain words what to do. The dialog probes each port once,
// as `quenlor-setup ports` does, between two steps of the wait, and keeps none of them open.
#pragma once

#include "port_help/system_findings.h"
#include "setup_window/ui_text.h"

#include <QPushButton>
#include <QString>
#include <chrono>
#include <string>

inline constexpr UiText kNotFoundLinkText{"NotFound",
                                          QT_TRANSLATE_NOOP("NotFound", "Sensor not found?")};
inline constexpr UiText kNotFoundTitle{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Sensor not found")};
inline constexpr UiText kCheckAgainText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Check again")};
inline constexpr UiText kCopyText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Copy")};
inline constexpr UiText kCloseText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Close")};

// How long the window waits before it offers the link; 10 s unless a test sets it.
extern std::chrono::milliseconds not_found_delay;

// Where the help reads the system's state: the machine's own, unless a test gives trees; its
// device directory is the one the window looks for the sensor in (start_configurator()).
extern SystemView not_found_view;

// The link, made once with the main window, hidden until offered.
extern QPushButton *btnNotFound;
void create_not_found_link(const std::string &device_dir);
// The wait for a sensor (re)starts: the link comes after `not_found_delay`, if the wait lasts.
void start_not_found_countdown();
// The sensor is found: the link goes, and the countdown with it; an open dialog says so.
void hide_not_found_link();
// Gives the link its colour on the window's scheme, light or dark.
void colour_not_found_link();

// Opens the dialog, or brings the open one forward, and runs one diagnosis pass. The port the
// window's link holds is not probed: it is reported as the sensor connected to this window.
void open_not_found_dialog();
// The whole report of the last pass, as the dialog shows it and "Copy" gives it.
QString not_found_report();
