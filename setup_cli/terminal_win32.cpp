// The console on Windows: console modes, UTF-16 input converted to UTF-8, the UTF-8 code page
// for output, and the pipe of an MSYS terminal told apart from a console.
#include "setup_cli/terminal.h"

#include "device_link/utf16_win32.h"
#include "setup_cli/mintty_pipe.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <windows.h>

namespace {

HANDLE input_handle = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;
UINT saved_output_code_page = 0;

void restore_output_code_page() { SetConsoleOutputCP(saved_output_code_page); }

// The default handling of Ctrl+C ends the program without running what atexit() registered.
BOOL WINAPI restore_code_page_on_break(DWORD) {
    restore_output_code_page();
    return FALSE;
}

// An interrupted prompt must not leave the console without echo; the default handling, which ends
// the program, still follows.
BOOL WINAPI restore_on_break(DWORD) {
    SetConsoleMode(input_handle, saved_mode);
    return FALSE;
}

// Where each Ctrl+C and Ctrl+Break is counted, while count_interrupts_in() holds.
std::atomic<std::atomic<int> *> interrupt_count{nullptr};
static_assert(std::atomic<std::atomic<int> *>::is_always_lock_free);

// Called on a thread of its own that the system starts for the event.
BOOL WINAPI count_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE; // the console closed, the user logs off: the default handling ends it
    if (std::atomic<int> *count = interrupt_count.load())
        count->fetch_add(1, std::memory_order_relaxed);
    return TRUE;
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

bool standard_input_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool standard_input_is_mintty() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetFileType(input) != FILE_TYPE_PIPE)
        return false;
    // FILE_NAME_INFO and room for a pipe's name, which is far shorter than MAX_PATH.
    alignas(FILE_NAME_INFO) char buffer[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t)];
    auto *info = reinterpret_cast<FILE_NAME_INFO *>(buffer);
    if (!GetFileInformationByHandleEx(input, FileNameInfo, info, sizeof buffer))
        return false;
    auto length = static_cast<int>(info->FileNameLength / sizeof(wchar_t));
    return is_mintty_pipe_name(utf8_of(info->FileName, length));
}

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
    return utf8_of(line->data(), static_cast<int>(line->size()));
}

void prepare_console_output() {
    saved_output_code_page = GetConsoleOutputCP();
    // No console (output to a file or a pipe): there is no code page to set or give back.
    if (saved_output_code_page == 0 || !SetConsoleOutputCP(CP_UTF8))
        return;
    std::atexit(restore_output_code_page);
    SetConsoleCtrlHandler(restore_code_page_on_break, TRUE);
}

void count_interrupts_in(std::atomic<int> &count) {
    interrupt_count = &count;
    // Ctrl+C that the program was started to ignore never reaches a handler.
    SetConsoleCtrlHandler(count_interrupt, TRUE);
}

void stop_counting_interrupts() {
    SetConsoleCtrlHandler(count_interrupt, FALSE);
    interrupt_count = nullptr;
}
