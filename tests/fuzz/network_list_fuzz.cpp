// Fuzzes split_network_block with the whole input as the block the sensor sent: whatever the
// bytes, the pieces must be exactly the block cut at each LF, with nothing lost or added.
#include "device_link/network_list.h"
#include "require.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Bytes block(reinterpret_cast<const char *>(data), size);
    const std::vector<Bytes> pieces = split_network_block(block);

    const auto lf_count = static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
    require(pieces.size() == lf_count + 1, "one piece more than there are LF bytes");

    Bytes joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        require(pieces[i].find('\n') == Bytes::npos, "no piece holds an LF");
        if (i > 0)
            joined += '\n';
        joined += pieces[i];
    }
    require(joined == block, "the pieces joined with LF give back the block");
    return 0;
}
