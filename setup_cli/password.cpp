#include "setup_cli/password.h"

#include "name_text/name_text.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/terminal.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// A Wi-Fi password has at most 63 characters; a longer first line is the wrong file or input, and
// the bound keeps a file like /dev/zero from being read for ever.
constexpr std::size_t kMaxLine = 1024;

const char *const kNoLine = " has no line for the password; for a network without one, give an "
                            "empty line, such as: echo | quenlor-setup join NETWORK";

Bytes without_carriage_return(Bytes line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The first line of what `next_byte` yields (a byte, or -1 at the end), without its LF; nothing
// when there is no byte at all.
std::optional<Bytes> first_line(const std::function<int()> &next_byte, const std::string &source) {
    Bytes line;
    int byte = next_byte();
    if (byte < 0)
        return std::nullopt;
    for (; byte >= 0 && byte != '\n'; byte = next_byte()) {
        if (line.size() == kMaxLine)
            throw RunError(kUsage, "The first line of " + source + " is longer than " +
                                       std::to_string(kMaxLine) +
                                       " bytes, far beyond any Wi-Fi password: check that it "
                                       "holds the password.");
        line += static_cast<char>(byte);
    }
    return without_carriage_return(line);
}

Bytes from_file(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RunError(kUsage, "Cannot read the password file " + path.toStdString() + ": " +
                                   file.errorString().toStdString() + ".");
    const std::string source = "the password file " + path.toStdString();
    auto line = first_line(
        [&file] {
            char c;
            return file.getChar(&c) ? static_cast<unsigned char>(c) : -1;
        },
        source);
    if (!line)
        throw RunError(kUsage, "The password file " + path.toStdString() + kNoLine);
    return *line;
}

Bytes from_standard_input() {
    // Unbuffered, so that nothing after the password's line is taken from an input that the
    // commands of a script share.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    auto line = first_line([] { return std::getchar(); }, "standard input");
    if (!line)
        throw RunError(kUsage, std::string("Standard input") + kNoLine);
    return *line;
}

const char *const kMinttyAdvice =
    "This terminal (Git Bash's mintty, or another MSYS or Cygwin terminal) would show the password "
    "as it is typed: give it with --password-file FILE, or run quenlor-setup from the Command "
    "Prompt or PowerShell, which ask for it without showing it.";

Bytes from_terminal(const Bytes &network) {
    std::optional<std::string> line;
    try {
        line = read_line_without_echo("Password for \"" + name_as_text(network) + "\": ");
    } catch (const std::runtime_error &e) {
        throw RunError(kUsage, std::string("Cannot ask for the password without showing it (") +
                                   e.what() + "): give it with --password-file FILE.");
    }
    if (!line)
        throw RunError(kUsage, "No password was typed.");
    return without_carriage_return(*line);
}

} // namespace

Bytes read_password(const std::optional<QString> &password_file, const Bytes &network) {
    if (password_file)
        return from_file(*password_file);
    if (standard_input_is_mintty())
        throw RunError(kUsage, kMinttyAdvice);
    if (!standard_input_is_terminal())
        return from_standard_input();
    return from_terminal(network);
}
