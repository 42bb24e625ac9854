// The text of "Sensor not found": one paragraph a port, in the order a discovery pass probes them,
// saying what the probe got and what to do, in the user's language. Port names, bytes and the
// system's own messages stay as the system gives them.
#pragma once

#include "port_help/diagnosis.h"
#include "setup_window/ui_text.h"

#include <QString>
#include <string>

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

// The port the window's own link holds: the sensor, which is never probed while it is set up.
inline constexpr UiText kHeldHereText{
    "PortDiagnosis", QT_TRANSLATE_NOOP("PortDiagnosis", "The sensor, connected to this window.")};
// What the dialog says once the window has found the sensor; %1 is the port.
inline constexpr UiText kSensorFoundText{
    "PortDiagnosis", QT_TRANSLATE_NOOP("PortDiagnosis", "The sensor was found on %1: this window is "
                                                      "connected to it. You can close this "
                                                      "window.")};
// The same dialog once that sensor has been unplugged again.
inline constexpr UiText kSensorGoneText{
    "PortDiagnosis",
    QT_TRANSLATE_NOOP("PortDiagnosis", "The sensor was disconnected: the window is waiting for it "
                                       "again. Press Check again to look at the ports now.")};

// The adapter line under a port; %1 is what the system names it by ("WCH CH340 (QinHeng), USB
// 1a86:7523, serial 1234"), never translated.
inline constexpr UiText kAdapterText{"NotFound", QT_TRANSLATE_NOOP("NotFound", "Adapter: %1")};
inline constexpr UiText kFindingsIntro{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "What the system shows besides the ports:")};
inline constexpr UiText kConverterWithoutPort{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 is plugged in but has no serial port: no driver "
                                              "took it, or another program claimed it. Unplug it "
                                              "and plug it in again.")};
inline constexpr UiText kBrailleDriverTookIt{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 was taken by brltty, the braille display "
                                              "driver. Without a braille display, remove it (sudo "
                                              "apt-get remove brltty), then plug the adapter in "
                                              "again.")};
inline constexpr UiText kPortHeldBy{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 is held by %2 (process %3): close that program.")};
inline constexpr UiText kModemManagerRunning{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "ModemManager probes new ports such as %1 for a few "
                                              "seconds: wait, then check again. If it keeps doing "
                                              "it: sudo systemctl stop ModemManager.")};
inline constexpr UiText kJoinGroupAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 belongs to the group %2: join it (sudo usermod "
                                              "-aG %2 $USER), then log out and in again.")};
inline constexpr UiText kLogInAgainAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 belongs to the group %2, which this account "
                                              "joined after this login began: log out and in "
                                              "again.")};
inline constexpr UiText kInstallRuleAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "Only root may open %1: install the "
                                              "quenlor-configurator package, whose rule gives USB "
                                              "serial adapters to the user at the computer.")};
inline constexpr UiText kReplugAdvice{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "The package's rule was not applied to %1 yet: "
                                              "unplug the adapter and plug it in again, at the "
                                              "computer.")};
inline constexpr UiText kAskAdministratorFor{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 belongs to another user: ask the computer's "
                                              "administrator for the right to open it.")};
inline constexpr UiText kPortNotNamed{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 (%2) has no tty. or cu. name, the only names "
                                              "looked at: install the quenlor-configurator "
                                              "package, or link it: sudo ln -s %1 "
                                              "/dev/tty.quenlor")};
inline constexpr UiText kDriverMissing{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "%1 has no driver: install the driver of the "
                                              "adapter's maker, then plug it in again.")};
inline constexpr UiText kDriverFailed{
    "NotFound", QT_TRANSLATE_NOOP("NotFound", "The driver of %1 failed to start (problem code "
                                              "%2): install the driver of the adapter's maker "
                                              "again.")};

// One paragraph a check, after the intro; the no-port advice when there is none and the system
// shows nothing else; then the findings.
QString report_text(const Diagnosis &diagnosis);
// "WCH CH340 (QinHeng), USB 1a86:7523, serial 1234": as the system names the adapter, its
// strings drawn as names are, since a device may report any bytes (an escape sequence too).
QString adapter_text(const AdapterIdentity &adapter);
// A message of the system, as the link layer passes it on: UTF-8 on every system (Windows' own
// messages are turned into UTF-8 where they arise), whatever the code page of the computer.
QString system_message(const std::string &text);
