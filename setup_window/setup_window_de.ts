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
        <translation>Erfolg! Ihr Quenlor ist jetzt verbunden.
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
        <translation>Das Aktualisierungsintervall enthält das Steuerbyte %1, das der Sensor als dessen Ende läse.</translation>
    </message>
    <message>
        <source>The sensor was disconnected.</source>
        <translation>Der Sensor wurde getrennt.</translation>
    </message>
    <message>
        <source>The sensor did not answer.</source>
        <translation>Der Sensor hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Check the password (capital letters count) and that the network is a 2.4 GHz one within the sensor&apos;s reach.</source>
        <translation>Prüfen Sie das Passwort (Groß- und Kleinschreibung zählt) und ob das Netz ein 2,4-GHz-Netz in Reichweite des Sensors ist.</translation>
    </message>
    <message>
        <source>The sensor is still answering the previous attempt: please wait.</source>
        <translation>Der Sensor antwortet noch auf den vorigen Versuch: Bitte warten Sie.</translation>
    </message>
    <message>
        <source>Wi-Fi passwords have 8 to 63 bytes: the sensor will probably not join.</source>
        <translation>WLAN-Passwörter haben 8 bis 63 Bytes: Der Sensor wird sich wahrscheinlich nicht verbinden.</translation>
    </message>
    <message>
        <source>The sensor&apos;s answer can take up to a minute.</source>
        <translation>Die Antwort des Sensors kann bis zu einer Minute dauern.</translation>
    </message>
    <message>
        <source>The settings may have reached it: a late answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Die Einstellungen kamen vielleicht an: Eine späte Antwort erscheint noch hier. Für einen sofortigen neuen Versuch den Sensor abziehen und wieder einstecken.</translation>
    </message>
    <message>
        <source>The settings may have reached it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>Die Einstellungen haben ihn vielleicht erreicht. Stecken Sie den Sensor wieder ein; sobald das Fenster ihn gefunden hat, suchen und verbinden Sie erneut.</translation>
    </message>
    <message>
        <source>Nothing was sent to it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>Es wurde nichts an ihn gesendet. Stecken Sie den Sensor wieder ein; sobald das Fenster ihn gefunden hat, suchen und verbinden Sie erneut.</translation>
    </message>
    <message>
        <source>A late answer, to the settings for %1.</source>
        <translation>Eine späte Antwort, auf die Einstellungen für %1.</translation>
    </message>
    <message>
        <source>A late answer may still come, until %1.</source>
        <translation>Späte Antwort möglich bis %1.</translation>
    </message>
    <message>
        <source>The sensor this dialog was opened for was disconnected: OK sends nothing.</source>
        <translation>Der Sensor dieses Fensters wurde getrennt: OK sendet nichts.</translation>
    </message>
    <message>
        <source>Other network</source>
        <translation>Anderes WLAN-Netz</translation>
    </message>
    <message>
        <source>Network name</source>
        <translation>Netzname</translation>
    </message>
    <message>
        <source>Wi-Fi network name</source>
        <translation>Name des WLAN-Netzes</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Copy details</source>
        <translation>Details kopieren</translation>
    </message>
    <message>
        <source>The network name holds the control byte %1, which the sensor would take for the end of the name.</source>
        <translation>Der Netzname enthält das Steuerbyte %1, das der Sensor für das Ende des Namens halten würde.</translation>
    </message>
    <message>
        <source>Wi-Fi network names have at most 32 bytes: the sensor will probably not find this one.</source>
        <translation>WLAN-Netznamen haben höchstens 32 Bytes: Der Sensor wird dieses Netz wahrscheinlich nicht finden.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>The sensor is connected again: Try again sends these settings to it.</source>
        <translation>Der Sensor ist wieder verbunden: „Erneut versuchen“ sendet ihm diese Einstellungen.</translation>
    </message>
    <message>
        <source>No answer came in time: whether the sensor took these settings is not known. Try again, or unplug the sensor and plug it in again to start over.</source>
        <translation>Keine Antwort in der Zeit: Ob der Sensor diese Einstellungen übernommen hat, ist unbekannt. Versuchen Sie es erneut, oder ziehen Sie den Sensor ab und stecken Sie ihn wieder ein, um neu zu beginnen.</translation>
    </message>
    <message>
        <source>Please wait: the window is busy with the sensor.</source>
        <translation>Bitte warten Sie: Das Fenster ist mit dem Sensor beschäftigt.</translation>
    </message>
    <message>
        <source>The settings could not be sent.</source>
        <translation>Die Einstellungen konnten nicht gesendet werden.</translation>
    </message>
    <message>
        <source>Nothing reached the sensor. Try again; if it fails again, unplug the sensor and plug it in again.</source>
        <translation>Beim Sensor ist nichts angekommen. Versuchen Sie es erneut; schlägt es wieder fehl, ziehen Sie den Sensor ab und stecken Sie ihn wieder ein.</translation>
    </message>
    <message>
        <source>Part of them may have reached the sensor: an answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Ein Teil kam vielleicht an: Eine Antwort erscheint noch hier. Für einen sofortigen neuen Versuch den Sensor abziehen und wieder einstecken.</translation>
    </message>
    <message>
        <source>This network has no name: the sensor cannot be sent a network without one.</source>
        <translation>Dieses Netzwerk hat keinen Namen: Ein Netzwerk ohne Namen kann dem Sensor nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The sensor was unplugged meanwhile: OK sends nothing; Try again then sends to the one now connected.</source>
        <translation>Der Sensor wurde inzwischen getrennt: OK sendet nichts; Erneut versuchen sendet dann an den neuen.</translation>
    </message>
    <message>
        <source>Left as it is, %1 is sent as the password.</source>
        <translation>So belassen, wird %1 als Passwort gesendet.</translation>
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
        <translation>Warten auf die Verbindung mit dem Quenlor-Gerät</translation>
    </message>
    <message>
        <source>Device Found!</source>
        <translation>Gerät gefunden!</translation>
    </message>
    <message>
        <source>Select Data Update Period:</source>
        <translation>Aktualisierungsintervall wählen:</translation>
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
        <translation>Aktualisierungsintervall</translation>
    </message>
    <message>
        <source>Other network...</source>
        <translation>Anderes Netz...</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Anschluss: %1</translation>
    </message>
    <message>
        <source>Port: %1, %2</source>
        <translation>Anschluss: %1, %2</translation>
    </message>
    <message>
        <source>Buttons wait for the answer; unplug the sensor to stop.</source>
        <translation>Schaltflächen warten auf die Antwort; Abziehen beendet das.</translation>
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
    <message>
        <source>Scanning for Wi-Fi networks...</source>
        <translation>Suche nach WLAN-Netzen...</translation>
    </message>
    <message>
        <source>The list was cut short: names may be missing.</source>
        <translation>Liste unvollständig: Namen können fehlen.</translation>
    </message>
