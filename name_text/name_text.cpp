#include "name_text/name_text.h"

#include <QChar>
#include <cstdint>
#include <cstdio>

namespace {

// Length of the well-formed UTF-8 sequence at `i` (no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0 when the byte there does not start one.
std::size_t utf8_sequence_length(const std::string &s, std::size_t i, std::uint32_t &code_point) {
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    auto continuation = [&](std::size_t k) { return k < s.size() && (at(k) & 0xC0) == 0x80; };
    std::uint8_t b = at(i);
    if (b < 0x80) {
        code_point = b;
        return 1;
    }
    std::size_t length;
    std::uint32_t cp, min;
    if ((b & 0xE0) == 0xC0) {
        length = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(i + k))
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    code_point = cp;
    return length;
}

bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Characters that draw as nothing, as a gap like another, or that turn the direction of the text
// around them; the categories follow the Unicode version that Qt carries.
bool draws_unseen(std::uint32_t cp) {
    switch (QChar::category(static_cast<char32_t>(cp))) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return cp != ' ';
    default:
        return false;
    }
}

void append_escaped(std::string &out, std::uint8_t byte) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

void append_code_point(std::string &out, std::uint32_t cp) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(cp));
    out += escape;
}

} // namespace

std::string name_as_text(const std::string &name) {
    std::string text;
    text.reserve(name.size());
    // A space at either end is as good as invisible, so those runs are shown as escapes.
    const std::size_t first_kept = name.find_first_not_of(' ');
    const std::size_t last_kept = name.find_last_not_of(' ');
    auto at_an_end = [&](std::size_t k) {
        return first_kept == std::string::npos || k < first_kept || k > last_kept;
    };
    std::size_t i = 0;
    while (i < name.size()) {
        std::uint32_t cp = 0;
        std::size_t length = utf8_sequence_length(name, i, cp);
        if (length == 0) {
            append_escaped(text, static_cast<std::uint8_t>(name[i++]));
            continue;
        }
        if (cp == '\\') {
            text += "\\\\";
        } else if (is_control(cp)) {
            for (std::size_t k = 0; k < length; ++k)
                append_escaped(text, static_cast<std::uint8_t>(name[i + k]));
        } else if (draws_unseen(cp) || (cp == ' ' && at_an_end(i))) {
            append_code_point(text, cp);
        } else {
            text.append(name, i, length);
        }
        i += length;
    }
    return text;
}
