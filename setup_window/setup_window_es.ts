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
        <translation>Compruebe la contraseña (las mayúsculas cuentan) y que la red sea de 2,4&#xa0;GHz y esté al alcance del sensor.</translation>
    </message>
    <message>
        <source>The sensor is still answering the previous attempt: please wait.</source>
        <translation>El sensor aún está respondiendo al intento anterior: espere, por favor.</translation>
    </message>
    <message>
        <source>Wi-Fi passwords have 8 to 63 bytes: the sensor will probably not join.</source>
        <translation>Las contraseñas wifi tienen de 8 a 63 bytes: es probable que el sensor no se conecte.</translation>
    </message>
    <message>
        <source>The sensor&apos;s answer can take up to a minute.</source>
        <translation>La respuesta del sensor puede tardar hasta un minuto.</translation>
    </message>
    <message>
        <source>The settings may have reached it: a late answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Puede que los ajustes le hayan llegado: una respuesta tardía aún se mostrará aquí. Para reintentarlo ya, desconecte el sensor y vuelva a conectarlo.</translation>
    </message>
    <message>
        <source>The settings may have reached it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>Puede que los ajustes le hayan llegado. Vuelva a conectar el sensor; cuando la ventana lo encuentre, busque y conecte de nuevo.</translation>
    </message>
    <message>
        <source>Nothing was sent to it. Plug the sensor in again; once the window has found it, scan and connect again.</source>
        <translation>No se le ha enviado nada. Vuelva a conectar el sensor; cuando la ventana lo encuentre, busque y conecte de nuevo.</translation>
    </message>
    <message>
        <source>A late answer, to the settings for %1.</source>
        <translation>Una respuesta tardía, a los ajustes para %1.</translation>
    </message>
    <message>
        <source>A late answer may still come, until %1.</source>
        <translation>Respuesta tardía posible hasta las %1.</translation>
    </message>
    <message>
        <source>The sensor this dialog was opened for was disconnected: OK sends nothing.</source>
        <translation>El sensor de esta ventana se ha desconectado: OK no envía nada.</translation>
    </message>
    <message>
        <source>Other network</source>
        <translation>Otra red wifi</translation>
    </message>
    <message>
        <source>Network name</source>
        <translation>Nombre de la red</translation>
    </message>
    <message>
        <source>Wi-Fi network name</source>
        <translation>Nombre de la red wifi</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Copy details</source>
        <translation>Copiar detalles</translation>
    </message>
    <message>
        <source>The network name holds the control byte %1, which the sensor would take for the end of the name.</source>
        <translation>El nombre de la red contiene el byte de control %1, que el sensor tomaría por el final del nombre.</translation>
    </message>
    <message>
        <source>Wi-Fi network names have at most 32 bytes: the sensor will probably not find this one.</source>
        <translation>Los nombres de redes wifi tienen como máximo 32 bytes: es probable que el sensor no encuentre esta.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>The sensor is connected again: Try again sends these settings to it.</source>
        <translation>El sensor está conectado de nuevo: Reintentar le envía estos ajustes.</translation>
    </message>
    <message>
        <source>No answer came in time: whether the sensor took these settings is not known. Try again, or unplug the sensor and plug it in again to start over.</source>
        <translation>No llegó respuesta a tiempo: no se sabe si el sensor tomó estos ajustes. Vuelva a intentarlo, o desconecte el sensor y vuelva a conectarlo para empezar de nuevo.</translation>
    </message>
    <message>
        <source>Please wait: the window is busy with the sensor.</source>
        <translation>Espere, por favor: la ventana está ocupada con el sensor.</translation>
    </message>
    <message>
        <source>The settings could not be sent.</source>
        <translation>No se pudieron enviar los ajustes.</translation>
    </message>
    <message>
        <source>Nothing reached the sensor. Try again; if it fails again, unplug the sensor and plug it in again.</source>
        <translation>No llegó nada al sensor. Vuelva a intentarlo; si vuelve a fallar, desconecte el sensor y conéctelo de nuevo.</translation>
    </message>
    <message>
        <source>Part of them may have reached the sensor: an answer still shows here. To try again at once, unplug the sensor and plug it in again.</source>
        <translation>Una parte puede haber llegado al sensor: una respuesta aún se mostrará aquí. Para volver a intentarlo enseguida, desconecte el sensor y conéctelo de nuevo.</translation>
    </message>
    <message>
        <source>This network has no name: the sensor cannot be sent a network without one.</source>
        <translation>Esta red no tiene nombre: no se puede enviar al sensor una red sin nombre.</translation>
    </message>
    <message>
        <source>The sensor was unplugged meanwhile: OK sends nothing; Try again then sends to the one now connected.</source>
        <translation>El sensor se desconectó entretanto: OK no envía nada; Reintentar envía luego al sensor conectado.</translation>
    </message>
    <message>
        <source>Left as it is, %1 is sent as the password.</source>
        <translation>Si lo deja así, se envía %1 como contraseña.</translation>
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
    <message>
        <source>Other network...</source>
        <translation>Otra red...</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Puerto: %1</translation>
    </message>
    <message>
        <source>Port: %1, %2</source>
        <translation>Puerto: %1, %2</translation>
    </message>
    <message>
        <source>Buttons wait for the answer; unplug the sensor to stop.</source>
        <translation>Los botones esperan la respuesta; desconecte para parar.</translation>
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
    <message>
        <source>Scanning for Wi-Fi networks...</source>
        <translation>Buscando redes wifi...</translation>
    </message>
    <message>
        <source>The list was cut short: names may be missing.</source>
        <translation>Lista incompleta: pueden faltar nombres.</translation>
    </message>
