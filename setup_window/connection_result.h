// The Connect flow: the password dialog opened by Connect, "Other network..." and "Try again"
// with what its OK does, the configuration frame sent on that OK, and the "INFO" dialogs that
// show the sensor's answer to it. One attempt at a time (connection_result.cpp says how).
#pragma once

#include "device_link/serial_port.h"
#include "setup_window/ui_text.h"

#include <QLineEdit>
#include <QWidget>

// Beside OK in a result dialog: the password dialog again for the same network, and the
// attempt's details, all but the password, on the clipboard for the seller's support.
inline constexpr UiText kTryAgainText{"ConnectDialogs",
                                      QT_TRANSLATE_NOOP("ConnectDialogs", "Try again")};
inline constexpr UiText kCopyDetailsText{"ConnectDialogs",
                                         QT_TRANSLATE_NOOP("ConnectDialogs", "Copy details")};
// What "Copy details" says for a moment once it has copied.
inline constexpr UiText kCopiedText{"ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Copied")};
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
// The same, once the sensor is there again.
inline constexpr UiText kSensorBackAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor is connected again: Try again sends these "
                                        "settings to it.")};
// The same, when OK was pressed after the sensor went: nothing went out.
inline constexpr UiText kNothingSentAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Nothing was sent to it. Plug the sensor in again; once "
                                        "the window has found it, scan and connect again.")};
// Under OK, with an answer that came after the time-out; %1 is the network the frame named.
inline constexpr UiText kLateAnswerNote{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "A late answer, to the settings for %1.")};
// The main window's status line while that late answer may still come; %1 is the time the window
// stops waiting for it. One line, clear of the period's label; how to start over at once is said
// in the attempt's dialog.
inline constexpr UiText kLateAnswerStatus{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "A late answer may still come, until %1.")};
// Under "The sensor did not answer." once the window has stopped waiting for a late answer.
inline constexpr UiText kUnknownResultAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "No answer came in time: whether the sensor took these "
                                        "settings is not known. Try again, or unplug the sensor "
                                        "and plug it in again to start over.")};

// The frame did not go out whole: the link failed while it was being sent.
inline constexpr UiText kNotSentText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "The settings could not be sent.")};
// Under it, when none of the frame went out.
inline constexpr UiText kNothingWentOutAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Nothing reached the sensor. Try again; if it fails "
                                        "again, unplug the sensor and plug it in again.")};
// Under it, when part of the frame may have gone out: the sensor may still answer.
inline constexpr UiText kPartSentAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Part of them may have reached the sensor: an answer "
                                        "still shows here. To try again at once, unplug the "
                                        "sensor and plug it in again.")};

// Under "ERROR", in a label of its own, so that a screen reader reads both.
inline constexpr UiText kRefusedAdvice{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Check the password (capital letters count) and that the "
                                        "network is a 2.4 GHz one within the sensor's reach.")};

// After the time-out the window goes on listening on the same link, and takes no new attempt,
// until this many times `window_options.answer_timeout` have passed since the frame went out
// (5 minutes).
constexpr int kLateAnswerFactor = 5;

// The action of Connect: the password dialog for the network selected in the list.
void open_password_popup();
// The action of "Other network...": a password dialog whose network is the name typed in it.
void open_other_network_popup();
// The OK of a password dialog: what it took goes to the sensor.
void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name);
void wifi_connect();
void open_ConnectionResult_popup();
void connection_waiting_loop();
// A result dialog that says the sensor on `port` was disconnected before anything was sent.
void tell_disconnected_nothing_sent(const std::string &port);

// Applies the one rule (may_start_exchange()) to every control that sends: Scan, Connect, Other
// network, each Try again and each password dialog's OK, and disables the network list while an
// answer may come; call it at every change of the sensor's presence, its link, the hold or a wait
// on the link. A control disabled while it has the keyboard leaves it on the main window itself,
// and takes it back once enabled.
void update_controls();
// A new main window starts with no answer awaited.
void forget_attempt();
// The sensor went away: no answer is awaited any more, and the dialog of an attempt whose answer
// was awaited says so.
void end_wait_for_answer_on_unplug();
// Enables the "Try again" of every result dialog that offers it while a frame may go out: the
// sensor is there and no answer may come.
void update_try_again_buttons();
