#include "device_link/line_settings.h"

void use_link_settings(SerialPort &port) {
    port.set_speed(kLinkSpeed);
    port.set_write_timeout(kWriteTimeout);
    port.set_read_timeout(kReadTimeout);
}
