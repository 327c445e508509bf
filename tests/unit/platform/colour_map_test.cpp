// SPDX-License-Identifier: MIT
// PC attributes on terminals with 16, 8 and no colours.
#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(ColourMap, PcColoursSwapBlueAndRed) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const short want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(terminal_colour(c), want[c]) << c;
}

// Every attribute's pair holds its own colours: foreground and background as the
// mode shows them, and attributes with different colours never share a pair.
static void expect_pairs_hold_their_colours(ColourMode mode) {
    std::map<short, PairColours> pairs;
    for (const auto& p : colour_pairs(mode)) {
        EXPECT_TRUE(pairs.emplace(p.pair, p).second) << "pair defined twice: " << p.pair;
        EXPECT_GT(p.pair, 0);
        EXPECT_LT(p.pair, pairs_needed(mode));
    }
    pairs[0] = {0, 7, 0};  // the backend makes pair 0 white on black
    std::map<short, int> colours_of_pair;
    for (int a = 0; a < 256; ++a) {
        const CellStyle s = cell_style(static_cast<TextAttr>(a), mode);
        const int fg = a & 15, bg = (a >> 4) & 7;
        const int shown_fg = mode == ColourMode::colours16 ? fg : fg & 7;
        ASSERT_EQ(pairs.count(s.pair), 1u) << std::hex << a;
        EXPECT_EQ(pairs[s.pair].foreground, terminal_colour(shown_fg)) << std::hex << a;
        EXPECT_EQ(pairs[s.pair].background, terminal_colour(bg)) << std::hex << a;
        EXPECT_EQ(s.blink, (a & 0x80) != 0);
        EXPECT_FALSE(s.reverse);
    }
}

TEST(ColourMap, SixteenColoursGiveEachCombinationItsPair) {
    expect_pairs_hold_their_colours(ColourMode::colours16);
    EXPECT_FALSE(cell_style(0x1F, ColourMode::colours16).bold);
    EXPECT_EQ(colour_pairs(ColourMode::colours16).size(), 128u);
}

TEST(ColourMap, EightColoursFitSixtyFourPairsAndShowBrightAsBold) {
    expect_pairs_hold_their_colours(ColourMode::colours8);
    EXPECT_EQ(pairs_needed(ColourMode::colours8), 64);
    EXPECT_EQ(cell_style(0x07, ColourMode::colours8).pair, 0);
    EXPECT_TRUE(cell_style(0x0F, ColourMode::colours8).bold);
    EXPECT_TRUE(cell_style(0x08, ColourMode::colours8).bold);  // dark grey: bold black
    EXPECT_FALSE(cell_style(0x17, ColourMode::colours8).bold);
}

TEST(ColourMap, MonochromeUsesReverseBoldAndBlink) {
    struct Case {
        TextAttr attr;
        CellStyle want;  // pair, bold, blink, reverse
    } cases[] = {
        {0x07, {0, false, false, false}}, {0x0F, {0, true, false, false}},
        {0x70, {0, false, false, true}},  {0x1F, {0, true, false, false}},
        {0x2F, {0, false, false, true}},  {0x3E, {0, false, false, true}},
        {0x4F, {0, true, false, false}},  {0x6F, {0, false, false, true}},
        {0x08, {0, false, false, false}}, {0xF0, {0, false, true, true}},
        {0x8F, {0, true, true, false}},   {0x5B, {0, true, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell_style(c.attr, ColourMode::monochrome), c.want) << std::hex << int(c.attr);
}

TEST(ColourMap, MonochromeShowsAnAttributeAsItsMonochromeMappingLooks) {
    // The program maps attributes for a monochrome display before drawing; an
    // attribute drawn unmapped must look the same as its mapping.
    auto mapped = [](int a) {
        const int bg = (a >> 4) & 7, fg = a & 15;
        if (bg == 2 || bg == 3 || bg == 6 || bg == 7) return 0x70 | (a & 0x80);
        int m = 0x07 | (a & 0x88);
        if (fg == 8) m &= ~0x08;
        return m;
    };
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(cell_style(static_cast<TextAttr>(a), ColourMode::monochrome),
                  cell_style(static_cast<TextAttr>(mapped(a)), ColourMode::monochrome))
            << std::hex << a;
}
