// SPDX-License-Identifier: MIT
// Reads the colour capabilities of $TERM from its description. Kept apart because
// <term.h> defines a macro for every capability name.
#include "platform/terminal_probe.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

TerminalColours probe_terminal_colours() {
    TerminalColours t;
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        set_curterm(previous);
        return t;
    }
    t.known = true;
    const char* setaf = tigetstr("setaf");
    const char* setf = tigetstr("setf");
    const bool can_set = (setaf != nullptr && setaf != reinterpret_cast<char*>(-1)) ||
                         (setf != nullptr && setf != reinterpret_cast<char*>(-1));
    if (can_set) {
        t.colours = tigetnum("colors");
        t.pairs = tigetnum("pairs");
    }
    TERMINAL* probed = set_curterm(previous);
    del_curterm(probed);
    return t;
}
