#include "setup_cli/frame_fields.h"

#include "device_link/config_frame.h"
#include "setup_cli/exit_status.h"

void refuse_frame_breaking_bytes(const Bytes &field, const std::string &what) {
    std::optional<std::uint8_t> byte = frame_breaking_byte(field);
    if (!byte)
        return;
    throw RunError(kUsage, what + " holds the control byte " + frame_breaking_byte_name(*byte) +
                               ", which ends a field of the sensor's frame: the sensor would "
                               "read the rest as another setting. Nothing was sent; give it "
                               "without that byte.");
}
