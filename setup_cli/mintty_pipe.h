// Whether a pipe is the pseudo-terminal of an MSYS or Cygwin terminal (mintty, as Git Bash opens
// it): to a Windows program its input is a named pipe, not a console, and the terminal shows
// everything typed into it. A pure function over the pipe's name, tested on every system.
#pragma once

#include <string>

// `name` as Windows gives a pipe's name (FileNameInfo), such as
// \msys-dd50a72ab4668b33-pty0-from-master.
bool is_mintty_pipe_name(const std::string &name);
