// SPDX-License-Identifier: MIT
// Trimming, fitting and counting in answer texts.
#include "forms/text.h"

#include <gtest/gtest.h>

#include <string>

// The result is the buffer itself, so calls can be nested. Tabs, carriage returns and line feeds
// count as white space, leading blanks stay, and a text of blanks alone becomes empty.
TEST(Text, TrimRightCutsTrailingWhiteSpaceInPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"Lorvane   ", "Lorvane"}, {"  two words \t\r\n", "  two words"}, {"   ", ""}, {"", ""},
        {"none", "none"},
    };
    for (auto [in, out] : cases) {
        char buf[32];
        set_text(buf, in);
        EXPECT_EQ(trim_right(buf), buf);
        EXPECT_STREQ(buf, out) << in;
    }
}

// The text is shifted to the start of the buffer, so the returned pointer is still the one passed
// in. White space at the end stays.
TEST(Text, TrimLeftMovesTheRestDown) {
    const std::pair<const char*, const char*> cases[] = {
        {"   Lorvane", "Lorvane"}, {"\t\n two words  ", "two words  "}, {"   ", ""}, {"", ""},
        {"none", "none"},
    };
    for (auto [in, out] : cases) {
        char buf[32];
        set_text(buf, in);
        EXPECT_EQ(trim_left(buf), buf);
        EXPECT_STREQ(buf, out) << in;
    }
}

// The buffer needs n + 1 characters, because padding "abc" to 6 writes three blanks and then a
// terminator. A width of 0 leaves an empty text.
TEST(Text, FitWidthCutsOrPadsToExactlyN) {
    struct Case {
        const char* in;
        std::size_t n;
        const char* out;
    } cases[] = {
        {"abc", 6, "abc   "}, {"abcdefgh", 5, "abcde"}, {"abcde", 5, "abcde"},
        {"", 3, "   "},       {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        char buf[16];
        // Filling with x first makes a missing blank or terminator show up in the comparison.
        std::memset(buf, 'x', sizeof buf);
        set_text(buf, c.in);
        EXPECT_EQ(fit_width(buf, c.n), buf);
        EXPECT_STREQ(buf, c.out) << c.in << " " << c.n;
    }
}

TEST(Text, FitWidthNeverReadsPastTheWidth) {
    // A buffer that is full to n characters with no terminator is cut at n.
    char buf[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // Index 5, which held 'f', takes the terminator, so six characters are just enough for a width
    // of 5.
    EXPECT_STREQ(fit_width(buf, 5), "abcde");
}

TEST(Text, CountCharIgnoresCase) {
    EXPECT_EQ(count_char("Mississippi", 's'), 4);
    EXPECT_EQ(count_char("Mississippi", 'M'), 1);
    EXPECT_EQ(count_char("Mississippi", 'm'), 1);
    EXPECT_EQ(count_char("aAaA", 'A'), 4);
    EXPECT_EQ(count_char("", 'a'), 0);
    EXPECT_EQ(count_char("1/2/95", '/'), 2);
}

// The search goes on after the end of a match. In "bananas" the first "ana" takes indices 1 to 3,
// so the one starting at 3 is not counted. An empty needle gives 0.
TEST(Text, CountSubstringCountsNonOverlappingMatchesIgnoringCase) {
    struct Case {
        const char* needle;
        const char* haystack;
        int count;
    } cases[] = {
        {"aa", "aaaa", 2}, {"aa", "aaa", 1},      {"Col", "college COLLEGE", 2},
        {"xyz", "xy", 0},  {"abc", "abc", 1},     {"", "anything", 0},
        {"a", "", 0},      {"ana", "bananas", 1}, {"UNIV", "univ of Lorvane univ", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count_substring(c.needle, c.haystack), c.count)
            << c.needle << " in " << c.haystack;
}

TEST(Text, ViewsCutTrailingBlanksOnlyAndReadANullPointerAsEmpty) {
    struct Case {
        const char* in;
        std::string_view view, trimmed;
        bool blank;
    } cases[] = {
        {nullptr, "", "", true},
        {"", "", "", true},
        {"    ", "    ", "", true},
        {"  Lorvane  ", "  Lorvane  ", "  Lorvane", false},
        {"tab\t ", "tab\t ", "tab\t", false},
        {"line\n", "line\n", "line\n", false},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so the failure message needs its own
        // text for that case.
        const std::string shown = c.in == nullptr ? "(null)" : c.in;
        EXPECT_EQ(text_view(c.in), c.view) << shown;
        EXPECT_EQ(trimmed_view(c.in), c.trimmed) << shown;
        EXPECT_EQ(all_blank(c.in), c.blank) << shown;
        // A string_view cannot be made from a null pointer either, so the overloads that take a
        // view are tried with real texts alone.
        if (c.in != nullptr) {
            EXPECT_EQ(trimmed_view(std::string_view(c.in)), c.trimmed) << shown;
            EXPECT_EQ(all_blank(std::string_view(c.in)), c.blank) << shown;
        }
    }
}

// The three trims, each for its own meaning: trailing blanks; trailing white space;
// blanks at both ends.
TEST(Text, EachTrimCutsOnlyWhatItsNameSays) {
    // "A\t \r\n" tells the three apart: it ends in a line feed, not a blank, so the two blank
    // trims leave it whole, while the white space trim cuts it to "A".
    const struct {
        std::string_view text, trailing_blanks, trailing_white, both_ends;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  A B  ", "  A B", "  A B", "A B"},
        {"A\t \r\n", "A\t \r\n", "A", "A\t \r\n"},
        {"A \v\f", "A \v\f", "A", "A \v\f"},
        {"\tA ", "\tA", "\tA", "\tA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed_view(c.text), c.trailing_blanks) << "[" << c.text << "]";
        EXPECT_EQ(trimmed_white_view(c.text), c.trailing_white) << "[" << c.text << "]";
        EXPECT_EQ(stripped_view(c.text), c.both_ends) << "[" << c.text << "]";
    }
}
