// Bytes typed as text, for network names and passwords given on the command line or in a file:
// "\xE9" is the byte E9, "\\" a backslash and "\=" an equals sign (a bare one separates a name
// from its password). Every other character stands for its own bytes, so plain UTF-8 text needs
// no escapes and names that are not UTF-8 can still be written down.
#pragma once

#include <string>

// Throws std::invalid_argument on an escape it does not know or a "\x" without two hex digits.
std::string decode_escapes(const std::string &text);

// Where `text` splits into a name and a password: the first '=' that no backslash escapes, or
// std::string::npos when there is none.
std::size_t unescaped_equals(const std::string &text);
