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

// Cuts the block at its kMaxNames-th LF, so that it splits into kMaxNames names at most.
void keep_first_names(Bytes &block) {
    std::size_t lf = Bytes::npos;
    for (std::size_t names = 0; names < kMaxNames; ++names) {
        lf = block.find(kLf, lf + 1);
        if (lf == Bytes::npos)
            return;
    }
    block.resize(lf);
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
                                                       std::chrono::milliseconds start_bound,
                                                       std::chrono::milliseconds block_bound) {
    port.write(Bytes(1, kListRequest));
    if (!wait_for_list_start(port, start_bound))
        return std::nullopt;
    Bytes block =
        port.read_until(kEtx, kMaxBlockSize, std::chrono::steady_clock::now() + block_bound);
    keep_first_names(block);
    return split_network_block(block);
}
