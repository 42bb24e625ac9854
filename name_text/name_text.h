// How a network name's bytes are drawn as text, in the list, in the password dialog and by the
// tools. Valid UTF-8 reads as what it encodes, in any script. What could make two different names
// look the same is escaped: bytes that are not UTF-8 and control characters byte by byte ("\xE9"),
// characters that draw as nothing or turn the direction of text (format characters, line and
// paragraph separators, every space but U+0020, and U+0020 at either end of the name) by code
// point ("\u{200B}"), and the backslash itself ("\\"). The bytes behind a row are never touched:
// this is for display only.
#pragma once

#include <string>

// Returns UTF-8 text.
std::string name_as_text(const std::string &name);
