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
        <translation>Vérifiez le mot de passe (les majuscules comptent) et que le réseau est en 2,4 GHz et à portée du capteur.</translation>
    </message>
    <message>
        <source>The sensor is still answering the previous attempt: please wait.</source>
        <translation>Le capteur répond encore à la tentative précédente : veuillez patienter.</translation>
    </message>
    <message>
        <source>Wi-Fi passwords have 8 to 63 characters: the sensor will probably not join.</source>
        <translation>Les mots de passe Wi-Fi ont de 8 à 63 caractères : le capteur ne se connectera probablement pas.</translation>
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
</TS>
