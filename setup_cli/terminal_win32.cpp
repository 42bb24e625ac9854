// The console on Windows: console modes, UTF-16 input converted to UTF-8, and the UTF-8 code
// page for output.
#include "setup_cli/terminal.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <stdexcept>
#include <windows.h>

namespace {

HANDLE input_handle = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;

// An interrupted prompt must not leave the console without echo; the default handling, which ends
// the program, still follows.
BOOL WINAPI restore_on_break(DWORD) {
    SetConsoleMode(input_handle, saved_mode);
    return FALSE;
}

std::string utf8_of(const std::wstring &text) {
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

std::optional<std::wstring> read_line() {
    std::wstring line;
    for (;;) {
        wchar_t c;
        DWORD n = 0;
        if (!ReadConsoleW(input_handle, &c, 1, &n, nullptr) || n == 0)
            return line.empty() ? std::nullopt : std::optional(line);
        if (c == L'\n')
            return line;
        // Ctrl+Z at the start of a line is the console's end of input.
        if (c == 0x1A && line.empty())
            return std::nullopt;
        line += c;
    }
}

} // namespace

bool standard_input_is_terminal() { return _isatty(_fileno(stdin)) != 0; }

std::optional<std::string> read_line_without_echo(const std::string &prompt) {
    input_handle = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(input_handle, &saved_mode))
        throw std::runtime_error("the console's settings cannot be read");
    SetConsoleCtrlHandler(restore_on_break, TRUE);
    bool quiet_now = SetConsoleMode(input_handle, (saved_mode & ~ENABLE_ECHO_INPUT) |
                                                      ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    std::optional<std::wstring> line;
    if (quiet_now) {
        std::cerr << prompt;
        line = read_line();
        SetConsoleMode(input_handle, saved_mode);
        // The Return key was not echoed either.
        std::cerr << "\n";
    }
    SetConsoleCtrlHandler(restore_on_break, FALSE);
    if (!quiet_now)
        throw std::runtime_error("the console's echo cannot be turned off");
    if (!line)
        return std::nullopt;
    // The console ends a typed line with CR LF; the CR is taken off with the line end elsewhere.
    return utf8_of(*line);
}

void prepare_console_output() { SetConsoleOutputCP(CP_UTF8); }
