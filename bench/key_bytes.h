// SPDX-License-Identifier: MIT
// What an xterm sends for a PC key, for the runs of the real program in a
// pseudo-terminal (the arrows and Home/End in the application mode that keypad
// mode sets).
#pragma once

#include <string>

#include "platform/keycodes.h"

inline std::string xterm_bytes(KeyCode k) {
    switch (k) {
        case key::esc:
            return "\033";
        case key::enter:
            return "\r";
        case key::ctrl_enter:
            return "\n";
        case key::backspace:
            return "\177";
        case key::ctrl_backspace:
            return "\010";
        case key::tab:
            return "\t";
        case key::shift_tab:
            return "\033[Z";
        case key::f1:
            return "\033OP";
        case key::f2:
            return "\033OQ";
        case key::up:
            return "\033OA";
        case key::down:
            return "\033OB";
        case key::right:
            return "\033OC";
        case key::left:
            return "\033OD";
        case key::home:
            return "\033OH";
        case key::end:
            return "\033OF";
        case key::pgup:
            return "\033[5~";
        case key::pgdn:
            return "\033[6~";
        case key::ins:
            return "\033[2~";
        case key::del:
            return "\033[3~";
        case key::ctrl_left:
            return "\033[1;5D";
        case key::ctrl_right:
            return "\033[1;5C";
        case key::ctrl_home:
            return "\033[1;5H";
        case key::ctrl_end:
            return "\033[1;5F";
        default:
            break;
    }
    const unsigned ch = key_char(k);
    if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
    if (ch >= 1 && ch <= 26) return std::string(1, static_cast<char>(ch));  // Ctrl+letter
    return {};
}
