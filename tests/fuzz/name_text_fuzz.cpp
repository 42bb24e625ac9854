// Fuzzes name_as_text, which draws a network name's raw bytes as text. The input is cut as
// [cut] then the rest, split after `cut` bytes into two names; the whole input is a third name.
// Each name's text must be valid UTF-8 without a character that draws as nothing or turns the
// text around (controls, format characters, line and paragraph separators, spaces but U+0020,
// U+0020 at either end), must read back to the name's bytes, must match the rendering built on
// the table-driven UTF-8 reading of utf8_table.h, and two different names must never give the
// same text.
#include "input_reader.h"
#include "name_text/name_text.h"
#include "require.h"
#include "utf8_table.h"

#include <QChar>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

void append_escape(std::string &out, std::uint8_t byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

void append_code_point(std::string &out, std::uint32_t cp) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(cp));
    out += escape;
}

// Draws as nothing or as a gap unlike U+0020, or turns the text around: by Qt's categories.
bool is_unseen(std::uint32_t cp) {
    const QChar::Category category = QChar::category(static_cast<char32_t>(cp));
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph ||
           (category == QChar::Separator_Space && cp != ' ');
}

// What the text must be: each well-formed sequence as it is, unless it is the backslash
// (doubled), a control character (each of its bytes escaped), or a character that draws unseen
// or a space in the leading or trailing run of spaces (its code point escaped); every byte that
// starts no well-formed sequence escaped on its own.
std::string expected_text(const std::string &name) {
    std::size_t leading = 0;
    while (leading < name.size() && name[leading] == ' ')
        ++leading;
    std::size_t trailing_from = name.size();
    while (trailing_from > leading && name[trailing_from - 1] == ' ')
        --trailing_from;
    std::string text;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t length = utf8_table::sequence_length(name, i);
        if (length == 0) {
            append_escape(text, static_cast<std::uint8_t>(name[i++]));
            continue;
        }
        const std::uint32_t cp = utf8_table::code_point(name, i, length);
        if (cp == '\\') {
            text += "\\\\";
        } else if (utf8_table::is_control(cp)) {
            for (std::size_t k = 0; k < length; ++k)
                append_escape(text, static_cast<std::uint8_t>(name[i + k]));
        } else if (is_unseen(cp) || (cp == ' ' && (i < leading || i >= trailing_from))) {
            append_code_point(text, cp);
        } else {
            text.append(name, i, length);
        }
        i += length;
    }
    return text;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lowercase hex is not what the program writes
}

void append_utf8(std::string &out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads "\u{HHHH}" (four to six hex digits, a Unicode scalar value) at `i`: the code point and
// the length of the escape, or nothing.
std::optional<std::pair<std::uint32_t, std::size_t>> code_point_escape(const std::string &text,
                                                                       std::size_t i) {
    if (text.compare(i, 3, "\\u{") != 0)
        return std::nullopt;
    std::uint32_t cp = 0;
    std::size_t k = i + 3;
    for (; k < text.size() && k - i - 3 < 6 && hex_value(text[k]) >= 0; ++k)
        cp = cp * 16 + static_cast<std::uint32_t>(hex_value(text[k]));
    const std::size_t digits = k - i - 3;
    if (digits < 4 || k >= text.size() || text[k] != '}')
        return std::nullopt;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return std::pair{cp, k + 1 - i};
}

// The bytes a reader would take the text to stand for: "\\" is a backslash, "\xNN" the byte
// NN, "\u{HHHH}" the UTF-8 of that code point, anything else itself. Nothing when a backslash
// starts none of these forms.
std::optional<std::string> unescape(const std::string &text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\\') {
            bytes += text[i++];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            i += 2;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0 &&
                   hex_value(text[i + 3]) >= 0) {
            bytes += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
            i += 4;
        } else if (const auto escape = code_point_escape(text, i)) {
            append_utf8(bytes, escape->first);
            i += escape->second;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

void check_text_is_clean_utf8(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = utf8_table::sequence_length(text, i);
        require(length > 0, "the text is valid UTF-8");
        const std::uint32_t cp = utf8_table::code_point(text, i, length);
        require(!utf8_table::is_control(cp), "the text holds no control character");
        require(!is_unseen(cp), "the text holds no format character, line or paragraph "
                                "separator, or space other than U+0020");
        i += length;
    }
    require(text.empty() || (text.front() != ' ' && text.back() != ' '),
            "the text neither starts nor ends with a space");
}

std::string checked_text(const std::string &name) {
    const std::string text = name_as_text(name);
    check_text_is_clean_utf8(text);
    const std::optional<std::string> read_back = unescape(text);
    require(read_back.has_value(), "every backslash in the text starts \\\\, \\xNN or \\u{HHHH}");
    require(*read_back == name, "the text reads back to the name's bytes");
    require(text == expected_text(name),
            "valid UTF-8 is shown as is and only the backslash, control characters, characters "
            "that draw unseen, spaces at the ends and bytes that are not UTF-8 are escaped");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    checked_text(std::string(reinterpret_cast<const char *>(data), size));

    InputReader input(data, size);
    const std::size_t cut = input.byte();
    const std::string first = input.take(cut);
    const std::string second = input.rest();
    const std::string first_text = checked_text(first);
    const std::string second_text = checked_text(second);
    require((first == second) == (first_text == second_text),
            "two names give the same text only when they are the same name");
    return 0;
}
