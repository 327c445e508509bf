// SPDX-License-Identifier: MIT
// Field masks: a mask text parsed once into its input positions and display-only
// literals, and the test of a character against the element of one position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What parsing a mask found: ok, or why the mask defines no field.
enum class MaskError : std::uint8_t {
    ok,
    unknown_character,     // a character that is no element
    second_decimal_point,  // more than one '.'
    unclosed_set,          // '<' or '[' without its closing bracket
    unclosed_quote,        // quoted text without its closing quote
    no_position,           // nothing the student could type into
    too_long,              // more than the engine's 16-bit sizes hold
};

// One item of a parsed mask: an input position or display-only text.
struct MaskItem {
    bool is_position = false;
    // For a position: the element's character ('?', '#', 'U', ..., '<' or '[' for a
    // set). For display-only text: 0.
    char code = 0;
    // The characters listed in a set, or the display-only text ("." for the
    // decimal point).
    std::string text;
    // First screen column of the item, counted from the field's first column.
    int column = 0;
};

struct ParsedMask {
    std::vector<MaskItem> items;  // in mask order
    std::vector<int> positions;   // index into items of each input position
    int width = 0;                // input positions
    int display_length = 0;       // screen columns
    int mask_length = 0;          // characters of the mask text
    int decimal_position = 0;     // positions before the '.' plus one, or width + 1

    const MaskItem& element(int position) const { return items[positions[position]]; }
    int column_of(int position) const { return element(position).column; }
};

// Parses a mask text. On an error the result holds nothing usable.
MaskError parse_mask(std::string_view mask, ParsedMask& out);

// How a character is tested: while typing every element takes a blank; when a
// field is checked, a blank passes only an element that accepts one.
enum class BlankRule : std::uint8_t { typing, checking };

// True when the element of a position accepts the character.
bool mask_accepts(const MaskItem& element, unsigned char ch, BlankRule blanks);

// True when a character typed at an input position only retypes the display-only
// text just before it, as a number is written: the position is the first after a
// run of literals, and the character is one of the run's characters, or a blank
// where the run holds a blank, '-', '/', '(', ')' or '.' and the position before
// holds a character (`before`: the character before the cursor, 0 when none). "(555) 123-4567"
// and "555 123 4567" then store their ten digits, while blanks typed over a whole
// field (as the skip rules fill one) still blank it.
bool retypes_literal(const ParsedMask& mask, int position, unsigned char ch, unsigned char before);

// The plain letters of an accented letter of code page 437 (0x82, e acute, gives
// "e"; 0xE1, sharp s, gives "ss"; 0x92 gives "AE"), or nothing for a byte that is
// no such letter. The answers hold ASCII only: an accented letter is typed as its
// plain letters.
std::string_view plain_letters(unsigned char cp437);

// Checks a field's text against its mask: 0 when it passes (a wholly blank text
// always does), otherwise the first refused input position, counted from 1.
int check_mask_text(const ParsedMask& mask, std::string_view text);
