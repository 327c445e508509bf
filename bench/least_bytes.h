// SPDX-License-Identifier: MIT
// The least bytes an xterm-compatible terminal needs to turn one screen into the
// next: the reference for what the terminal backend writes per key.
//
// The model is that of a careful encoder that knows what the terminal shows and
// uses every sequence of the xterm-256color description that the terminals the
// tests cover carry out alike:
//  - only cells whose character or attribute changed must be written; unchanged
//    cells may be written over when that is cheaper than moving past them;
//  - a run of one character of one byte is written once and repeated (the char,
//    then ESC[n-1b); a run of blanks is erased (ESC[nX, the cursor stays) or the
//    row cleared from the cursor on (ESC[K), in the background in force (the
//    description has bce); a blank needs only its background right, not its
//    foreground or blink;
//  - the cursor moves with the shortest of ESC[r;cH (ESC[rH to the first column,
//    ESC[H home), ESC[cG, ESC[nC (ESC[C for one), CR, and CR LF to the start of
//    the next row, each combined with a column move where that is shorter; after
//    the last column the cursor waits on its row (xenl), its column unknown;
//  - an attribute is set only when it differs from the one in force, with the
//    shortest SGR: one colour changed ESC[3xm, ESC[9xm or ESC[4xm (5 bytes), both
//    ESC[3x;4xm (8), blink adding ";5" or ";25";
//  - a character costs the bytes of its UTF-8 glyph;
//  - at the end the cursor is moved to its place and shown or hidden
//    (ESC[?25h / ESC[?25l) when that changed; its shape is not counted.
// Within a row the choice is exact (the cheapest path over the row's columns and
// the attribute in force); from row to row the cheapest end of the row is kept.
// The bytes themselves are produced too, so that they can be replayed into a
// terminal emulator and the screen it shows compared with the program's.
#pragma once

#include <cstddef>
#include <string>

#include "platform/screen.h"

struct TerminalState {
    int row = -1;  // -1: the cursor's place is unknown
    int col = -1;
    int wrap_row = -1;  // the row the cursor waits on after the last column, or -1
    int attr = -1;      // -1: the attribute in force is unknown
    bool cursor_visible = true;
};

// The bytes to turn `before` into `after`; st is the terminal as `before` left
// it and is updated.
std::string least_sequence(const Screen& before, const Screen& after, TerminalState& st);
std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st);
