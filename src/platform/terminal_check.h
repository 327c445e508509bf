// SPDX-License-Identifier: MIT
// Whether the terminal can show the program, found out before anything is written:
// standard input and output a terminal, TERM set to a type the terminal database
// knows, and a type that can place the cursor. The terminal itself is not touched.
#pragma once

#include <string>

// An empty text when the terminal can be used, else why not (the words the
// terminal backend uses when it cannot start).
std::string terminal_unusable_reason();
