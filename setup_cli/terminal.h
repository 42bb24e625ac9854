// What differs between systems in talking with the person at the terminal: whether standard
// input is a terminal, a line typed there without echo, and output the console shows as UTF-8.
// terminal_posix.cpp serves macOS and Linux, terminal_win32.cpp Windows.
#pragma once

#include <optional>
#include <string>

bool standard_input_is_terminal();

// Turns echo off, writes `prompt` on standard error, reads one line from the terminal (without its
// line end) and turns echo back on, also when the program is interrupted meanwhile. Nothing when
// input ended before a line. Throws std::runtime_error, before reading, when echo cannot be
// turned off.
std::optional<std::string> read_line_without_echo(const std::string &prompt);

// Lets the console show the program's UTF-8 output as text.
void prepare_console_output();
