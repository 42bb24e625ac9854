// The text of "Sensor not found": one paragraph a port, in the order a discovery pass probes them,
// saying what the probe got and what to do, in the user's language. Port names, bytes and the
// system's own messages stay as the system gives them.
#pragma once

#include "device_link/port_check.h"
#include "setup_window/ui_text.h"

#include <QString>
#include <vector>

inline constexpr UiText kReportIntro{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "What each serial port did when it was probed:")};
inline constexpr UiText kNoPortText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "No serial port was found. Check that the sensor is "
                                              "plugged in, the cable (a charge-only cable carries "
                                              "no data) and the connector.")};
inline constexpr UiText kAnsweredText{"NotFound",
                                      QT_TRANSLATE_NOOP("NotFound", "The sensor answered.")};
inline constexpr UiText kSilentText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Silent: nothing answered the probe. Another "
                                              "device may be on this port, or the sensor may still "
                                              "be starting: wait a few seconds, then check again.")};
inline constexpr UiText kOtherAnswerText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Another answer (the byte %1): another device is on "
                                              "this port, or the sensor is still starting.")};
inline constexpr UiText kInUseText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "In use by another program: close it (a serial "
                                              "monitor, another copy of this window or of "
                                              "quenlor-setup), then check again.")};
inline constexpr UiText kPermissionText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Permission denied: this user may not open the "
                                              "port.")};
inline constexpr UiText kDialoutAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Install the quenlor-configurator package, whose "
                                              "rule lets the user at the computer open USB serial "
                                              "adapters, or join the group dialout and log in "
                                              "again.")};
inline constexpr UiText kAdministratorAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Ask the computer's administrator for the right to "
                                              "open it.")};
inline constexpr UiText kNotSerialText{"NotFound",
                                       QT_TRANSLATE_NOOP("NotFound", "Not a serial port.")};
inline constexpr UiText kNotOpenedText{"NotFound",
                                       QT_TRANSLATE_NOOP("NotFound", "Could not be opened: %1")};
inline constexpr UiText kFailedText{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Opened, then failed during the probe: %1")};

// One paragraph a check, after the intro; the no-port advice when there is none.
QString report_text(const std::vector<PortCheck> &checks);
