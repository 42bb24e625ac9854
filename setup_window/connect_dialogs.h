// The Connect flow: the password dialog for the selected network, the configuration frame sent
// on its OK, and the "INFO" dialog that polls the link until the sensor answers.
#pragma once

#include "device_link/serial_port.h"
#include "setup_window/ui_text.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

// What the last OK sent: the network name as the sensor's bytes, and the password.
extern Bytes ssid;
extern QString pwd;

inline constexpr UiText kPasswordTitle{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Please type your WIFI password")};
// The entry's initial content goes to the sensor when OK is pressed untouched: never translated.
inline const QString kPasswordPlaceholder = QStringLiteral("enter wifi password");
inline constexpr UiText kShowPassword{"ConnectDialogs",
                                      QT_TRANSLATE_NOOP("ConnectDialogs", "Show password")};
inline constexpr UiText kPasswordAccessibleName{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi password")};
inline constexpr UiText kNetworkAccessibleDescription{
    "ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "Wi-Fi network")};
inline constexpr UiText kOkText{"ConnectDialogs", QT_TRANSLATE_NOOP("ConnectDialogs", "OK")};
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
// The line under the password entry while the password or the period holds a byte that would end
// its field of the frame; %1 names the byte ("0x04 (EOT)").
inline constexpr UiText kPasswordRefusedText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The password holds the control byte %1, which the sensor "
                                        "would take for the end of the password.")};
inline constexpr UiText kPeriodRefusedText{
    "ConnectDialogs",
    QT_TRANSLATE_NOOP("ConnectDialogs", "The data update period holds the control byte %1, which "
                                        "the sensor would take for the end of the period.")};

void open_password_popup();
void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name);
void wifi_connect();
void open_ConnectionResult_popup();
void connection_waiting_loop();
