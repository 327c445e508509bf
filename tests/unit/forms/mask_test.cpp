// SPDX-License-Identifier: MIT
// Field masks: parsing, sizes, and what each element takes while typing and when
// a field is checked.
#include "forms/mask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* mask;
    MaskError error;
    int width, display_length, decimal_position;
};

TEST(Mask, ParsesSizesAndRefusesInvalidMasks) {
    const ParseCase cases[] = {
        {"'('###') '###'-'####", MaskError::ok, 10, 14, 11},
        {"<01><0123456789>'/'<123456789><0123456789>", MaskError::ok, 4, 5, 5},
        {"#'.'#?", MaskError::ok, 3, 4, 4},  // a quoted period is only text
        {"###.##", MaskError::ok, 5, 6, 4},
        {".##", MaskError::ok, 2, 3, 1},
        {"## ##", MaskError::ok, 4, 4, 5},     // a blank outside quotes takes no column
        {"\"a'b\"#", MaskError::ok, 1, 4, 2},  // either quote, the other one inside
        {"< 0123>", MaskError::ok, 1, 1, 2},
        {"<>", MaskError::ok, 1, 1, 2},
        {"?*#9%AULMDHPXTYFW<a>[b]", MaskError::ok, 19, 19, 20},
        {"''#", MaskError::ok, 1, 1, 2},
        {"", MaskError::no_position, 0, 0, 0},
        {"'(' ')'", MaskError::no_position, 0, 0, 0},
        {".", MaskError::no_position, 0, 0, 0},
        {"##.#.#", MaskError::second_decimal_point, 0, 0, 0},
        {"#B#", MaskError::unknown_character, 0, 0, 0},
        {"#n", MaskError::unknown_character, 0, 0, 0},  // elements are upper case only
        {"#\t#", MaskError::unknown_character, 0, 0, 0},
        {"N", MaskError::unknown_character, 0, 0, 0},
        {"#<12", MaskError::unclosed_set, 0, 0, 0},
        {"#[12", MaskError::unclosed_set, 0, 0, 0},
        {"#<12]", MaskError::unclosed_set, 0, 0, 0},
        {"#'abc", MaskError::unclosed_quote, 0, 0, 0},
        {"#\"abc'", MaskError::unclosed_quote, 0, 0, 0},
        {">#", MaskError::unknown_character, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ParsedMask m;
        EXPECT_EQ(parse_mask(c.mask, m), c.error) << c.mask;
        if (c.error != MaskError::ok) {
            EXPECT_EQ(m.width, 0) << c.mask;
            continue;
        }
        EXPECT_EQ(m.width, c.width) << c.mask;
        EXPECT_EQ(m.display_length, c.display_length) << c.mask;
        EXPECT_EQ(m.decimal_position, c.decimal_position) << c.mask;
        EXPECT_EQ(m.mask_length, static_cast<int>(std::string(c.mask).size())) << c.mask;
    }
}

TEST(Mask, PlacesPositionsAfterTheirLiterals) {
    ParsedMask m;
    ASSERT_EQ(parse_mask("'('###') '###'-'####", m), MaskError::ok);
    const int expected[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13};
    for (int p = 0; p < m.width; ++p) EXPECT_EQ(m.column_of(p), expected[p]) << p;
}

TEST(Mask, ParsesTwoHundredPositions) {
    ParsedMask m;
    ASSERT_EQ(parse_mask(std::string(200, '?'), m), MaskError::ok);
    EXPECT_EQ(m.width, 200);
    EXPECT_EQ(m.decimal_position, 201);
}

TEST(Mask, RefusesAMaskTooLongForAField) {
    ParsedMask m;
    EXPECT_EQ(parse_mask(std::string(70000, '#'), m), MaskError::too_long);
}

// What one element takes: characters accepted and refused while typing, and whether
// a blank passes the check of a finished field.
struct ElementCase {
    const char* mask;
    const char* accepts;
    const char* refuses;
    bool blank_passes_check;
};

TEST(Mask, EachElementAcceptsWhatItSays) {
    const ElementCase cases[] = {
        {"?", "aZ0~*;\x01\x7f", "", true},
        {"*", "aZ0~*; ", "\x01\x7f\x80", true},
        {"#", "059", "a+-. /", false},
        {"9", "09+-.", "a/ ,", false},
        {"%", "09 ", "a-+", true},
        {"A", "azAZ ", "0-'", true},
        {"U", "azAZ ", "0-", true},
        {"L", "azAZ ", "0-", true},
        {"M", "azAZ ", "0-", true},
        {"D", "09-/", "a.+ ", false},
        {"H", "09afAF", "gG -", false},
        {"P", "az09 ", "-.", true},
        {"X", "aZ09 ", "-._", true},
        {"T", "09 ()-", "a+/", true},
        {"Y", "YNyn", "ax0 ", false},
        {"F", "aZ0-._ :\\!", "*?;,=+<>|/[]\"", true},
        {"W", "aZ0-._ *?", ";,=+<>|/[]\"", true},
        {"<YNyn>", "YNyn", "x ", false},
        {"< 0123>", " 0123", "4a", true},
        {"<aB>", "aB", "Ab", false},  // case matters
        {"[0-9]", "a18 ", "09-", true},
        {"[ ]", "ab0", " ", false},
    };
    for (const auto& c : cases) {
        ParsedMask m;
        ASSERT_EQ(parse_mask(c.mask, m), MaskError::ok) << c.mask;
        const MaskItem& e = m.element(0);
        for (const char* p = c.accepts; *p; ++p) {
            EXPECT_TRUE(mask_accepts(e, *p, BlankRule::typing)) << c.mask << " '" << *p << "'";
            if (*p != ' ') {
                EXPECT_TRUE(mask_accepts(e, *p, BlankRule::checking)) << c.mask << " " << *p;
            }
        }
        for (const char* p = c.refuses; *p; ++p) {
            if (*p == ' ') continue;  // typing always takes a blank
            EXPECT_FALSE(mask_accepts(e, static_cast<unsigned char>(*p), BlankRule::typing))
                << c.mask << " '" << *p << "'";
        }
        EXPECT_TRUE(mask_accepts(e, ' ', BlankRule::typing)) << c.mask;
        EXPECT_EQ(mask_accepts(e, ' ', BlankRule::checking), c.blank_passes_check) << c.mask;
    }
}

TEST(Mask, DisplayTextAcceptsNothing) {
    ParsedMask m;
    ASSERT_EQ(parse_mask("'x'#", m), MaskError::ok);
    EXPECT_FALSE(mask_accepts(m.items[0], 'x', BlankRule::typing));
}

struct CheckCase {
    const char* mask;
    const char* text;
    int refused_at;
};

TEST(Mask, CheckReportsTheFirstRefusedPosition) {
    const CheckCase cases[] = {
        {"#####", "123  ", 4},  // blanks do not pass a digit position
        {"#####", "     ", 0},  // a wholly blank field passes
        {"#####", "12345", 0}, {"##'/'##", "12 4", 3}, {"<YNyn>", "y", 0}, {"<YNyn>", "x", 1},
        {"< 0123>#", " 5", 0}, {"UUUU", "AB D", 0},    {"#?#", "1x ", 3},  {"#.##", "1 2", 2},
    };
    for (const auto& c : cases) {
        ParsedMask m;
        ASSERT_EQ(parse_mask(c.mask, m), MaskError::ok) << c.mask;
        EXPECT_EQ(check_mask_text(m, c.text), c.refused_at) << c.mask << " \"" << c.text << '"';
    }
}

TEST(Mask, AccentedLettersOfCodePage437HaveTheirPlainLetters) {
    struct Case {
        unsigned char cp437;
        const char* plain;
    } cases[] = {
        {0x80, "C"},
        {0x81, "u"},
        {0x82, "e"},
        {0x87, "c"},
        {0x8E, "A"},
        {0x90, "E"},
        {0x91, "ae"},
        {0x92, "AE"},
        {0x94, "o"},
        {0x98, "y"},
        {0x9A, "U"},
        {0xA0, "a"},
        {0xA1, "i"},
        {0xA4, "n"},
        {0xA5, "N"},
        {0xE1, "ss"},
        // No letter: currency, ordinal marks, Greek, lines and blocks, ASCII itself.
        {0x9B, ""},
        {0x9F, ""},
        {0xA6, ""},
        {0xA8, ""},
        {0xB3, ""},
        {0xE0, ""},
        {0xE6, ""},
        {0xFF, ""},
        {'a', ""},
        {0x7F, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain_letters(c.cp437), c.plain) << std::hex << int{c.cp437};
}

TEST(Mask, ASeparatorTypedWhereTheMaskShowsOneIsRetypingIt) {
    struct Case {
        const char* mask;
        int position;
        char typed;
        char before;  // what the position before holds (0: none)
        bool retypes;
    } cases[] = {
        {"'('###') '###'-'####", 0, '(', 0, true},   // the opening literal of the field
        {"'('###') '###'-'####", 0, ' ', 0, false},  // a blank there is typed
        {"'('###') '###'-'####", 3, ')', '5', true},
        {"'('###') '###'-'####", 3, ')', ' ', true},   // a literal character always
        {"'('###') '###'-'####", 3, ' ', '5', true},   // the run ") " holds a blank
        {"'('###') '###'-'####", 3, ' ', ' ', false},  // blanks over blanks: typed
        {"'('###') '###'-'####", 6, '-', '3', true},
        {"'('###') '###'-'####", 6, ' ', '3', true},   // a blank where "-" stands
        {"'('###') '###'-'####", 6, '/', '3', false},  // not this run's character
        {"'('###') '###'-'####", 4, ' ', '1', false},  // not the first position after it
        {"'('###') '###'-'####", 4, '-', '1', false},
        {"'('###') '###'-'####", 3, '5', '5', false},  // a digit is typed as ever
        {"###'-'##'-'####", 0, '-', 0, false},         // no literal before the first position
        {"###'-'##'-'####", 3, '-', '3', true},
        {"###'-'##'-'####", 5, ' ', '5', true},
        {"<01>#'/'<0123>#'/'<01234567>#", 2, '/', '6', true},
        {"<01>#'/'<0123>#'/'<01234567>#", 4, ' ', '5', true},
        {"<01>#'/'<0123>#'/'<01234567>#", 4, '-', '5', false},
        {"#.##", 1, '.', '3', true},  // the decimal point
        {"#'.'#?", 1, ' ', '3', true},
        {"##'ab'##", 2, 'b', '1', true},   // any character of the run
        {"##'ab'##", 2, ' ', '1', false},  // no separator in the run: a blank stays
        {"#####", 2, ' ', '1', false},     // no literal at all
    };
    for (const Case& c : cases) {
        ParsedMask m;
        ASSERT_EQ(parse_mask(c.mask, m), MaskError::ok) << c.mask;
        EXPECT_EQ(retypes_literal(m, c.position, static_cast<unsigned char>(c.typed),
                                  static_cast<unsigned char>(c.before)),
                  c.retypes)
            << c.mask << " at " << c.position << " '" << c.typed << "' after '" << c.before << "'";
    }
}

}  // namespace
