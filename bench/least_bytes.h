// SPDX-License-Identifier: MIT
// The least bytes an xterm-compatible terminal needs to turn one screen into the
// next: the reference for what the terminal backend writes per key.
//
// The model is that of a careful encoder that knows what the terminal shows:
//  - only cells whose character or attribute changed are written; a run of
//    unchanged cells between two changed ones on a row is written over when that
//    is cheaper than moving the cursor past it;
//  - the cursor is moved with the shortest of ESC[r;cH (ESC[rH to the first
//    column), ESC[cG and ESC[nC (ESC[C for one column), or not at all when the
//    previous write left it in place (after column 80 its place is taken as
//    unknown, as terminals differ there);
//  - an attribute is set only when it differs from the one in force, with the
//    shortest SGR: one colour changed ESC[3xm, ESC[9xm or ESC[4xm (5 bytes), both
//    ESC[3x;4xm (8), blink adding ";5" or ";25"; the attribute in force after a
//    screen is unknown to the next one only before the first screen;
//  - a character costs the bytes of its UTF-8 glyph;
//  - at the end the cursor is moved to its place and shown or hidden
//    (ESC[?25h / ESC[?25l) when that changed; its shape is not counted.
// Nothing here is cheaper than what a terminal can really be sent, so a backend
// at ratio 1.0 writes the least that the change needs.
#pragma once

#include <cstddef>

#include "platform/screen.h"

struct TerminalState {
    int row = -1;  // -1: the cursor's place is unknown
    int col = -1;
    int attr = -1;  // -1: the attribute in force is unknown
    bool cursor_visible = true;
};

// Bytes to turn `before` into `after`; st is the terminal as `before` left it and
// is updated.
std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st);
