// How a network name's bytes are drawn as text, in the list and in the password dialog. Valid
// UTF-8 reads as what it encodes; bytes that are not UTF-8, control characters and the backslash
// itself are escaped ("\xE9", "\\"), so that two different names never look the same. The bytes
// behind a row are never touched: this is for display only.
#pragma once

#include <string>

// Returns UTF-8 text.
std::string name_as_text(const std::string &name);
