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
        <source>Wi-Fi passwords have 8 to 63 characters: the sensor will probably not join.</source>
        <translation>Les mots de passe Wi-Fi ont de 8 à 63 caractères&#xa0;: le capteur ne se connectera probablement pas.</translation>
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
</context>
<context>
    <name>NotFound</name>
    <message>
        <source>Sensor not found?</source>
        <translation>Capteur introuvable ?</translation>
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
        <translation>Ce que chaque port série a répondu à la sonde :</translation>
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
        <translation>Muet : rien n’a répondu à la sonde. Un autre appareil est peut-être sur ce port, ou le capteur démarre encore : patientez quelques secondes, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Another answer (the byte %1): another device is on this port, or the sensor is still starting.</source>
        <translation>Une autre réponse (l’octet %1) : un autre appareil est sur ce port, ou le capteur démarre encore.</translation>
    </message>
    <message>
        <source>In use by another program: close it (a serial monitor, another copy of this window or of quenlor-setup), then check again.</source>
        <translation>Utilisé par un autre programme : fermez-le (un moniteur série, une autre copie de cette fenêtre ou de quenlor-setup), puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Permission denied: this user may not open the port.</source>
        <translation>Permission refusée : cet utilisateur ne peut pas ouvrir le port.</translation>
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
        <translation>Ouverture impossible : %1</translation>
    </message>
    <message>
        <source>Opened, then failed during the probe: %1</source>
        <translation>Ouvert, puis en échec pendant la sonde : %1</translation>
    </message>
</context>
</TS>
