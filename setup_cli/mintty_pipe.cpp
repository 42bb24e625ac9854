#include "setup_cli/mintty_pipe.h"

#include <cctype>

namespace {

// \<runtime>-<16 hex digits of the installation>-pty<n>-<direction>-master
bool has_hex_key_then_pty(const std::string &rest) {
    constexpr std::size_t kKeyLength = 16;
    if (rest.size() < kKeyLength + 4)
        return false;
    for (std::size_t i = 0; i < kKeyLength; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])))
            return false;
    }
    return rest.compare(kKeyLength, 4, "-pty") == 0;
}

} // namespace

bool is_mintty_pipe_name(const std::string &name) {
    if (!name.ends_with("-from-master") && !name.ends_with("-to-master"))
        return false;
    for (const std::string runtime : {"\\msys-", "\\cygwin-"}) {
        if (name.starts_with(runtime))
            return has_hex_key_then_pty(name.substr(runtime.size()));
    }
    return false;
}
