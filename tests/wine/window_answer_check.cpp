// From outside, as Windows itself and other programs see it: does a window answer its messages?
// Finds the top-level window titled TITLE and, every 100 ms for SECONDS, sends it WM_NULL with
// SendMessageTimeoutW(SMTO_ABORTIFHUNG | SMTO_BLOCK, 250 ms), the call by which other programs
// tell a hung window, and asks IsHungAppWindow(), the test by which Windows greys a window out as
// "(Not Responding)". Prints one line:
//   calls N failed N longest_ms N hung N longest_hung_check_ms N
// Exit status: 0 when the window was found and asked, 2 when no window had that title within
// 20 s, 64 for a wrong command line.
//   window_answer_check TITLE SECONDS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double now_ms() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::wstring wide(const char *text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    return out;
}

HWND await_window(const std::wstring &title) {
    const double give_up = now_ms() + 20000;
    for (;;) {
        if (HWND window = FindWindowW(nullptr, title.c_str()))
            return window;
        if (now_ms() > give_up)
            return nullptr;
        Sleep(100);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: window_answer_check TITLE SECONDS\n");
        return 64;
    }
    HWND window = await_window(wide(argv[1]));
    if (!window) {
        std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
        return 2;
    }
    int calls = 0;
    int failed = 0;
    int hung = 0;
    double longest = 0;
    double longest_hung_check = 0;
    const double start = now_ms();
    const double end = start + 1000.0 * seconds;
    for (double step = start; now_ms() < end; step += 100) {
        const double wait = step - now_ms();
        if (wait > 0)
            Sleep(static_cast<DWORD>(wait));
        DWORD_PTR result = 0;
        const double before = now_ms();
        const LRESULT answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 250, &result);
        const double took = now_ms() - before;
        ++calls;
        if (answered == 0)
            ++failed;
        longest = std::max(longest, took);
        const double hung_before = now_ms();
        if (IsHungAppWindow(window))
            ++hung;
        longest_hung_check = std::max(longest_hung_check, now_ms() - hung_before);
    }
    std::printf("calls %d failed %d longest_ms %.0f hung %d longest_hung_check_ms %.0f\n", calls,
                failed, longest, hung, longest_hung_check);
    return 0;
}
