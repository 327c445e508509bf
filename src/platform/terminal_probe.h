// SPDX-License-Identifier: MIT
// What the terminal description says about colours, read without taking the
// terminal over (the program asks before its first screen is shown).
#pragma once

struct TerminalColours {
    bool known = false;  // the terminal type was found
    int colours = 0;
    int pairs = 0;
};

TerminalColours probe_terminal_colours();
