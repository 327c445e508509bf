// SPDX-License-Identifier: MIT
// A capability split into its fixed parts and parameter steps gives what the
// library's own formatting gives, in bytes and in length, for the plain steps;
// anything else is left to the library.
#include "platform/terminal_param_string.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

TEST(ParamString, PlainStepsFormatAsTheLibraryDoes) {
    const char* caps[] = {
        "\x1b[%i%p1%d;%p2%dH",      // cup
        "\x1b[%i%p1%dG",            // hpa
        "\x1b[%p1%dC",              // cuf
        "\x1b[%p1%dX",              // ech
        "%p1%c\x1b[%p2%{1}%-%db",   // rep
        "\x1b[%p1%{8}%+%d;100%%m",  // arithmetic and a literal percent
    };
    const int params[][2] = {{0, 0}, {1, 9}, {9, 10}, {23, 79}, {99, 100}, {'x', 2}};
    for (const char* cap : caps) {
        const ParamString p(cap);
        ASSERT_TRUE(p.compiled()) << cap;
        for (const auto& pp : params) {
            const std::string want = tiparm(cap, pp[0], pp[1]);
            std::string got;
            p.append(got, pp[0], pp[1]);
            EXPECT_EQ(got, want) << cap << " " << pp[0] << "," << pp[1];
            EXPECT_EQ(p.length(pp[0], pp[1]), want.size()) << cap;
        }
    }
}

TEST(ParamString, ConditionsAndPaddingAreLeftToTheLibrary) {
    for (const char* cap : {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%d%;m",
                            "\x1b[%p1%2dG", "%p1%s"}) {
        const ParamString p(cap);
        EXPECT_TRUE(p.present());
        EXPECT_FALSE(p.compiled()) << cap;
    }
    EXPECT_FALSE(ParamString(nullptr).present());
}
