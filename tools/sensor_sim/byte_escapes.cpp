#include "sensor_sim/byte_escapes.h"

#include <stdexcept>

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string decode_escapes(const std::string &text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (i + 1 == text.size())
            throw std::invalid_argument("lone backslash at the end of \"" + text + "\"");
        char kind = text[++i];
        if (kind == '\\' || kind == '=') {
            bytes += kind;
            continue;
        }
        if (kind != 'x')
            throw std::invalid_argument("unknown escape \\" + std::string(1, kind) + " in \"" +
                                        text + "\"");
        int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw std::invalid_argument("\\x needs two hex digits in \"" + text + "\"");
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

std::size_t unescaped_equals(const std::string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i; // the escaped character is never a separator
        else if (text[i] == '=')
            return i;
    }
    return std::string::npos;
}
