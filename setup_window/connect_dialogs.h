// The password dialogs of the Connect flow: the one for the network selected in the list, the one
// for a network typed in it ("Other network..."), and the same again from a result dialog's "Try
// again". Each is kept up to date with the password, the period, the sensor's presence and the
// hold on new attempts; what its OK does is its opener's.
#pragma once

#include "device_link/serial_port.h"
#include "setup_window/ui_text.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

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

// The line under the entry of a password dialog opened on a sensor that has gone since.
inline constexpr UiText kGoneSensorLine{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor this dialog was opened for was "
                                        "disconnected: OK sends nothing.")};
// The same, once a sensor is connected again: the dialog's network came from the list of the
// sensor that went, and its OK still sends nothing; Try again then sends it to the one now there.
inline constexpr UiText kGoneSensorBackLine{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor was unplugged meanwhile: OK sends nothing; "
                                        "Try again then sends to the one now connected.")};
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
// The same line for a listed network whose name is empty: no frame can name it.
inline constexpr UiText kEmptyNameRefusedText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "This network has no name: the sensor "
                                                          "cannot be sent a network without one.")};
// The same line while another attempt's answer is awaited: OK is disabled until it ends.
inline constexpr UiText kStillAnsweringText{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "The sensor is still answering the "
                                                          "previous attempt: please wait.")};
// The same line while the window waits on the sensor for something else (a scan): OK is
// disabled until the wait ends.
inline constexpr UiText kBusyText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Please wait: the window is busy with the sensor.")};
// The same line, as a warning only, for a password no Wi-Fi network takes (OK stays enabled: an
// open network takes an empty password).
inline constexpr UiText kPasswordLengthWarning{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi passwords have 8 to 63 "
                                                          "bytes: the sensor will probably not "
                                                          "join.")};
// The same, for a typed network name longer than Wi-Fi allows (OK stays enabled).
inline constexpr UiText kNetworkNameLengthWarning{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi network names have at most 32 "
                                                          "bytes: the sensor will probably not "
                                                          "find this one.")};

// The same line while the password entry still holds its initial text, untouched: it looks like
// a hint, and it is what OK sends as the password. %1 is that text, quoted.
inline constexpr UiText kUntouchedPasswordLine{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "Left as it is, %1 is sent as the password.")};

// What a password dialog's OK does with its password entry, the dialog and the network's bytes.
using PasswordOk = void (*)(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name);

// Opens the password dialog for `network_name`, or, without one, for the network whose name is
// typed in an entry above the password, which starts with `typed_name`. `password` is the
// password entry's content at opening; the first empty entry has the keyboard. Its OK calls
// `ok_action`. One password dialog at a time: one already open for the same listed network is
// brought forward instead, any other closes.
void open_password_dialog(const std::optional<Bytes> &network_name, const QString &password,
                          PasswordOk ok_action, const Bytes &typed_name = {});
// True for the dialog of a network whose name is typed in it.
bool dialog_has_typed_name(const QWidget *popup);
// True when the sensor `popup` was opened for has gone since: its OK sends nothing.
bool opened_on_a_gone_link(const QWidget *popup);
// The port of the sensor `popup` was opened for.
std::string port_opened_on(const QWidget *popup);
// Brings the OK and the line under the entry of every open password dialog up to date with the
// password, the period and whether an answer is awaited.
void update_password_dialogs();
