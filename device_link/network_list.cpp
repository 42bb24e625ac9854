#include "device_link/network_list.h"

namespace {

constexpr char kListRequest = 0x06; // ACK
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr char kLf = 0x0A;

// Drops every byte and empty read before the start byte; false once `bound` has passed.
bool wait_for_list_start(SerialPort &port, std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (port.read_byte() == kStx)
            return true;
    }
    return false;
}

} // namespace

std::vector<Bytes> split_network_block(const Bytes &block) {
    std::vector<Bytes> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = block.find(kLf, start);
        if (lf == Bytes::npos) {
            pieces.push_back(block.substr(start));
            return pieces;
        }
        pieces.push_back(block.substr(start, lf - start));
        start = lf + 1;
    }
}

std::optional<std::vector<Bytes>> request_network_list(SerialPort &port,
                                                       std::chrono::milliseconds start_bound) {
    port.write(Bytes(1, kListRequest));
    if (!wait_for_list_start(port, start_bound))
        return std::nullopt;
    return split_network_block(port.read_until(kEtx, kMaxBlockSize));
}
