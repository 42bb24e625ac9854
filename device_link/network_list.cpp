#include "device_link/network_list.h"

#include "device_link/protocol.h"

#include <utility>

namespace {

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
    if (!block.empty() && block.back() == kEtx)
        return ListEnd::end_byte;
    if (block.size() >= kMaxBlockSize)
        return ListEnd::size_bound;
    if (std::chrono::steady_clock::now() >= deadline)
        return ListEnd::time_bound;
    return ListEnd::pause;
}

// The names of a block split into `pieces`: a whole list's last piece is the lone end byte, which
// is no name. A name the end byte came straight after keeps it, as the sensor sent it.
std::vector<Bytes> names_of(std::vector<Bytes> pieces, ListEnd end) {
    if (end == ListEnd::end_byte && pieces.back() == Bytes(1, kEtx))
        pieces.pop_back();
    return pieces;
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
    // A list that came too late for an earlier request, or any byte sent at rest, is not this
    // request's answer.
    port.drop_input();
    port.write(Bytes(1, kAck));
    if (!wait_for_list_start(port, start_bound))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + block_bound;
    Bytes block = port.read_until(kEtx, kMaxBlockSize, deadline);
    NetworkList list;
    list.end = end_of(block, deadline);
    if (keep_first_names(block))
        list.end = ListEnd::name_bound;
    list.names = names_of(split_network_block(block), list.end);
    return list;
}

std::optional<std::vector<Bytes>> request_network_list(SerialPort &port,
                                                       std::chrono::milliseconds start_bound,
                                                       std::chrono::milliseconds block_bound) {
    std::optional<NetworkList> list = read_network_list(port, start_bound, block_bound);
    if (!list)
        return std::nullopt;
    return std::move(list->names);
}
