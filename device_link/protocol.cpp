#include "device_link/protocol.h"

#include "device_link/serial_port.h"

std::optional<std::uint8_t> probe_answer(SerialPort &port) {
    port.write(Bytes(1, kProbe));
    return port.read_byte();
}
