// The Windows window under Wine while a scan waits on a sensor that never sends its list: the
// longest SendMessageTimeoutW(WM_NULL, SMTO_ABORTIFHUNG, 250 ms) that another program made to it,
// asked every 100 ms for 5 s, as a ratio to those 250 ms. A call that is not answered ends at
// 250 ms, so a ratio of 1 means the window went unanswered; a window that answers only between
// the link's reads stays near a read time-out (100 ms on Windows).
//   wine_answer_bench BUILD_WINDOWS_DIR WORK_DIR
#include "report.h"
#include "window_answers.h"

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_answer_bench BUILD_WINDOWS_DIR WORK_DIR\n");
        return 2;
    }
    // Wine's desktop, started with the session's server, must already see the display.
    XDesktop desktop;
    WineSession wine(argv[2], true);
    unsetenv("QT_QPA_PLATFORM");
    // The window is looked for by its English title.
    setenv("LC_ALL", "C.UTF-8", 1);
    WindowAnswers answers;
    if (std::string why = answers_during_a_silent_scan(wine, desktop, argv[1], 5, answers);
        !why.empty()) {
        std::printf("Wine window answer benchmark failed: %s\n", why.c_str());
        return 1;
    }
    report("Wine: longest SendMessageTimeout during a silent scan", answers.longest_ms, 250, "ms",
           1.0);
    std::printf("%-58s %d of %d calls unanswered, %d reported hung by IsHungAppWindow\n", "",
                answers.failed, answers.calls, answers.hung);
    return 0;
}
