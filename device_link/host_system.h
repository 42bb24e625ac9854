// Whether the program is built for Windows, for the calls that name the host system. What differs
// between the systems lives in their own files (port_candidates_*.cpp and the others); this only
// lets such a call say which system it means, and that is always the host.
#pragma once

#ifdef _WIN32
constexpr bool kHostIsWindows = true;
#else
constexpr bool kHostIsWindows = false;
#endif
