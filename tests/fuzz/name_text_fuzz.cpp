// Fuzzes name_as_text, which draws a network name's raw bytes as text. The input is cut as
// [cut] then the rest, split after `cut` bytes into two names; the whole input is a third name.
// Each name's text must be valid UTF-8 without control characters, must read back to the
// name's bytes, must match the table-driven rendering in utf8_table.h, and two different names
// must never give the same text.
#include "input_reader.h"
#include "require.h"
#include "name_text/name_text.h"
#include "utf8_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

void append_escape(std::string &out, std::uint8_t byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

// What the text must be: each well-formed sequence as it is, unless it is the backslash
// (doubled) or a control character (each of its bytes escaped); every byte that starts no
// well-formed sequence escaped on its own.
std::string expected_text(const std::string &name) {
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

// The bytes a reader would take the text to stand for: "\\" is a backslash, "\xNN" the byte
// NN, anything else itself. Nothing when a backslash starts neither form.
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
        require(!utf8_table::is_control(utf8_table::code_point(text, i, length)),
                "the text holds no control character");
        i += length;
    }
}

std::string checked_text(const std::string &name) {
    const std::string text = name_as_text(name);
    check_text_is_clean_utf8(text);
    const std::optional<std::string> read_back = unescape(text);
    require(read_back.has_value(), "every backslash in the text starts \\\\ or \\xNN");
    require(*read_back == name, "the text reads back to the name's bytes");
    require(text == expected_text(name),
            "valid UTF-8 is shown as is and only the backslash, control characters and "
            "bytes that are not UTF-8 are escaped");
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
