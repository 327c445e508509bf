// SPDX-License-Identifier: MIT
// Typed characters: code page 437 first, then the base letters of Latin letters with
// diacritics, the bell for the rest; and the UTF-8 reader under it.
#include "platform/typed_char.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The characters the PC keys of a typed character carry.
std::string typed(char32_t c) {
    const TypedKeys k = keys_for_typed_char(c);
    std::string out;
    for (std::size_t i = 0; i < k.count; ++i) out += static_cast<char>(key_char(k.keys[i]));
    return out;
}

}  // namespace

TEST(TypedChar, LatinLettersWithDiacriticsTypeTheirBaseLetters) {
    struct Case {
        char32_t c;
        const char* want;
    } cases[] = {
        // The names a student could not type before: Łukasz, Dvořák, Øyvind, Nguyễn, Kovač.
        {U'Ł', "L"},  {U'ł', "l"}, {U'ř', "r"}, {U'Ø', "O"},  {U'ø', "o"},  {U'ễ', "e"},
        {U'č', "c"},  {U'đ', "d"}, {U'Đ', "D"}, {U'ő', "o"},  {U'Ș', "S"},  {U'ț', "t"},
        {U'ą', "a"},  {U'Ž', "Z"}, {U'ǘ', "u"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Þ', "TH"},
        {U'þ', "th"}, {U'Ǿ', "O"}, {U'ı', "i"}, {U'ẞ', "SS"}, {U'Ð', "D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typed(c.c), c.want) << std::hex << static_cast<std::uint32_t>(c.c);
}

TEST(TypedChar, CodePage437LettersStayThemselves) {
    // é, ñ, ü, Æ and ß are on the PC: they keep their own byte, scan code 0.
    struct Case {
        char32_t c;
        KeyCode want;
    } cases[] = {{U'é', 0x0082}, {U'ñ', 0x00A4}, {U'Ü', 0x009A}, {U'Æ', 0x0092}, {U'ß', 0x00E1}};
    for (const auto& c : cases) {
        const TypedKeys k = keys_for_typed_char(c.c);
        ASSERT_EQ(k.count, 1);
        EXPECT_EQ(k.keys[0], c.want);
    }
}

TEST(TypedChar, WhatNoPcCanTypeHasNoKeys) {
    // Emoji, other scripts, a lone combining mark, C1 controls, letterlike symbols.
    for (char32_t c : {U'\U0001F600', U'中', U'ж', U'\u0301', U'\u0085', U'€', U'ℌ', U'ﬁ'}) {
        EXPECT_EQ(keys_for_typed_char(c).count, 0) << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_EQ(key_for_typed_char(c), 0);
    }
}

TEST(TypedChar, TableIsInCodePointOrder) {
    // The lookup is a binary search: a letter out of order would be missed.
    char32_t previous = 0;
    for (char32_t c = 0x80; c < 0x20000; ++c) {
        if (base_letters(c).empty()) continue;
        EXPECT_LT(previous, c);
        previous = c;
    }
    EXPECT_EQ(base_letters(U'A'), "");
}

TEST(Utf8, DecodesWholeCharactersAndRefusesTheRest) {
    struct Case {
        std::string bytes;
        std::size_t want_length;
        char32_t want = 0;
    } cases[] = {
        {"a", 1, U'a'},
        {"\xC3\xAD", 2, U'í'},
        {"\xC5\x81ukasz", 2, U'Ł'},
        {"\xE1\xBB\x85", 3, U'ễ'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xC3", 0},              // cut off
        {"\xE1\xBB", 0},          // cut off
        {"\xAD", 0},              // a continuation byte alone
        {"\xC0\xAF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0},  // beyond the last code point
        {"\xE9t\xE9", 0},         // Latin-1 "été"
        {"", 0},
    };
    for (const auto& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(decode_utf8(c.bytes, cp), c.want_length) << c.bytes;
        if (c.want_length != 0) {
            EXPECT_EQ(cp, c.want) << c.bytes;
        }
    }
}
