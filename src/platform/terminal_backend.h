// SPDX-License-Identifier: MIT
// The terminal backend: presents the screen model through ncursesw and decodes
// the terminal's keys into PC key codes.
//
// The terminal is taken over only when the first screen is presented, so a run
// that ends during start-up leaves it untouched. It is given back on every way
// out: the end of the program, the signals HUP, INT, TERM and QUIT (the program
// then ends with status 128 + the signal), a crash, and Ctrl-Z, which suspends
// the program as a shell's job (the screen is drawn again on resume).
#pragma once

#include <memory>

#include "platform/backend.h"

// monochrome: show attributes without colours even on a colour terminal (as
// NO_COLOR does, or a terminal without colours).
std::unique_ptr<Backend> make_terminal_backend(bool monochrome = false);
