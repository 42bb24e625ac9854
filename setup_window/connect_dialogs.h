// The Connect flow: the password dialog for the selected network, the configuration frame sent
// on its OK, and the "INFO" dialog that polls the link until the sensor answers. One attempt at a
// time: from the frame's going out until its answer, the time-out or an unplug, nothing else is
// sent, and each result dialog shows the answer to its own frame.
#pragma once

#include "device_link/serial_port.h"
#include "setup_window/ui_text.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <chrono>

// What the last OK took: the network name as the sensor's bytes, and the password.
extern Bytes ssid;
extern QString pwd;

inline constexpr UiText kPasswordTitle{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Please type your WIFI password")};
// The entry's initial content goes to the sensor when OK is pressed untouched: never translated.
inline const QString kPasswordPlaceholder = QStringLiteral("enter wifi password");
// The password dialog for a network that is not in the list ("Other network..."): an entry for
// the network's name stands where a listed network's name is shown.
inline constexpr UiText kOtherNetworkTitle{"ConnectDialogs",
                                           QT_TRANSLATE_NOOP("ConnectDialogs", "Other network")};
inline constexpr UiText kNetworkNamePlaceholder{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Network name")};
inline constexpr UiText kNetworkNameAccessibleName{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi network name")};
inline constexpr UiText kShowPassword{"ConnectDialogs",
                                      QT_TRANSLATE_NOOP("ConnectDialogs", "Show password")};
inline constexpr UiText kPasswordAccessibleName{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi password")};
inline constexpr UiText kNetworkAccessibleDescription{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi network")};
inline constexpr UiText kOkText{"ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "OK")};
// Beside OK in a result dialog: the password dialog again for the same network, and the
// attempt's details, all but the password, on the clipboard for the seller's support.
inline constexpr UiText kTryAgainText{"ConnectDialogs",
                                      QT_TRANSLATE_NOOP("ConnectDialogs", "Try again")};
inline constexpr UiText kCopyDetailsText{"ConnectDialogs",
                                         QT_TRANSLATE_NOOP("ConnectDialogs", "Copy details")};
inline constexpr UiText kResultTitle{"ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "INFO")};
inline constexpr UiText kConnectingText{"ConnectDialogs",
                                        QT_TRANSLATE_NOOP("ConnectDialogs", "Connecting...")};
inline constexpr UiText kSuccessText{"ConnectDialogs",
                                     QT_TRANSLATE_NOOP("ConnectDialogs",
                                                       "Success! Your Quenlor is now connected.\n"
                                                       "Place it in your desired location to "
                                                       "start monitoring\n"
                                                       "your indoor air quality in real time!")};
inline constexpr UiText kErrorText{"ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "ERROR")};
inline constexpr UiText kDisconnectedText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor was disconnected.")};
inline constexpr UiText kNoAnswerText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor did not answer.")};
// Under "Connecting...": how long the wait may last.
inline constexpr UiText kConnectingAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor's answer can take up to a minute.")};
// Under "The sensor did not answer.": the window goes on listening on that link for a while.
inline constexpr UiText kNoAnswerAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The settings may have reached it: a late answer still "
                                        "shows here. To try again at once, unplug the sensor and "
                                        "plug it in again.")};
// Under "The sensor was disconnected.", when the frame had gone out before.
inline constexpr UiText kDisconnectedAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The settings may have reached it. Plug the sensor in "
                                        "again; once the window has found it, scan and connect "
                                        "again.")};
// The same, when OK was pressed after the sensor went: nothing went out.
inline constexpr UiText kNothingSentAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Nothing was sent to it. Plug the sensor in again; once "
                                        "the window has found it, scan and connect again.")};
// Under OK, with an answer that came after the time-out; %1 is the network the frame named.
inline constexpr UiText kLateAnswerNote{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "A late answer, to the settings for %1.")};
// The main window's status line while that late answer may still come.
inline constexpr UiText kLateAnswerStatus{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor may still answer the last settings.\n"
                                        "To start over now, unplug it and plug it in again.")};
// The line under the entry of a password dialog opened on a sensor that has gone since.
inline constexpr UiText kGoneSensorLine{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor this dialog was opened for was "
                                        "disconnected: OK sends nothing.")};
// Under "ERROR", in a label of its own, so that a screen reader reads both.
inline constexpr UiText kRefusedAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Check the password (capital letters count) and that the "
                                        "network is a 2.4 GHz one within the sensor's reach.")};
// The line under the password entry while the password or the period holds a byte that would end
// its field of the frame; %1 names the byte ("0x04 (EOT)").
inline constexpr UiText kPasswordRefusedText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The password holds the control byte %1, which the sensor "
                                        "would take for the end of the password.")};
inline constexpr UiText kNameRefusedText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The network name holds the control byte %1, which the "
                                        "sensor would take for the end of the name.")};
inline constexpr UiText kPeriodRefusedText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The data update period holds the control byte %1, which "
                                        "the sensor would take for the end of the period.")};
// The same line while another attempt's answer is awaited: OK is disabled until it ends.
inline constexpr UiText kStillAnsweringText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor is still answering the "
                                                          "previous attempt: please wait.")};
// The same line, as a warning only, for a password no Wi-Fi network takes (OK stays enabled: an
// open network takes an empty password).
inline constexpr UiText kPasswordLengthWarning{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi passwords have 8 to 63 "
                                                          "characters: the sensor will probably "
                                                          "not join.")};
// The same, for a typed network name longer than Wi-Fi allows (OK stays enabled).
inline constexpr UiText kNetworkNameLengthWarning{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi network names have at most 32 "
                                                          "bytes: the sensor will probably not "
                                                          "find this one.")};

// How long an answer is awaited after the frame went out; 60 s unless a test sets it.
extern std::chrono::milliseconds answer_timeout;
// After the time-out the window goes on listening on the same link, and takes no new attempt,
// until this many times `answer_timeout` have passed since the frame went out (5 minutes).
constexpr int kLateAnswerFactor = 5;

void open_password_popup();
// The action of "Other network...": a password dialog whose network is the name typed in it.
void open_other_network_popup();
// The password dialog for `network_name` with an empty password entry that has the keyboard: the
// "Try again" of a result dialog.
void open_password_popup_again(const Bytes &network_name);
void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name);
void wifi_connect();
void open_ConnectionResult_popup();
void connection_waiting_loop();
// A result dialog that says the sensor was disconnected before anything was sent.
void tell_disconnected_nothing_sent();

// True from a frame's going out until its answer, its time-out or an unplug.
bool answer_is_awaited();
// True from the time-out until a late answer, an unplug or kLateAnswerFactor × `answer_timeout`
// after the frame: the answer may still come, so no other frame or list request goes out.
bool late_answer_awaited();
// A new main window starts with no answer awaited.
void forget_attempt();
// The sensor went away: no answer is awaited any more, and the dialog of an attempt whose answer
// was awaited says so.
void end_wait_for_answer_on_unplug();
// Brings the OK and the line under the entry of every open password dialog up to date with the
// password, the period and whether an answer is awaited.
void update_password_dialogs();
// Enables the "Try again" of every result dialog that offers it while a frame may go out: the
// sensor is there and no answer may come.
void update_try_again_buttons();
