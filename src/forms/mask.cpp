// SPDX-License-Identifier: MIT
// Field masks: parsing a mask text into positions and literals, and testing the
// characters typed into a position.
#include "forms/mask.h"

#include <iterator>
#include <limits>

#include "forms/text.h"

namespace {

// Codes that stand alone for one input position. A code added here also needs its case in
// mask_accepts, or the position takes nothing but a blank while typing.
constexpr std::string_view position_codes = "?*#9%AULMDHPXTYFW";
// Characters a file-name position refuses ('F'); 'W' takes '*' and '?' as well.
constexpr std::string_view file_refused = "*?;,=+<>|/[]\"";
// The same list without '*' and '?', so that a wildcard such as "*.TXT" passes.
constexpr std::string_view wild_refused = ";,=+<>|/[]\"";
// A field's sizes are 16-bit; masks beyond that define no field.
constexpr std::size_t longest_mask = std::numeric_limits<std::uint16_t>::max();

// ASCII letters alone: a code page 437 accented letter fails here, and plain_letters gives its
// replacement.
bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_hex(unsigned char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The cast makes a byte from 0x80 up compare equal to the same byte held in the text, whether char
// is signed or not.
bool listed(std::string_view chars, unsigned char c) {
    return chars.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// Reads the mask from left to right into a local result and hands it over at the end, so an error
// return leaves out freshly reset. Mask "###.##" gives width 5, display_length 6 and
// decimal_position 4.
MaskError parse_mask(std::string_view mask, ParsedMask& out) {
    out = ParsedMask{};
    if (mask.size() > longest_mask) return MaskError::too_long;
    ParsedMask m;
    m.mask_length = static_cast<int>(mask.size());
    int column = 0;
    bool seen_decimal = false;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        MaskItem item;
        item.column = column;
        // A bare blank in the mask takes no column and makes no item; a blank to be shown has to
        // stand inside quotes.
        if (c == ' ') {
            ++i;
            continue;
        }
        // The text ends at the next quote of the same kind, so the other kind can stand inside it.
        // Empty quotes add no item.
        if (c == '\'' || c == '"') {
            const std::size_t close = mask.find(c, i + 1);
            if (close == std::string_view::npos) return MaskError::unclosed_quote;
            item.text = std::string(mask.substr(i + 1, close - i - 1));
            i = close + 1;
            if (item.text.empty()) continue;
        } else if (c == '<' || c == '[') {
            // The set ends at the first closing bracket, which therefore cannot be a member.
            // However many characters it lists, a set is one position and one column.
            const std::size_t close = mask.find(c == '<' ? '>' : ']', i + 1);
            if (close == std::string_view::npos) return MaskError::unclosed_set;
            item.is_position = true;
            item.code = c;
            item.text = std::string(mask.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '.') {
            if (seen_decimal) return MaskError::second_decimal_point;
            seen_decimal = true;
            // Here width still counts just the positions before the point: 3 for "###.##", hence
            // 4.
            m.decimal_position = m.width + 1;
            item.text = ".";
            ++i;
        } else if (listed(position_codes, static_cast<unsigned char>(c))) {
            item.is_position = true;
            item.code = c;
            ++i;
        } else {
            return MaskError::unknown_character;
        }
        if (item.is_position) {
            // Taken before the push_back below, so the size is the index this item is about to
            // get.
            m.positions.push_back(static_cast<int>(m.items.size()));
            ++m.width;
            ++column;
        } else {
            column += static_cast<int>(item.text.size());
        }
        m.items.push_back(std::move(item));
    }
    // A mask of literals alone is refused, since the field would have nowhere to type.
    if (m.width == 0) return MaskError::no_position;
    if (!seen_decimal) m.decimal_position = m.width + 1;
    m.display_length = column;
    out = std::move(m);
    return MaskError::ok;
}

// Display-only items refuse everything. With BlankRule::checking a blank reaches the switch, where
// '#', '9', 'D', 'H' and 'Y' refuse it.
bool mask_accepts(const MaskItem& element, unsigned char ch, BlankRule blanks) {
    if (!element.is_position) return false;
    if (ch == ' ' && blanks == BlankRule::typing) return true;
    const bool blank = ch == ' ';
    switch (element.code) {
        case '?':
            return true;
        case '*':
            return ch >= 0x20 && ch <= 0x7E;
        case '#':
            return is_digit(ch);
        case '9':
            return is_digit(ch) || ch == '+' || ch == '-' || ch == '.';
        case '%':
            return is_digit(ch) || blank;
        // These four codes share one test, which takes letters of either case and changes none.
        case 'A':
        case 'U':
        case 'L':
        case 'M':
            return is_letter(ch) || blank;
        case 'D':
            return is_digit(ch) || ch == '-' || ch == '/';
        case 'H':
            return is_hex(ch);
        case 'P':
        case 'X':
            return is_letter(ch) || is_digit(ch) || blank;
        case 'T':
            return is_digit(ch) || blank || ch == '(' || ch == ')' || ch == '-';
        case 'Y':
            return ch == 'Y' || ch == 'N' || ch == 'y' || ch == 'n';
        case 'F':
            return !listed(file_refused, ch);
        case 'W':
            return !listed(wild_refused, ch);
        case '<':
            return listed(element.text, ch);
        case '[':
            return !listed(element.text, ch);
        default:
            return false;
    }
}

// Walks back from the position over the literals before it and stops at the previous position. In
// "###'-'####", position 3 finds the '-': typing '-' there gives true, and a blank does so when
// the position before holds a digit.
bool retypes_literal(const ParsedMask& mask, int position, unsigned char ch, unsigned char before) {
    if (position < 0 || position >= mask.width) return false;
    constexpr std::string_view separators = " -/().";
    bool any_literal = false;
    bool separator = false;
    for (int i = mask.positions[static_cast<std::size_t>(position)] - 1; i >= 0; --i) {
        const MaskItem& item = mask.items[static_cast<std::size_t>(i)];
        if (item.is_position) break;
        any_literal = true;
        if (ch != ' ' && listed(item.text, ch)) return true;
        for (const char c : item.text)
            if (listed(separators, static_cast<unsigned char>(c))) separator = true;
    }
    // A blank, even one the mask shows, is passed over only after a character.
    return any_literal && ch == ' ' && separator && before != 0 && before != ' ';
}

// Looks the byte up by its distance from 0x80: 0x82 is entry 2, "e". The table ends at 0xA5, so
// 0xE1 is answered before the range test.
std::string_view plain_letters(unsigned char cp437) {
    // Code page 437 from 0x80: the accented Latin letters and the ligatures; every
    // other byte (currency, Greek, lines, blocks) has none.
    constexpr std::string_view letters[] = {
        "C", "u",  "e",  "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",  // 80
        "E", "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "",  "",  "",  "",  "",   // 90
        "a", "i",  "o",  "u", "n", "N",                                                    // A0
    };
    constexpr std::size_t first = 0x80;
    if (cp437 == 0xE1) return "ss";  // sharp s
    if (cp437 < first || cp437 - first >= std::size(letters)) return {};
    return letters[cp437 - first];
}

// Tests the positions in order and stops at the first refusal. With mask "###", the text "12 "
// gives 3.
int check_mask_text(const ParsedMask& mask, std::string_view text) {
    bool blank = true;
    for (char c : text)
        if (c != ' ') blank = false;
    if (blank) return 0;
    for (int p = 0; p < mask.width; ++p) {
        // A text shorter than the mask reads as if padded with blanks, so "12" gives the same 3.
        const unsigned char c = p < static_cast<int>(text.size()) ? text[p] : ' ';
        if (!mask_accepts(mask.element(p), c, BlankRule::checking)) return p + 1;
    }
    return 0;
}
