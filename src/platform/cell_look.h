// SPDX-License-Identifier: MIT
// How one cell of the screen model looks on a terminal: its video attributes,
// colours, colour pair and the bytes of its glyph. Both ways of writing cells
// (the backend's own sequences and the library's drawing) take it from here, so
// the colour and glyph rules are written once.
#pragma once

#include <array>
#include <cstdint>

#include "platform/colour_map.h"
#include "platform/glyph_map.h"
#include "platform/screen.h"

// The video attributes and colours of a cell as the terminal is told them.
// A colour of -1 is none (a terminal without colours).
struct TerminalLook {
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool line_set = false;  // the terminal's line-drawing character set
    short foreground = -1;
    short background = -1;
    friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

// The terminal's characters for the line glyphs: in its line-drawing set where
// its description maps them (acsc), an ASCII stand-in where it does not.
struct LineSet {
    static constexpr std::size_t glyphs = static_cast<std::size_t>(LineGlyph::block) + 1;
    std::array<char, glyphs> chars{};
    std::array<bool, glyphs> in_set{};
};

// The line set of a description: its acsc string and whether it can switch to
// the set at all (smacs and rmacs). acsc may be null.
LineSet line_set_from(const char* acsc, bool can_switch);

struct LookRules {
    ColourMode mode = ColourMode::monochrome;
    bool utf8 = true;
    // In UTF-8, the single-line box characters come from the line set (one byte
    // each instead of three, and repeatable) where the terminal shows the set in
    // that locale.
    bool single_lines_from_set = false;
    LineSet line_set;
};

struct CellLook {
    TerminalLook look;  // line_set: the glyph is a character of the line set
    short pair = 0;     // the library's colour pair of the same colours
    char bytes[3] = {};
    std::uint8_t size = 0;
    char32_t wide = U' ';  // the glyph as a character, for the library's wide writes
    char set_letter = 0;   // a line-set glyph's VT100 letter, which the library maps itself
    // A line-set glyph's UTF-8 form, for a writer that finds it cheaper there
    // (one cell between others, where switching the set costs more).
    char utf8[3] = {};
    std::uint8_t utf8_size = 0;
    bool blank = false;  // shows only its background: may be erased instead
};

CellLook look_of(Cell c, const LookRules& rules);

// look_of() for every attribute and every character, worked out once for a run:
// a cell's look is then two lookups (its colours do not depend on its character,
// nor its glyph on its colours).
class LookTable {
  public:
    explicit LookTable(const LookRules& rules);
    CellLook operator()(Cell c) const {
        CellLook l = glyphs_[c.ch];
        const bool line_set = l.look.line_set;
        const CellLook& colours = colours_[c.attr];
        l.look = colours.look;
        l.look.line_set = line_set;
        l.pair = colours.pair;
        return l;
    }

  private:
    std::array<CellLook, 256> colours_;
    std::array<CellLook, 256> glyphs_;
};

// Whether two cells show the same on the terminal: equal, or blanks whose
// visible colour is the same (a blank shows no foreground, nor its blink).
bool shows_same(const CellLook& a, const CellLook& b);