</context>
<context>
    <name>NotFound</name>
    <message>
        <source>Sensor not found?</source>
        <translation>Sensor nicht gefunden?</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>Sensor nicht gefunden</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>What each serial port did when it was probed:</source>
        <translation>Was jeder serielle Anschluss auf die Abfrage geantwortet hat:</translation>
    </message>
    <message>
        <source>No serial port was found. Check that the sensor is plugged in, the cable (a charge-only cable carries no data) and the connector.</source>
        <translation>Es wurde kein serieller Anschluss gefunden. Prüfen Sie, ob der Sensor angeschlossen ist, das Kabel (ein reines Ladekabel überträgt keine Daten) und den Stecker.</translation>
    </message>
    <message>
        <source>The sensor answered.</source>
        <translation>Der Sensor hat geantwortet.</translation>
    </message>
    <message>
        <source>Silent: nothing answered the probe. Another device may be on this port, or the sensor may still be starting: wait a few seconds, then check again.</source>
        <translation>Stumm: Nichts hat auf die Abfrage geantwortet. Vielleicht ist ein anderes Gerät an diesem Anschluss, oder der Sensor startet noch: Warten Sie einige Sekunden und prüfen Sie erneut.</translation>
    </message>
    <message>
        <source>Another answer (the byte %1): another device is on this port, or the sensor is still starting.</source>
        <translation>Eine andere Antwort (das Byte %1): Ein anderes Gerät ist an diesem Anschluss, oder der Sensor startet noch.</translation>
    </message>
    <message>
        <source>In use by another program: close it (a serial monitor, another copy of this window or of quenlor-setup), then check again.</source>
        <translation>Von einem anderen Programm belegt: Schließen Sie es (einen seriellen Monitor, ein weiteres Exemplar dieses Fensters oder von quenlor-setup) und prüfen Sie erneut.</translation>
    </message>
    <message>
        <source>Permission denied: this user may not open the port.</source>
        <translation>Zugriff verweigert: Dieser Benutzer darf den Anschluss nicht öffnen.</translation>
    </message>
    <message>
        <source>Install the quenlor-configurator package, whose rule lets the user at the computer open USB serial adapters, or join the group dialout and log in again.</source>
        <translation>Installieren Sie das Paket quenlor-configurator, dessen Regel den angemeldeten Benutzer USB-Seriell-Adapter öffnen lässt, oder treten Sie der Gruppe dialout bei und melden Sie sich neu an.</translation>
    </message>
    <message>
        <source>Ask the computer&apos;s administrator for the right to open it.</source>
        <translation>Bitten Sie die Administration des Computers um das Recht, ihn zu öffnen.</translation>
    </message>
    <message>
        <source>Not a serial port.</source>
        <translation>Kein serieller Anschluss.</translation>
    </message>
    <message>
        <source>Could not be opened: %1</source>
        <translation>Konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Opened, then failed during the probe: %1</source>
        <translation>Geöffnet, dann während der Abfrage fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Adapter: %1</source>
        <translation>Adapter: %1</translation>
    </message>
    <message>
        <source>What the system shows besides the ports:</source>
        <translation>Was das System außer den Anschlüssen zeigt:</translation>
    </message>
    <message>
        <source>%1 is plugged in but has no serial port: no driver took it, or another program claimed it. Unplug it and plug it in again.</source>
        <translation>%1 ist angeschlossen, hat aber keinen seriellen Anschluss: Kein Treiber hat es übernommen, oder ein anderes Programm hat es belegt. Ziehen Sie es ab und stecken Sie es wieder ein.</translation>
    </message>
    <message>
        <source>%1 was taken by brltty, the braille display driver. Without a braille display, remove it (sudo apt-get remove brltty), then plug the adapter in again.</source>
        <translation>%1 wurde von brltty, dem Treiber für Braillezeilen, übernommen. Ohne Braillezeile entfernen Sie ihn (sudo apt-get remove brltty) und stecken den Adapter erneut ein.</translation>
    </message>
    <message>
        <source>%1 is held by %2 (process %3): close that program.</source>
        <translation>%1 wird von %2 (Prozess %3) belegt: Schließen Sie dieses Programm.</translation>
    </message>
    <message>
        <source>ModemManager probes new ports such as %1 for a few seconds: wait, then check again. If it keeps doing it: sudo systemctl stop ModemManager.</source>
        <translation>ModemManager fragt neue Anschlüsse wie %1 einige Sekunden lang ab: Warten Sie und prüfen Sie erneut. Wenn es nicht aufhört: sudo systemctl stop ModemManager.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2: join it (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>%1 gehört zur Gruppe %2: Treten Sie ihr bei (sudo usermod -aG %2 $USER) und melden Sie sich ab und wieder an.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2, which this account joined after this login began: log out and in again.</source>
        <translation>%1 gehört zur Gruppe %2, der dieses Konto erst nach Beginn dieser Anmeldung beigetreten ist: Melden Sie sich ab und wieder an.</translation>
    </message>
    <message>
        <source>Only root may open %1: install the quenlor-configurator package, whose rule gives USB serial adapters to the user at the computer.</source>
        <translation>Nur root darf %1 öffnen: Installieren Sie das Paket quenlor-configurator, dessen Regel USB-Seriell-Adapter dem angemeldeten Benutzer überlässt.</translation>
    </message>
    <message>
        <source>The package&apos;s rule was not applied to %1 yet: unplug the adapter and plug it in again, at the computer.</source>
        <translation>Die Regel des Pakets wurde auf %1 noch nicht angewandt: Ziehen Sie den Adapter am Computer ab und stecken Sie ihn wieder ein.</translation>
    </message>
    <message>
        <source>%1 belongs to another user: ask the computer&apos;s administrator for the right to open it.</source>
        <translation>%1 gehört einem anderen Benutzer: Bitten Sie die Administration des Computers um das Recht, ihn zu öffnen.</translation>
    </message>
    <message>
        <source>%1 (%2) has no tty. or cu. name, the only names looked at: install the quenlor-configurator package, or link it: sudo ln -s %1 /dev/tty.quenlor</source>
        <translation>%1 (%2) hat keinen Namen mit tty. oder cu., den einzigen beachteten Namen: Installieren Sie das Paket quenlor-configurator oder legen Sie einen Link an: sudo ln -s %1 /dev/tty.quenlor</translation>
    </message>
    <message>
        <source>%1 has no driver: install the driver of the adapter&apos;s maker, then plug it in again.</source>
        <translation>%1 hat keinen Treiber: Installieren Sie den Treiber des Adapterherstellers und stecken Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>The driver of %1 failed to start (problem code %2): install the driver of the adapter&apos;s maker again.</source>
        <translation>Der Treiber von %1 konnte nicht starten (Problemcode %2): Installieren Sie den Treiber des Adapterherstellers erneut.</translation>
    </message>
    <message>
        <source>Checking the serial ports...</source>
        <translation>Die seriellen Anschlüsse werden geprüft...</translation>
    </message>
</context>
<context>
    <name>PortDiagnosis</name>
    <message>
        <source>The sensor, connected to this window.</source>
        <translation>Der Sensor, mit diesem Fenster verbunden.</translation>
    </message>
    <message>
        <source>The sensor was found on %1: this window is connected to it. You can close this window.</source>
        <translation>Der Sensor wurde an %1 gefunden: Dieses Fenster ist mit ihm verbunden. Sie können dieses Fenster schließen.</translation>
    </message>
    <message>
        <source>The sensor was disconnected: the window is waiting for it again. Press Check again to look at the ports now.</source>
        <translation>Der Sensor wurde getrennt: Das Fenster wartet wieder auf ihn. Drücken Sie „Erneut prüfen“, um die Anschlüsse jetzt anzusehen.</translation>
    </message>
</context>
</TS>
