// What differs between systems in talking with the person at the terminal: whether standard
// input is a terminal, a line typed there without echo, output the console shows as UTF-8, and
// Ctrl+C counted instead of ending the program.
// terminal_posix.cpp serves macOS and Linux, terminal_win32.cpp Windows.
#pragma once

#include <atomic>
#include <optional>
#include <string>

// A terminal that can read without echo: on Windows a console, which GetConsoleMode accepts (NUL
// and COM devices also count as character devices for _isatty).
bool standard_input_is_terminal();

// Standard input is the terminal of Git Bash (mintty) or of another MSYS or Cygwin terminal,
// which shows what is typed whatever this program does. Never on macOS and Linux.
bool standard_input_is_mintty();

// Turns echo off, writes `prompt` on standard error, reads one line from the terminal (without its
// line end) and turns echo back on, also when the program is interrupted meanwhile. Nothing when
// input ended before a line. Throws std::runtime_error, before reading, when echo cannot be
// turned off.
std::optional<std::string> read_line_without_echo(const std::string &prompt);

// Lets the console show the program's UTF-8 output as text, and gives the console its own output
// code page back when the program ends, also by Ctrl+C.
void prepare_console_output();

// From now until stop_counting_interrupts(), each Ctrl+C (and on Windows each Ctrl+Break) adds one
// to `count` instead of ending the program, however often it is pressed: the handler stays
// installed (sigaction on macOS and Linux; SetConsoleCtrlHandler on Windows, whose C runtime puts
// a SIGINT handler back to the default before it calls it). Where Ctrl+C was ignored when the
// program started, as in a job a shell without job control started in the background, it stays
// ignored.
void count_interrupts_in(std::atomic<int> &count);
void stop_counting_interrupts();
