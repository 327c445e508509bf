// SPDX-License-Identifier: MIT
// The look of a cell as both cell writers take it: colours per mode, the glyph
// per locale, and the line set where the terminal has it.
#include "platform/cell_look.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a PC character and attribute become what a terminal is sent, under LookRules that
// give the colour mode, the locale and the line glyphs on offer. Table rows go through look_of one
// at a time; later tests take the line set away, compare blanks with shows_same, and hold
// LookTable against look_of over all 65,536 cells. The string here is a terminfo acsc list, pairs
// of a VT100 glyph name and the byte that draws it; each name maps to itself, so a horizontal line
// goes out as q.
constexpr const char* full_acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~00";

// The rows fill these fields by position, so a new field needs a value in the same place in each
// row; two neighbouring bools swapped would still compile.
struct LookCase {
    const char* what;
    Cell cell;
    ColourMode mode;
    bool utf8;
    bool lines_from_set;
    std::string bytes;
    bool line_set;
    // Terminal colour numbers, in which the blue and red bits trade places: attribute 0x1E is 14
    // on 1 and is expected as 11 on 4. In 8 colours 14 loses its bright bit, the 6 left becomes 3,
    // and bold carries the brightness. Monochrome expects -1 for both.
    short fg, bg;
    bool bold, blank;
};

const LookCase look_cases[] = {
    {"a letter in 16 colours",
     {'A', 0x1E},
     ColourMode::colours16,
     true,
     false,
     "A",
     false,
     11,
     4,
     false,
     false},
    {"bright in 8 colours is bold",
     {'A', 0x1E},
     ColourMode::colours8,
     true,
     false,
     "A",
     false,
     3,
     4,
     true,
     false},
    {"0xFF is a blank",
     {0xFF, 0x17},
     ColourMode::colours16,
     true,
     false,
     " ",
     false,
     7,
     4,
     false,
     true},
    {"a single line in UTF-8",
     {0xC4, 0x1F},
     ColourMode::colours16,
     true,
     false,
     "\xE2\x94\x80",
     false,
     15,
     4,
     false,
     false},
    {"a single line from the set",
     {0xC4, 0x1F},
     ColourMode::colours16,
     true,
     true,
     "q",
     true,
     15,
     4,
     false,
     false},
    {"a double line stays UTF-8",
     {0xCD, 0x1F},
     ColourMode::colours16,
     true,
     true,
     "\xE2\x95\x90",
     false,
     15,
     4,
     false,
     false},
    {"a double line narrow is the set's single",
     {0xCD, 0x1F},
     ColourMode::colours16,
     false,
     false,
     "q",
     true,
     15,
     4,
     false,
     false},
    {"an accent narrow is dropped",
     {0x82, 0x07},
     ColourMode::monochrome,
     false,
     false,
     "e",
     false,
     -1,
     -1,
     false,
     false},
};

}  // namespace

TEST(CellLook, GlyphAndColoursFollowModeLocaleAndLineSet) {
    for (const auto& c : look_cases) {
        LookRules rules;
        rules.mode = c.mode;
        rules.utf8 = c.utf8;
        rules.single_lines_from_set = c.lines_from_set;
        rules.line_set = line_set_from(full_acsc, true);
        const CellLook l = look_of(c.cell, rules);
        EXPECT_EQ(std::string(l.bytes, l.size), c.bytes) << c.what;
        EXPECT_EQ(l.look.line_set, c.line_set) << c.what;
        EXPECT_EQ(l.look.foreground, c.fg) << c.what;
        EXPECT_EQ(l.look.background, c.bg) << c.what;
        EXPECT_EQ(l.look.bold, c.bold) << c.what;
        EXPECT_EQ(l.blank, c.blank) << c.what;
    }
}

TEST(CellLook, WithoutTheLineSetLinesTakeAsciiStandIns) {
    LookRules rules;
    rules.utf8 = false;
    for (bool can_switch : {false, true}) {
        // Without switching, or with a set that lacks the corners.
        rules.line_set = line_set_from(can_switch ? "qqxx" : full_acsc, can_switch);
        const CellLook corner = look_of({0xDA, 0x07}, rules);
        EXPECT_FALSE(corner.look.line_set);
        EXPECT_EQ(std::string(corner.bytes, corner.size), "+");
        // The set is used glyph by glyph: qqxx has the horizontal line but no corner, so the line
        // comes out as q while the corner falls back to +.
        const CellLook line = look_of({0xC4, 0x07}, rules);
        EXPECT_EQ(line.look.line_set, can_switch);
        EXPECT_EQ(std::string(line.bytes, line.size), can_switch ? "q" : "-");
    }
}

TEST(CellLook, BlanksShowTheSameWhenTheirVisibleColourIs) {
    LookRules rules;
    rules.mode = ColourMode::colours16;
    const CellLook blue_on_white = look_of({' ', 0x71}, rules);
    // A blank shows only its background: 0x71 and 0x74 are both on 7, while 0x11 is on 1. The
    // letter x shows its foreground too, so there 1 and 4 differ.
    EXPECT_TRUE(shows_same(blue_on_white, look_of({0xFF, 0x74}, rules)));
    EXPECT_FALSE(shows_same(blue_on_white, look_of({' ', 0x11}, rules)));
    EXPECT_FALSE(shows_same(look_of({'x', 0x71}, rules), look_of({'x', 0x74}, rules)));
}

TEST(CellLook, TheTableGivesWhatLookOfGivesForEveryCell) {
    for (bool utf8 : {true, false}) {
        LookRules rules;
        rules.mode = utf8 ? ColourMode::colours16 : ColourMode::colours8;
        rules.utf8 = utf8;
        rules.single_lines_from_set = utf8;
        rules.line_set = line_set_from(full_acsc, true);
        const LookTable table(rules);
        // Counted instead of expected cell by cell, so a wrong table gives one failure per pass
        // and not thousands.
        int differences = 0;
        for (int ch = 0; ch < 256; ++ch)
            for (int attr = 0; attr < 256; ++attr) {
                const Cell c{static_cast<std::uint8_t>(ch), static_cast<TextAttr>(attr)};
                const CellLook a = look_of(c, rules), b = table(c);
                if (!(a.look == b.look) || a.pair != b.pair || a.wide != b.wide ||
                    a.blank != b.blank ||
                    std::string(a.bytes, a.size) != std::string(b.bytes, b.size) ||
                    std::string(a.utf8, a.utf8_size) != std::string(b.utf8, b.utf8_size))
                    ++differences;
            }
        EXPECT_EQ(differences, 0) << (utf8 ? "UTF-8" : "narrow");
    }
}
