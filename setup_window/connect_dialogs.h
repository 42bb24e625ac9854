// The Connect flow: the password dialog for the selected network, the configuration frame sent
// on its OK, and the "INFO" dialog that polls the link until the sensor answers.
#pragma once

#include "device_link/serial_port.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

// What the last OK sent: the network name as the sensor's bytes, and the password.
extern Bytes ssid;
extern QString pwd;

inline const QString kPasswordTitle = QStringLiteral("Please type your WIFI password");
inline const QString kPasswordPlaceholder = QStringLiteral("enter wifi password");
inline const QString kShowPassword = QStringLiteral("Show password");
inline const QString kPasswordAccessibleName = QStringLiteral("Wi-Fi password");
inline const QString kNetworkAccessibleDescription = QStringLiteral("Wi-Fi network");
inline const QString kResultTitle = QStringLiteral("INFO");
inline const QString kConnectingText = QStringLiteral("Connecting...");
inline const QString kSuccessText =
    QStringLiteral("Success! Your Quenlor is now connected.\n"
                   "Place it in your desired location to start monitoring\n"
                   "your indoor air quality in real time!");
inline const QString kErrorText = QStringLiteral("ERROR");

void open_password_popup();
void popup_close(QLineEdit *password_txt, QWidget *popup, const Bytes &network_name);
void wifi_connect();
void open_ConnectionResult_popup();
void connection_waiting_loop();
