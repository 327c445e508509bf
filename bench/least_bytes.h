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
//  - where the terminal shows its line-drawing set in UTF-8 (smacs/rmacs with
//    acsc, and no U8 in the description saying otherwise), a single-line box character is one byte
//    in the set, the switch into and out of it costing the description's sequences, and it repeats
//    as any one-byte character does;
//  - a whole screen on a terminal whose contents are not known is cleared first,
//    in the background that leaves the most blanks drawn where the terminal
//    erases in the background in force (bce); without bce every cell is written.
// Other terminals use the same model restricted to their own description: no
// rep or ech where it has none, erasing only the blanks in the normal colours
// without bce, and with 8 colours bright foregrounds bold (turning bold or
// blink off restates the look from a reset, ESC[0;...m).
// Within a row the choice is exact (the cheapest path over the row's columns and
// the attribute in force); from row to row the cheapest end of the row is kept.
// The bytes themselves are produced too, so that they can be replayed into a
// terminal emulator and the screen it shows compared with the program's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen.h"

struct TerminalState {
    int row = -1;  // -1: the cursor's place is unknown
    int col = -1;
    int wrap_row = -1;  // the row the cursor waits on after the last column, or -1
    int attr = -1;      // -1: the attribute in force is unknown
    bool cursor_visible = true;
};

// What the model may use on one terminal type.
struct LeastTerminal {
    std::string_view name = "xterm-256color";
    bool rep = true;  // ESC[nb
    bool ech = true;  // ESC[nX
    bool bce = true;  // erasing in the background in force
    bool eight_colours = false;
    std::string_view smacs = "\x1b(0";  // empty: box characters stay UTF-8
    std::string_view rmacs = "\x1b(B";
    std::string_view clear = "\x1b[H\x1b[2J";
};

// xterm-256color, tmux-256color, screen-256color and linux; null for others.
const LeastTerminal* least_terminal(std::string_view name);

// The bytes to turn `before` into `after`; st is the terminal as `before` left
// it and is updated.
std::string least_sequence(const Screen& before, const Screen& after, TerminalState& st,
                           const LeastTerminal& term = LeastTerminal{});
std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st,
                        const LeastTerminal& term = LeastTerminal{});
// The bytes that show `after` on a terminal whose contents are not known: a
// clear, then the cells.
std::string least_first_frame(const Screen& after, TerminalState& st, const LeastTerminal& term);
