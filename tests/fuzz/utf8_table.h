// Reading UTF-8 the way the Unicode standard's table of well-formed byte sequences lists it:
// each lead byte with the range its second byte must fall in, later bytes always 80..BF. The
// name_text target judges the program's own UTF-8 reading against this second, table-driven one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace utf8_table {

// Length of the well-formed sequence starting at `i`, or 0 when none starts there.
inline std::size_t sequence_length(const std::string &s, std::size_t i) {
    struct Row {
        std::uint8_t lead_low, lead_high, second_low, second_high;
        std::size_t length;
    };
    static constexpr Row rows[] = {
        {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = at(i);
    for (const Row &row : rows) {
        if (lead < row.lead_low || lead > row.lead_high)
            continue;
        if (row.length == 1)
            return 1;
        if (s.size() - i < row.length)
            return 0;
        if (at(i + 1) < row.second_low || at(i + 1) > row.second_high)
            return 0;
        for (std::size_t k = 2; k < row.length; ++k) {
            if (at(i + k) < 0x80 || at(i + k) > 0xBF)
                return 0;
        }
        return row.length;
    }
    return 0;
}

// The code point of the well-formed sequence of `length` bytes at `i`.
inline std::uint32_t code_point(const std::string &s, std::size_t i, std::size_t length) {
    static constexpr std::uint8_t lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t cp = static_cast<std::uint8_t>(s[i]) & lead_bits[length];
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    return cp;
}

// C0, DEL and C1.
inline bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

} // namespace utf8_table
