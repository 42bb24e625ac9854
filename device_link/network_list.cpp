#include "device_link/network_list.h"

#include <utility>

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

// Cuts the block at its kMaxNames-th LF, so that it splits into kMaxNames names at most; true when
// it cut.
bool keep_first_names(Bytes &block) {
    std::size_t lf = Bytes::npos;
    for (std::size_t names = 0; names < kMaxNames; ++names) {
        lf = block.find(kLf, lf + 1);
        if (lf == Bytes::npos)
            return false;
    }
    block.resize(lf);
    return true;
}

// Why read_until() returned `block`, read with `deadline`.
ListEnd end_of(const Bytes &block, std::chrono::steady_clock::time_point deadline) {
    if (!block.empty() && static_cast<std::uint8_t>(block.back()) == kEtx)
        return ListEnd::end_byte;
    if (block.size() >= kMaxBlockSize)
        return ListEnd::size_bound;
    if (std::chrono::steady_clock::now() >= deadline)
        return ListEnd::time_bound;
    return ListEnd::pause;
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

std::optional<NetworkList> read_network_list(SerialPort &port,
                                             std::chrono::milliseconds start_bound,
                                             std::chrono::milliseconds block_bound) {
    port.write(Bytes(1, kListRequest));
    if (!wait_for_list_start(port, start_bound))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + block_bound;
    Bytes block = port.read_until(kEtx, kMaxBlockSize, deadline);
    NetworkList list;
    list.end = end_of(block, deadline);
    if (keep_first_names(block))
        list.end = ListEnd::name_bound;
    list.pieces = split_network_block(block);
    return list;
}

std::optional<std::vector<Bytes>> request_network_list(SerialPort &port,
                                                       std::chrono::milliseconds start_bound,
                                                       std::chrono::milliseconds block_bound) {
    std::optional<NetworkList> list = read_network_list(port, start_bound, block_bound);
    if (!list)
        return std::nullopt;
    return std::move(list->pieces);
}
