<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ConnectDialogs</name>
    <message>
        <source>Please type your WIFI password</source>
        <translation>Bitte geben Sie Ihr WLAN-Passwort ein</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Wi-Fi password</source>
        <translation>WLAN-Passwort</translation>
    </message>
    <message>
        <source>Wi-Fi network</source>
        <translation>WLAN-Netz</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Success! Your Quenlor is now connected.
Place it in your desired location to start monitoring
your indoor air quality in real time!</source>
        <translation>Geschafft! Ihr Quenlor ist jetzt verbunden.
Stellen Sie ihn an den gewünschten Ort, um die
Luftqualität im Raum live zu verfolgen!</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>The password holds the control byte %1, which the sensor would take for the end of the password.</source>
        <translation>Das Passwort enthält das Steuerbyte %1, das der Sensor für das Ende des Passworts halten würde.</translation>
    </message>
    <message>
        <source>The data update period holds the control byte %1, which the sensor would take for the end of the period.</source>
        <translation>Der Aktualisierungszeitraum enthält das Steuerbyte %1, das der Sensor für das Ende des Zeitraums halten würde.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenlor wifi configurator</source>
        <translation>Quenlor WLAN-Konfigurator</translation>
    </message>
    <message>
        <source>Waiting for Quenlor device connection</source>
        <translation>Warte auf die Verbindung mit dem Quenlor-Gerät</translation>
    </message>
    <message>
        <source>Device Found!</source>
        <translation>Gerät gefunden!</translation>
    </message>
    <message>
        <source>Select Data Update Period:</source>
        <translation>Intervall der Datenaktualisierung wählen:</translation>
    </message>
    <message>
        <source>Scan for Wifi Networks:</source>
        <translation>Nach WLAN-Netzen suchen:</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <translation>WLAN-Netze</translation>
    </message>
    <message>
        <source>Data update period</source>
        <translation>Intervall der Datenaktualisierung</translation>
    </message>
</context>
<context>
    <name>NetworkScan</name>
    <message>
        <source>No network list</source>
        <translation>Keine Netzliste</translation>
    </message>
    <message>
        <source>The sensor did not send its list of Wi-Fi networks.
Press Scan to ask it again.</source>
        <translation>Der Sensor hat seine Liste der WLAN-Netze nicht gesendet.
Drücken Sie auf Suchen, um sie erneut anzufordern.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
