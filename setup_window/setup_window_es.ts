<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ConnectDialogs</name>
    <message>
        <source>Please type your WIFI password</source>
        <translation>Escriba la contraseña de su wifi</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
    <message>
        <source>Wi-Fi password</source>
        <translation>Contraseña wifi</translation>
    </message>
    <message>
        <source>Wi-Fi network</source>
        <translation>Red wifi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Success! Your Quenlor is now connected.
Place it in your desired location to start monitoring
your indoor air quality in real time!</source>
        <translation>¡Correcto! Su Quenlor ya está conectado.
Colóquelo donde desee para empezar a seguir
la calidad del aire interior en tiempo real.</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>The password holds the control byte %1, which the sensor would take for the end of the password.</source>
        <translation>La contraseña contiene el byte de control %1, que el sensor tomaría por el final de la contraseña.</translation>
    </message>
    <message>
        <source>The data update period holds the control byte %1, which the sensor would take for the end of the period.</source>
        <translation>El periodo de actualización contiene el byte de control %1, que el sensor tomaría por el final del periodo.</translation>
    </message>
    <message>
        <source>The sensor was disconnected.</source>
        <translation>El sensor se ha desconectado.</translation>
    </message>
    <message>
        <source>The sensor did not answer.</source>
        <translation>El sensor no ha respondido.</translation>
    </message>
    <message>
        <source>Check the password (capital letters count) and that the network is a 2.4 GHz one within the sensor&apos;s reach.</source>
        <translation>Compruebe la contraseña (las mayúsculas cuentan) y que la red sea de 2,4 GHz y esté al alcance del sensor.</translation>
    </message>
    <message>
        <source>The sensor is still answering the previous attempt: please wait.</source>
        <translation>El sensor aún está respondiendo al intento anterior: espere, por favor.</translation>
    </message>
    <message>
        <source>Wi-Fi passwords have 8 to 63 characters: the sensor will probably not join.</source>
        <translation>Las contraseñas wifi tienen de 8 a 63 caracteres: es probable que el sensor no se conecte.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenlor wifi configurator</source>
        <translation>Configurador wifi de Quenlor</translation>
    </message>
    <message>
        <source>Waiting for Quenlor device connection</source>
        <translation>Esperando la conexión del dispositivo Quenlor</translation>
    </message>
    <message>
        <source>Device Found!</source>
        <translation>¡Dispositivo encontrado!</translation>
    </message>
    <message>
        <source>Select Data Update Period:</source>
        <translation>Seleccione el periodo de actualización de datos:</translation>
    </message>
    <message>
        <source>Scan for Wifi Networks:</source>
        <translation>Buscar redes wifi:</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <translation>Redes wifi</translation>
    </message>
    <message>
        <source>Data update period</source>
        <translation>Período de actualización de datos</translation>
    </message>
</context>
<context>
    <name>NetworkScan</name>
    <message>
        <source>No network list</source>
        <translation>Sin lista de redes</translation>
    </message>
    <message>
        <source>The sensor did not send its list of Wi-Fi networks.
Press Scan to ask it again.</source>
        <translation>El sensor no ha enviado su lista de redes wifi.
Pulse Buscar para pedírsela de nuevo.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
