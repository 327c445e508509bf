// SPDX-License-Identifier: MIT
// Code page 437 on a terminal without UTF-8: line characters and ASCII.
#include "platform/glyph_map.h"

#include <gtest/gtest.h>

// The bounds 0x20 and 0x7E are the first and last printable ASCII codes, so control bytes and the
// upper half must be mapped too.
TEST(GlyphMap, EveryByteHasAPrintableAsciiStandIn) {
    // The counter is an int so that it can reach 256; a std::uint8_t would wrap from 255 to 0 and
    // the loop would not end.
    for (int ch = 0; ch < 256; ++ch) {
        const char a = narrow_glyph(static_cast<std::uint8_t>(ch)).ascii;
        EXPECT_GE(a, 0x20) << std::hex << ch;
        EXPECT_LE(a, 0x7E) << std::hex << ch;
    }
}

TEST(GlyphMap, AsciiStaysAsItIs) {
    // 0x7F is left out because it is a control code: the table of the last test wants '^' for it.
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        const NarrowGlyph g = narrow_glyph(static_cast<std::uint8_t>(ch));
        EXPECT_EQ(g.ascii, static_cast<char>(ch));
        EXPECT_EQ(g.line, LineGlyph::none);
    }
}

TEST(GlyphMap, SingleAndDoubleLinesTakeTheSameLineCharacter) {
    struct Case {
        std::uint8_t ch;
        LineGlyph want;
    } cases[] = {
        {0xC4, LineGlyph::hline},    {0xCD, LineGlyph::hline},    {0xB3, LineGlyph::vline},
        {0xBA, LineGlyph::vline},    {0xDA, LineGlyph::ulcorner}, {0xC9, LineGlyph::ulcorner},
        {0xD5, LineGlyph::ulcorner}, {0xD6, LineGlyph::ulcorner}, {0xBF, LineGlyph::urcorner},
        {0xBB, LineGlyph::urcorner}, {0xC0, LineGlyph::llcorner}, {0xC8, LineGlyph::llcorner},
        {0xD9, LineGlyph::lrcorner}, {0xBC, LineGlyph::lrcorner}, {0xC3, LineGlyph::ltee},
        {0xCC, LineGlyph::ltee},     {0xB4, LineGlyph::rtee},     {0xB9, LineGlyph::rtee},
        {0xC2, LineGlyph::ttee},     {0xCB, LineGlyph::ttee},     {0xC1, LineGlyph::btee},
        {0xCA, LineGlyph::btee},     {0xC5, LineGlyph::plus},     {0xCE, LineGlyph::plus},
        {0xB0, LineGlyph::ckboard},  {0xB2, LineGlyph::ckboard},  {0xDB, LineGlyph::block},
        {0xDC, LineGlyph::block},    {0xDF, LineGlyph::block},
    };
    // The cast to int makes a failure print the code as a number; a std::uint8_t would be streamed
    // as a character.
    for (const auto& c : cases) EXPECT_EQ(narrow_glyph(c.ch).line, c.want) << std::hex << int(c.ch);
    for (int ch = 0; ch < 256; ++ch) {
        if (ch < 0xB0 || ch > 0xDF) {
            EXPECT_EQ(narrow_glyph(static_cast<std::uint8_t>(ch)).line, LineGlyph::none) << ch;
        }
    }
}

// Line characters carry an ASCII form besides their line glyph: 0xC4 is hline above and '-' here.
TEST(GlyphMap, OtherCharactersTakeTheNearestAscii) {
    struct Case {
        std::uint8_t ch;
        char want;
    } cases[] = {
        {0x00, ' '}, {0x01, 'o'}, {0x10, '>'}, {0x18, '^'}, {0x19, 'v'}, {0x7F, '^'},
        {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'}, {0x9A, 'U'}, {0x9C, 'L'}, {0xA4, 'n'},
        {0xA8, '?'}, {0xAE, '<'}, {0xE1, 'B'}, {0xE3, 'p'}, {0xF1, '+'}, {0xF8, 'o'},
        {0xFD, '2'}, {0xFE, '#'}, {0xFF, ' '}, {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrow_glyph(c.ch).ascii, c.want) << std::hex << int(c.ch);
}
