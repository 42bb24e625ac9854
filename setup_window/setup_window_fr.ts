<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ConnectDialogs</name>
    <message>
        <source>Please type your WIFI password</source>
        <translation>Veuillez saisir le mot de passe Wi-Fi</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Wi-Fi password</source>
        <translation>Mot de passe Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi network</source>
        <translation>Réseau Wi-Fi</translation>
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
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Success! Your Quenlor is now connected.
Place it in your desired location to start monitoring
your indoor air quality in real time!</source>
        <translation>Réussi&#xa0;! Votre Quenlor est maintenant connecté.
Placez-le à l’endroit de votre choix pour suivre
la qualité de l’air intérieur en temps réel&#xa0;!</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message>
        <source>The password holds the control byte %1, which the sensor would take for the end of the password.</source>
        <translation>Le mot de passe contient l’octet de contrôle %1, que le capteur prendrait pour la fin du mot de passe.</translation>
    </message>
    <message>
        <source>The data update period holds the control byte %1, which the sensor would take for the end of the period.</source>
        <translation>La période de mise à jour contient l’octet de contrôle %1, que le capteur prendrait pour la fin de la période.</translation>
    </message>
    <message>
        <source>The sensor was disconnected.</source>
        <translation>Le capteur a été déconnecté.</translation>
    </message>
    <message>
        <source>The sensor did not answer.</source>
        <translation>Le capteur n’a pas répondu.</translation>
    </message>
    <message>
        <source>Check the password (capital letters count) and that the network is a 2.4 GHz one within the sensor&apos;s reach.</source>
        <translation>Vérifiez le mot de passe (les majuscules comptent) et que le réseau est en 2,4&#xa0;GHz et à portée du capteur.</translation>
    </message>
    <message>
        <source>The sensor is still answering the previous attempt: please wait.</source>
        <translation>Le capteur répond encore à la tentative précédente&#xa0;: veuillez patienter.</translation>
    </message>
    <message>
        <source>Wi-Fi passwords have 8 to 63 bytes: the sensor will probably not join.</source>
        <translation>Les mots de passe Wi-Fi ont de 8 à 63 octets&#xa0;: le capteur ne se connectera probablement pas.</translation>
    </message>
    <message>
        <source>The sensor&apos;s answer can take up to a minute.</source>
        <translation>La réponse du capteur peut prendre jusqu’à une minute.</translation>
    </message>
    <message>
        <source>The settings may have reached it: a late answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Les réglages lui sont peut-être parvenus&#xa0;: une réponse tardive s’affichera encore ici. Pour réessayer tout de suite, débranchez le capteur et rebranchez-le.</translation>
    </message>
    <message>
        <source>The settings may have reached it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>Les réglages lui sont peut-être parvenus. Rebranchez le capteur&#xa0;; une fois qu’il est trouvé, recherchez et connectez-vous à nouveau.</translation>
    </message>
    <message>
        <source>Nothing was sent to it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>Rien ne lui a été envoyé. Rebranchez le capteur&#xa0;; une fois qu’il est trouvé, recherchez et connectez-vous à nouveau.</translation>
    </message>
    <message>
        <source>A late answer, to the settings for %1.</source>
        <translation>Réponse tardive, aux réglages pour %1.</translation>
    </message>
    <message>
        <source>A late answer may still come, until %1.</source>
        <translation>Réponse tardive possible jusqu&apos;à %1.</translation>
    </message>
    <message>
        <source>The sensor this dialog was opened for was disconnected: OK sends nothing.</source>
        <translation>Le capteur de cette fenêtre a été déconnecté&#xa0;: OK n’envoie rien.</translation>
    </message>
    <message>
        <source>Other network</source>
        <translation>Autre réseau Wi-Fi</translation>
    </message>
    <message>
        <source>Network name</source>
        <translation>Nom du réseau</translation>
    </message>
    <message>
        <source>Wi-Fi network name</source>
        <translation>Nom du réseau Wi-Fi</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Copy details</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>The network name holds the control byte %1, which the sensor would take for the end of the name.</source>
        <translation>Le nom du réseau contient l’octet de contrôle %1, que le capteur prendrait pour la fin du nom.</translation>
    </message>
    <message>
        <source>Wi-Fi network names have at most 32 bytes: the sensor will probably not find this one.</source>
        <translation>Les noms de réseau Wi-Fi ont au plus 32 octets&#xa0;: le capteur ne trouvera probablement pas celui-ci.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>The sensor is connected again: Try again sends these settings to it.</source>
        <translation>Le capteur est de nouveau connecté : Réessayer lui envoie ces réglages.</translation>
    </message>
    <message>
        <source>No answer came in time: whether the sensor took these settings is not known. Try again, or unplug the sensor and plug it in again to start over.</source>
        <translation>Aucune réponse à temps : on ne sait pas si le capteur a pris ces réglages. Réessayez, ou débranchez le capteur et rebranchez-le pour recommencer.</translation>
    </message>
    <message>
        <source>Please wait: the window is busy with the sensor.</source>
        <translation>Veuillez patienter&#xa0;: la fenêtre est occupée avec le capteur.</translation>
    </message>
    <message>
        <source>The settings could not be sent.</source>
        <translation>Les réglages n’ont pas pu être envoyés.</translation>
    </message>
    <message>
        <source>Nothing reached the sensor. Try again; if it fails again, unplug the sensor and plug it in again.</source>
        <translation>Rien n’est parvenu au capteur. Réessayez&#xa0;; si cela échoue encore, débranchez le capteur et rebranchez-le.</translation>
    </message>
    <message>
        <source>Part of them may have reached the sensor: an answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Une partie a pu parvenir au capteur&#xa0;: une réponse s’affichera encore ici. Pour réessayer tout de suite, débranchez le capteur et rebranchez-le.</translation>
    </message>
    <message>
        <source>This network has no name: the sensor cannot be sent a network without one.</source>
        <translation>Ce réseau n’a pas de nom&#xa0;: le capteur ne peut pas recevoir un réseau sans nom.</translation>
    </message>
    <message>
        <source>The sensor was unplugged meanwhile: OK sends nothing; Try again then sends to the one now connected.</source>
        <translation>Le capteur a été débranché entre-temps&#xa0;: OK n’envoie rien&#xa0;; Réessayer envoie ensuite au capteur branché.</translation>
    </message>
    <message>
        <source>Left as it is, %1 is sent as the password.</source>
        <translation>Laissé tel quel, %1 est envoyé comme mot de passe.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenlor wifi configurator</source>
        <translation>Configurateur Wi-Fi Quenlor</translation>
    </message>
    <message>
        <source>Waiting for Quenlor device connection</source>
        <translation>En attente de la connexion de l’appareil Quenlor</translation>
    </message>
    <message>
        <source>Device Found!</source>
        <translation>Appareil trouvé&#xa0;!</translation>
    </message>
    <message>
        <source>Select Data Update Period:</source>
        <translation>Choisissez la période de mise à jour des données&#xa0;:</translation>
    </message>
    <message>
        <source>Scan for Wifi Networks:</source>
        <translation>Rechercher les réseaux Wi-Fi&#xa0;:</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <translation>Réseaux Wi-Fi</translation>
    </message>
    <message>
        <source>Data update period</source>
        <translation>Période de mise à jour des données</translation>
    </message>
    <message>
        <source>Other network...</source>
        <translation>Autre réseau...</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port&#xa0;: %1</translation>
    </message>
    <message>
        <source>Port: %1, %2</source>
        <translation>Port&#xa0;: %1, %2</translation>
    </message>
    <message>
        <source>Buttons wait for the answer; unplug the sensor to stop.</source>
        <translation>Les boutons attendent la réponse ; débranchez pour arrêter.</translation>
    </message>
