// Presses Ctrl+C in a console as a person does, for the Wine suite: runs a program in a console
// that it shares with this one, waits until the file READY exists (the suite makes it when the
// program has got as far as the case needs), sends PRESSES Ctrl+C events to the console a second
// apart, and ends with the program's exit status once it has ended.
//
//   console_ctrl PRESSES READY PROGRAM [ARG...]
//
// The program's standard input, output and error are this one's. This one ignores the events it
// sends; 250 when the program did not end within 30 s of the last press, 251 for bad arguments or
// a program that did not start.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

BOOL WINAPI ignore_event(DWORD) { return TRUE; }

// `arg` quoted for CommandLineToArgvW, as the C runtime reads it back.
std::wstring quoted(const std::wstring &arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += ch;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE inheritable(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

} // namespace

int wmain(int argc, wchar_t *argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: console_ctrl PRESSES READY PROGRAM [ARG...]\n");
        return 251;
    }
    const int presses = _wtoi(argv[1]);
    const std::wstring ready = argv[2];
    std::wstring command;
    for (int i = 3; i < argc; ++i)
        command += (i > 3 ? L" " : L"") + quoted(argv[i]);

    // Run with its output to files, this program is in no console that can send the events:
    // it gets one of its own, as a program started from a console window is.
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = inheritable(STD_INPUT_HANDLE);
    start.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    start.hStdError = inheritable(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "console_ctrl: no console (error %lu)\n", GetLastError());
        return 251;
    }
    SetConsoleCtrlHandler(ignore_event, TRUE);

    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
        std::fprintf(stderr, "console_ctrl: the program did not start (error %lu)\n",
                     GetLastError());
        return 251;
    }
    // Up to a minute for the suite's sign, then the presses, whether or not it came.
    for (int waited = 0; waited < 600; ++waited) {
        if (GetFileAttributesW(ready.c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
            break;
    }
    for (int i = 0; i < presses; ++i) {
        if (i > 0)
            Sleep(1000);
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    DWORD status = 250;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
