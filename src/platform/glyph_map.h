// SPDX-License-Identifier: MIT
// What a code page 437 byte looks like on a terminal whose locale is not UTF-8:
// the terminal's own line-drawing characters for lines, corners, tees, shades and
// blocks (single and double lines alike), and plain ASCII for everything else.
#pragma once

#include <cstdint>

enum class LineGlyph : std::uint8_t {
    none,  // not a line character: use the ASCII fallback
    hline,
    vline,
    ulcorner,
    urcorner,
    llcorner,
    lrcorner,
    ltee,
    rtee,
    ttee,
    btee,
    plus,
    ckboard,
    block,
};

struct NarrowGlyph {
    LineGlyph line = LineGlyph::none;
    char ascii = ' ';  // printable ASCII (0x20 to 0x7E), also for line characters
};

NarrowGlyph narrow_glyph(std::uint8_t ch);