</context>
<context>
    <name>NetworkScan</name>
    <message>
        <source>No network list</source>
        <translation>Pas de liste de réseaux</translation>
    </message>
    <message>
        <source>The sensor did not send its list of Wi-Fi networks.
Press Scan to ask it again.</source>
        <translation>Le capteur n’a pas envoyé sa liste de réseaux Wi-Fi.
Appuyez sur Rechercher pour la lui redemander.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Scanning for Wi-Fi networks...</source>
        <translation>Recherche des réseaux Wi-Fi...</translation>
    </message>
    <message>
        <source>The list was cut short: names may be missing.</source>
        <translation>Liste incomplète&#xa0;: des noms peuvent manquer.</translation>
    </message>
</context>
<context>
    <name>NotFound</name>
    <message>
        <source>Sensor not found?</source>
        <translation>Capteur introuvable&#xa0;?</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>Capteur introuvable</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>What each serial port did when it was probed:</source>
        <translation>Ce que chaque port série a répondu à la sonde&#xa0;:</translation>
    </message>
    <message>
        <source>No serial port was found. Check that the sensor is plugged in, the cable (a charge-only cable carries no data) and the connector.</source>
        <translation>Aucun port série n’a été trouvé. Vérifiez que le capteur est branché, le câble (un câble de charge seule ne transmet pas de données) et le connecteur.</translation>
    </message>
    <message>
        <source>The sensor answered.</source>
        <translation>Le capteur a répondu.</translation>
    </message>
    <message>
        <source>Silent: nothing answered the probe. Another device may be on this port, or the sensor may still be starting: wait a few seconds, then check again.</source>
        <translation>Muet&#xa0;: rien n’a répondu à la sonde. Un autre appareil est peut-être sur ce port, ou le capteur démarre encore&#xa0;: patientez quelques secondes, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Another answer (the byte %1): another device is on this port, or the sensor is still starting.</source>
        <translation>Une autre réponse (l’octet %1)&#xa0;: un autre appareil est sur ce port, ou le capteur démarre encore.</translation>
    </message>
    <message>
        <source>In use by another program: close it (a serial monitor, another copy of this window or of quenlor-setup), then check again.</source>
        <translation>Utilisé par un autre programme&#xa0;: fermez-le (un moniteur série, une autre copie de cette fenêtre ou de quenlor-setup), puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Permission denied: this user may not open the port.</source>
        <translation>Permission refusée&#xa0;: cet utilisateur ne peut pas ouvrir le port.</translation>
    </message>
    <message>
        <source>Install the quenlor-configurator package, whose rule lets the user at the computer open USB serial adapters, or join the group dialout and log in again.</source>
        <translation>Installez le paquet quenlor-configurator, dont la règle permet à l’utilisateur présent d’ouvrir les adaptateurs série USB, ou rejoignez le groupe dialout et reconnectez-vous.</translation>
    </message>
    <message>
        <source>Ask the computer&apos;s administrator for the right to open it.</source>
        <translation>Demandez à l’administrateur de l’ordinateur le droit de l’ouvrir.</translation>
    </message>
    <message>
        <source>Not a serial port.</source>
        <translation>Ce n’est pas un port série.</translation>
    </message>
    <message>
        <source>Could not be opened: %1</source>
        <translation>Ouverture impossible&#xa0;: %1</translation>
    </message>
    <message>
        <source>Opened, then failed during the probe: %1</source>
        <translation>Ouvert, puis en échec pendant la sonde&#xa0;: %1</translation>
    </message>
    <message>
        <source>Adapter: %1</source>
        <translation>Adaptateur&#xa0;: %1</translation>
    </message>
    <message>
        <source>What the system shows besides the ports:</source>
        <translation>Ce que le système montre en plus des ports&#xa0;:</translation>
    </message>
    <message>
        <source>%1 is plugged in but has no serial port: no driver took it, or another program claimed it. Unplug it and plug it in again.</source>
        <translation>%1 est branché mais n’a pas de port série&#xa0;: aucun pilote ne l’a pris, ou un autre programme l’a réclamé. Débranchez-le et rebranchez-le.</translation>
    </message>
    <message>
        <source>%1 was taken by brltty, the braille display driver. Without a braille display, remove it (sudo apt-get remove brltty), then plug the adapter in again.</source>
        <translation>%1 a été pris par brltty, le pilote des afficheurs braille. Sans afficheur braille, supprimez-le (sudo apt-get remove brltty), puis rebranchez l’adaptateur.</translation>
    </message>
    <message>
        <source>%1 is held by %2 (process %3): close that program.</source>
        <translation>%1 est tenu par %2 (processus %3)&#xa0;: fermez ce programme.</translation>
    </message>
    <message>
        <source>ModemManager probes new ports such as %1 for a few seconds: wait, then check again. If it keeps doing it: sudo systemctl stop ModemManager.</source>
        <translation>ModemManager sonde les nouveaux ports comme %1 pendant quelques secondes&#xa0;: patientez, puis vérifiez à nouveau. S’il continue&#xa0;: sudo systemctl stop ModemManager.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2: join it (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>%1 appartient au groupe %2&#xa0;: rejoignez-le (sudo usermod -aG %2 $USER), puis déconnectez-vous et reconnectez-vous.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2, which this account joined after this login began: log out and in again.</source>
        <translation>%1 appartient au groupe %2, que ce compte a rejoint après le début de cette session&#xa0;: déconnectez-vous et reconnectez-vous.</translation>
    </message>
    <message>
        <source>Only root may open %1: install the quenlor-configurator package, whose rule gives USB serial adapters to the user at the computer.</source>
        <translation>Seul root peut ouvrir %1&#xa0;: installez le paquet quenlor-configurator, dont la règle donne les adaptateurs série USB à l’utilisateur présent.</translation>
    </message>
    <message>
        <source>The package&apos;s rule was not applied to %1 yet: unplug the adapter and plug it in again, at the computer.</source>
        <translation>La règle du paquet n’a pas encore été appliquée à %1&#xa0;: débranchez l’adaptateur et rebranchez-le, devant l’ordinateur.</translation>
    </message>
    <message>
        <source>%1 belongs to another user: ask the computer&apos;s administrator for the right to open it.</source>
        <translation>%1 appartient à un autre utilisateur&#xa0;: demandez à l’administrateur de l’ordinateur le droit de l’ouvrir.</translation>
    </message>
    <message>
        <source>%1 (%2) has no tty. or cu. name, the only names looked at: install the quenlor-configurator package, or link it: sudo ln -s %1 /dev/tty.quenlor</source>
        <translation>%1 (%2) n’a pas de nom en tty. ou cu., les seuls noms examinés&#xa0;: installez le paquet quenlor-configurator, ou créez un lien&#xa0;: sudo ln -s %1 /dev/tty.quenlor</translation>
    </message>
    <message>
        <source>%1 has no driver: install the driver of the adapter&apos;s maker, then plug it in again.</source>
        <translation>%1 n’a pas de pilote&#xa0;: installez le pilote du fabricant de l’adaptateur, puis rebranchez-le.</translation>
    </message>
    <message>
        <source>The driver of %1 failed to start (problem code %2): install the driver of the adapter&apos;s maker again.</source>
        <translation>Le pilote de %1 n’a pas pu démarrer (code de problème %2)&#xa0;: réinstallez le pilote du fabricant de l’adaptateur.</translation>
    </message>
    <message>
        <source>Checking the serial ports...</source>
        <translation>Vérification des ports série...</translation>
    </message>
</context>
<context>
    <name>PortDiagnosis</name>
    <message>
        <source>The sensor, connected to this window.</source>
        <translation>Le capteur, connecté à cette fenêtre.</translation>
    </message>
    <message>
        <source>The sensor was found on %1: this window is connected to it. You can close this window.</source>
        <translation>Le capteur a été trouvé sur %1 : cette fenêtre y est connectée. Vous pouvez fermer cette fenêtre.</translation>
    </message>
    <message>
        <source>The sensor was disconnected: the window is waiting for it again. Press Check again to look at the ports now.</source>
        <translation>Le capteur a été déconnecté : la fenêtre l&apos;attend de nouveau. Appuyez sur Vérifier à nouveau pour examiner les ports maintenant.</translation>
    </message>
</context>
</TS>
