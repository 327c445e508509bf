// SPDX-License-Identifier: MIT
// The look of a cell: colour mode, locale and the terminal's line set applied.
#include "platform/cell_look.h"

#include <algorithm>

#include "platform/cp437.h"

namespace {

// The VT100 letter of each line glyph in the line-drawing set.
constexpr char vt100_letter[LineSet::glyphs] = {
    ' ', 'q', 'x', 'l', 'k', 'm', 'j', 't', 'u', 'w', 'v', 'n', 'a', '0',
};

// The single-line box characters of code page 437, which the line set draws
// exactly (the double ones it would draw single).
LineGlyph single_line(std::uint8_t ch) {
    switch (ch) {
        case 0xC4:
            return LineGlyph::hline;
        case 0xB3:
            return LineGlyph::vline;
        case 0xDA:
            return LineGlyph::ulcorner;
        case 0xBF:
            return LineGlyph::urcorner;
        case 0xC0:
            return LineGlyph::llcorner;
        case 0xD9:
            return LineGlyph::lrcorner;
        case 0xC3:
            return LineGlyph::ltee;
        case 0xB4:
            return LineGlyph::rtee;
        case 0xC2:
            return LineGlyph::ttee;
        case 0xC1:
            return LineGlyph::btee;
        case 0xC5:
            return LineGlyph::plus;
        default:
            return LineGlyph::none;
    }
}

}  // namespace

LineSet line_set_from(const char* acsc, bool can_switch) {
    LineSet set;
    // The stand-ins where the set lacks a glyph: a line, a bar, a plus for
    // corners and tees, a colon for the shade and a hash for the block.
    constexpr char stand_in[LineSet::glyphs] = {' ', '-', '|', '+', '+', '+', '+',
                                                '+', '+', '+', '+', '+', ':', '#'};
    for (std::size_t g = 1; g < LineSet::glyphs; ++g) set.chars[g] = stand_in[g];
    if (acsc == nullptr || !can_switch) return set;
    for (const char* p = acsc; p[0] != 0 && p[1] != 0; p += 2) {
        for (std::size_t g = 1; g < LineSet::glyphs; ++g) {
            if (p[0] == vt100_letter[g] && !set.in_set[g]) {
                set.chars[g] = p[1];
                set.in_set[g] = true;
            }
        }
    }
    return set;
}

CellLook look_of(Cell c, const LookRules& rules) {
    CellLook l;
    const CellStyle st = cell_style(c.attr, rules.mode);
    l.pair = st.pair;
    l.look.bold = st.bold;
    l.look.blink = st.blink;
    l.look.reverse = st.reverse;
    if (rules.mode == ColourMode::colours16) {
        l.look.foreground = terminal_colour(c.attr & 0x0F);
        l.look.background = terminal_colour((c.attr >> 4) & 0x07);
    } else if (rules.mode == ColourMode::colours8) {
        l.look.foreground = terminal_colour(c.attr & 0x07);
        l.look.background = terminal_colour((c.attr >> 4) & 0x07);
    }
    // 0xFF is the PC's blank too; drawn as a space it copies as one.
    const std::uint8_t ch = c.ch == 0xFF ? std::uint8_t{' '} : c.ch;
    LineGlyph line = LineGlyph::none;
    if (!rules.utf8)
        line = narrow_glyph(ch).line;
    else if (rules.single_lines_from_set)
        line = single_line(ch);
    const auto g = static_cast<std::size_t>(line);
    if (line != LineGlyph::none && (!rules.utf8 || rules.line_set.in_set[g])) {
        l.look.line_set = rules.line_set.in_set[g];
        if (l.look.line_set) l.set_letter = vt100_letter[g];
        if (rules.utf8) l.utf8_size = static_cast<std::uint8_t>(cp437_to_utf8(ch, l.utf8));
        l.bytes[0] = rules.line_set.chars[g];
        l.size = 1;
        l.wide = static_cast<unsigned char>(l.bytes[0]);
    } else if (rules.utf8) {
        l.size = static_cast<std::uint8_t>(cp437_to_utf8(ch, l.bytes));
        l.wide = cp437_to_unicode(ch);
    } else {
        l.bytes[0] = narrow_glyph(ch).ascii;
        l.size = 1;
        l.wide = static_cast<unsigned char>(l.bytes[0]);
    }
    l.blank = l.size == 1 && l.bytes[0] == ' ' && !l.look.line_set;
    return l;
}

LookTable::LookTable(const LookRules& rules) {
    for (int i = 0; i < 256; ++i) {
        colours_[static_cast<std::size_t>(i)] = look_of(Cell{' ', static_cast<TextAttr>(i)}, rules);
        glyphs_[static_cast<std::size_t>(i)] =
            look_of(Cell{static_cast<std::uint8_t>(i), 0x07}, rules);
    }
}

bool shows_same(const CellLook& a, const CellLook& b) {
    if (a.blank && b.blank)
        return a.look.reverse == b.look.reverse &&
               (a.look.reverse ? a.look.foreground == b.look.foreground
                               : a.look.background == b.look.background);
    return a.look == b.look && a.size == b.size && std::equal(a.bytes, a.bytes + a.size, b.bytes);
}
