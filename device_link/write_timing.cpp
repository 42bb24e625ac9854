#include "device_link/write_timing.h"

namespace {

constexpr unsigned kBitsPerByte = 10; // start, 8 data, stop
constexpr unsigned kMillisecondsPerSecond = 1000;

} // namespace

std::chrono::milliseconds write_time_per_byte(unsigned bits_per_second) {
    unsigned speed = bits_per_second == 0 ? kSlowestSpeed : bits_per_second;
    unsigned bit_milliseconds = kBitsPerByte * kMillisecondsPerSecond;
    return std::chrono::milliseconds{(bit_milliseconds + speed - 1) / speed};
}

std::chrono::milliseconds write_time_limit(std::chrono::milliseconds timeout, std::size_t bytes,
                                           unsigned bits_per_second) {
    return timeout + write_time_per_byte(bits_per_second) * static_cast<long long>(bytes);
}
