// The fields that quenlor-setup puts in the configuration frame on the user's word, the password
// and the period, checked before anything is sent: the frame has no escaping, so a field holding
// EOT or ETX would end early and the sensor would read the rest as the next field.
#pragma once

#include "device_link/bytes.h"

#include <string>

// Throws RunError(kUsage), naming the byte, when `field` holds EOT or ETX. `what` names the field
// in the message ("The password"); the field's bytes are never shown.
void refuse_frame_breaking_bytes(const Bytes &field, const std::string &what);

// Throws RunError(kUsage) when no frame can carry `network` as the network's name: an empty name,
// or one holding EOT or ETX (such a network cannot be joined through the sensor's frame).
void refuse_unframeable_network_name(const Bytes &network);
