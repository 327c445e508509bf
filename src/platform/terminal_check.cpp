// SPDX-License-Identifier: MIT
// The terminal checked through the terminal database alone, without taking it over.
#include "platform/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

// Looks up the type named by TERM with setupterm and asks it for cup, returning the first obstacle
// as text or an empty string. The terminal that was current before is put back after a successful
// lookup, whether or not cup was found.
std::string terminal_unusable_reason() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        return "the screen needs a terminal on standard input and output; "
               "use --keys FILE to run without one";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set; set it to your terminal's type (xterm-256color, say)";
    TERMINAL* const before = cur_term;
    // Given a place for its error code, setupterm returns ERR for an unknown type instead of
    // printing a message and exiting.
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK)
        return std::string("cannot use the terminal type '") + term + "'";
    const char* cup = tigetstr(const_cast<char*>("cup"));
    // tigetstr gives null for an absent capability and -1 for a name that is not a string. Judge
    // cup here, while the entry it belongs to still exists.
    const bool can_place = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    TERMINAL* const checked = set_curterm(before);
    if (checked != nullptr && checked != before) del_curterm(checked);
    if (!can_place)
        return std::string("the terminal type '") + term +
               "' cannot place the cursor; set TERM to your terminal's type";
    return {};
}