</context>
<context>
    <name>NotFound</name>
    <message>
        <source>Sensor not found?</source>
        <translation>¿No se encuentra el sensor?</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>No se encuentra el sensor</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Volver a comprobar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>What each serial port did when it was probed:</source>
        <translation>Lo que respondió cada puerto serie a la sonda:</translation>
    </message>
    <message>
        <source>No serial port was found. Check that the sensor is plugged in, the cable (a charge-only cable carries no data) and the connector.</source>
        <translation>No se ha encontrado ningún puerto serie. Compruebe que el sensor está enchufado, el cable (un cable solo de carga no transmite datos) y el conector.</translation>
    </message>
    <message>
        <source>The sensor answered.</source>
        <translation>El sensor ha respondido.</translation>
    </message>
    <message>
        <source>Silent: nothing answered the probe. Another device may be on this port, or the sensor may still be starting: wait a few seconds, then check again.</source>
        <translation>En silencio: nada ha respondido a la sonda. Puede que otro dispositivo esté en este puerto o que el sensor aún se esté iniciando: espere unos segundos y vuelva a comprobar.</translation>
    </message>
    <message>
        <source>Another answer (the byte %1): another device is on this port, or the sensor is still starting.</source>
        <translation>Otra respuesta (el byte %1): otro dispositivo está en este puerto o el sensor aún se está iniciando.</translation>
    </message>
    <message>
        <source>In use by another program: close it (a serial monitor, another copy of this window or of quenlor-setup), then check again.</source>
        <translation>En uso por otro programa: ciérrelo (un monitor serie, otra copia de esta ventana o de quenlor-setup) y vuelva a comprobar.</translation>
    </message>
    <message>
        <source>Permission denied: this user may not open the port.</source>
        <translation>Permiso denegado: este usuario no puede abrir el puerto.</translation>
    </message>
    <message>
        <source>Install the quenlor-configurator package, whose rule lets the user at the computer open USB serial adapters, or join the group dialout and log in again.</source>
        <translation>Instale el paquete quenlor-configurator, cuya regla permite al usuario del equipo abrir adaptadores serie USB, o únase al grupo dialout y vuelva a iniciar sesión.</translation>
    </message>
    <message>
        <source>Ask the computer&apos;s administrator for the right to open it.</source>
        <translation>Pida al administrador del equipo permiso para abrirlo.</translation>
    </message>
    <message>
        <source>Not a serial port.</source>
        <translation>No es un puerto serie.</translation>
    </message>
    <message>
        <source>Could not be opened: %1</source>
        <translation>No se pudo abrir: %1</translation>
    </message>
    <message>
        <source>Opened, then failed during the probe: %1</source>
        <translation>Abierto, pero falló durante la sonda: %1</translation>
    </message>
    <message>
        <source>Adapter: %1</source>
        <translation>Adaptador: %1</translation>
    </message>
    <message>
        <source>What the system shows besides the ports:</source>
        <translation>Lo que el sistema muestra además de los puertos:</translation>
    </message>
    <message>
        <source>%1 is plugged in but has no serial port: no driver took it, or another program claimed it. Unplug it and plug it in again.</source>
        <translation>%1 está enchufado pero no tiene puerto serie: ningún controlador lo ha tomado u otro programa lo ha reclamado. Desenchúfelo y vuelva a enchufarlo.</translation>
    </message>
    <message>
        <source>%1 was taken by brltty, the braille display driver. Without a braille display, remove it (sudo apt-get remove brltty), then plug the adapter in again.</source>
        <translation>%1 lo ha tomado brltty, el controlador de pantallas braille. Sin pantalla braille, elimínelo (sudo apt-get remove brltty) y vuelva a enchufar el adaptador.</translation>
    </message>
    <message>
        <source>%1 is held by %2 (process %3): close that program.</source>
        <translation>%1 lo tiene %2 (proceso %3): cierre ese programa.</translation>
    </message>
    <message>
        <source>ModemManager probes new ports such as %1 for a few seconds: wait, then check again. If it keeps doing it: sudo systemctl stop ModemManager.</source>
        <translation>ModemManager sondea los puertos nuevos como %1 durante unos segundos: espere y vuelva a comprobar. Si sigue haciéndolo: sudo systemctl stop ModemManager.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2: join it (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>%1 pertenece al grupo %2: únase a él (sudo usermod -aG %2 $USER) y cierre e inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2, which this account joined after this login began: log out and in again.</source>
        <translation>%1 pertenece al grupo %2, al que esta cuenta se unió después de iniciar esta sesión: cierre e inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>Only root may open %1: install the quenlor-configurator package, whose rule gives USB serial adapters to the user at the computer.</source>
        <translation>Solo root puede abrir %1: instale el paquete quenlor-configurator, cuya regla da los adaptadores serie USB al usuario del equipo.</translation>
    </message>
    <message>
        <source>The package&apos;s rule was not applied to %1 yet: unplug the adapter and plug it in again, at the computer.</source>
        <translation>La regla del paquete aún no se ha aplicado a %1: desenchufe el adaptador y vuelva a enchufarlo, en el equipo.</translation>
    </message>
    <message>
        <source>%1 belongs to another user: ask the computer&apos;s administrator for the right to open it.</source>
        <translation>%1 pertenece a otro usuario: pida al administrador del equipo permiso para abrirlo.</translation>
    </message>
    <message>
        <source>%1 (%2) has no tty. or cu. name, the only names looked at: install the quenlor-configurator package, or link it: sudo ln -s %1 /dev/tty.quenlor</source>
        <translation>%1 (%2) no tiene un nombre tty. o cu., los únicos que se examinan: instale el paquete quenlor-configurator o cree un enlace: sudo ln -s %1 /dev/tty.quenlor</translation>
    </message>
    <message>
        <source>%1 has no driver: install the driver of the adapter&apos;s maker, then plug it in again.</source>
        <translation>%1 no tiene controlador: instale el controlador del fabricante del adaptador y vuelva a enchufarlo.</translation>
    </message>
    <message>
        <source>The driver of %1 failed to start (problem code %2): install the driver of the adapter&apos;s maker again.</source>
        <translation>El controlador de %1 no pudo iniciarse (código de problema %2): vuelva a instalar el controlador del fabricante del adaptador.</translation>
    </message>
    <message>
        <source>Checking the serial ports...</source>
        <translation>Comprobando los puertos serie...</translation>
    </message>
</context>
<context>
    <name>PortDiagnosis</name>
    <message>
        <source>The sensor, connected to this window.</source>
        <translation>El sensor, conectado a esta ventana.</translation>
    </message>
    <message>
        <source>The sensor was found on %1: this window is connected to it. You can close this window.</source>
        <translation>Se encontró el sensor en %1: esta ventana está conectada a él. Puede cerrar esta ventana.</translation>
    </message>
    <message>
        <source>The sensor was disconnected: the window is waiting for it again. Press Check again to look at the ports now.</source>
        <translation>El sensor se desconectó: la ventana lo espera de nuevo. Pulse Volver a comprobar para examinar los puertos ahora.</translation>
    </message>
</context>
</TS>
