#include "setup_cli/frame_fields.h"

#include "device_link/config_frame.h"
#include "setup_cli/exit_status.h"

void refuse_unframeable_network_name(const Bytes &network) {
    const std::optional<TrameRefusal> refused = trame_refusal(network, Bytes(), Bytes());
    if (!refused)
        return;
    if (!refused->byte)
        throw RunError(kUsage, "The network name is empty: give the name of the network the "
                               "sensor is to join, as list shows it. Nothing was sent.");
    throw RunError(kUsage, "The network name holds the control byte " +
                               frame_breaking_byte_name(*refused->byte) +
                               ", which ends a field of the sensor's frame: the sensor would read "
                               "the password as another setting, so this network cannot be "
                               "joined through it. Nothing was sent.");
}

void refuse_frame_breaking_bytes(const Bytes &field, const std::string &what) {
    std::optional<std::uint8_t> byte = frame_breaking_byte(field);
    if (!byte)
        return;
    throw RunError(kUsage, what + " holds the control byte " + frame_breaking_byte_name(*byte) +
                               ", which ends a field of the sensor's frame: the sensor would "
                               "read the rest as another setting. Nothing was sent; give it "
                               "without that byte.");
}
