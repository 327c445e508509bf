// SPDX-License-Identifier: MIT
// A terminal capability with its parameters filled in. tiparm is the library's call
// for it; an older library (macOS ships ncurses 5.7) has only tparm, with its fixed
// nine parameters, and CMake says so with VANTOLY_NO_TIPARM.
#pragma once

#include <curses.h>

inline char* terminal_param(const char* cap, int p1 = 0, int p2 = 0) {
#ifdef VANTOLY_NO_TIPARM
    return tparm(const_cast<char*>(cap), p1, p2, 0, 0, 0, 0, 0, 0, 0);
#else
    return tiparm(cap, p1, p2);
#endif
}
