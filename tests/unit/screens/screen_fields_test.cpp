// SPDX-License-Identifier: MIT
// A screen's table of fields: labels printed where they stand, every field defined
// in table order with its mask, check, category and hooks.
#include "screens/screen_fields.h"

#include <gtest/gtest.h>

#include "adaptive_support.h"
#include "forms/windows.h"

namespace {

using ScreenFields = AdaptiveTest;

// The first test compares the addresses of this check and of the two hooks below with those stored
// in the field, so bodies that do nothing are enough.
int accept_all(const FieldDef&, char*) {
    return 0;
}
void before_hook() {}
void after_hook() {}

TEST_F(ScreenFields, DefinesEveryRowInOrderAndPrintsOnlyTheLabelsGiven) {
    char first[4] = "AB";
    char second[3] = "";
    open_form_screen();
    // The second row stops at its category, 701, so its hooks keep their defaults, which the
    // checks on b expect to be null.
    const ScreenField fields[] = {
        {3, 2, "First:", 9, first, "???", 'U', accept_all, 700, before_hook, after_hook},
        {5, 0, nullptr, 9, second, "##", 0, nullptr, 701},
    };
    define_fields(fields);

    EXPECT_EQ(screen_text(3, 2, 6), "First:");
    EXPECT_EQ(screen().get(3, 2).attr, palette::label);
    // A null label must print nothing: the nine cells from column 0 up to the field at column 9
    // stay blank.
    EXPECT_EQ(screen_text(5, 0, 9), std::string(9, ' '));

    const FieldDef* a = find_field_at(3, 9);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->user_buffer, first);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->conversion, 'U');
    EXPECT_EQ(a->validate, accept_all);
    EXPECT_EQ(a->help, 700);
    EXPECT_EQ(a->before_hook, before_hook);
    EXPECT_EQ(a->after_hook, after_hook);
    const FieldDef* b = find_field_at(5, 9);
    ASSERT_NE(b, nullptr);
    // The link from a to b is what proves the table order; the two lookups by position would
    // succeed in either order.
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->help, 701);
    EXPECT_EQ(b->validate, nullptr);
    EXPECT_EQ(b->before_hook, nullptr);
    EXPECT_EQ(b->after_hook, nullptr);
}

TEST_F(ScreenFields, PrintsLabelsInTheColourAskedFor) {
    char answer[2] = "";
    open_form_screen();
    define_field({4, 1, "Term:", 7, answer, "?", 'U', nullptr, 4}, 63);
    EXPECT_EQ(screen_text(4, 1, 5), "Term:");
    EXPECT_EQ(screen().get(4, 1).attr, 63);
}

TEST_F(ScreenFields, PrintsEveryTextOfATableWhereItStands) {
    open_window(0, 0, 25, 79, border_none, 27, 27);
    print_texts({ScreenText{2, 4, "List ALL"}, {3, 6, "courses"}}, 30);
    EXPECT_EQ(screen_text(2, 4, 8), "List ALL");
    EXPECT_EQ(screen_text(3, 6, 7), "courses");
    EXPECT_EQ(screen().get(3, 6).attr, 30);
}

TEST_F(ScreenFields, BlankAnswerEmptiesTheAnswerAndItsFieldButNoOtherField) {
    char income[6] = "12000";
    // No field is defined on size, so it covers an answer that is blanked in memory alone.
    char size[3] = "4";
    char other[3] = "7";
    open_form_screen();
    const ScreenField fields[] = {
        {18, 0, nullptr, 40, income, "?????", 0, nullptr, 314},
        {18, 0, nullptr, 67, other, "??", 0, nullptr, 315},
    };
    define_fields(fields);
    EXPECT_EQ(screen_text(18, 40, 5), "12000");

    EXPECT_TRUE(blank_answer(income));
    // Blank means filled with spaces up to the terminator, not an empty string: six bytes give
    // five spaces.
    EXPECT_STREQ(income, "     ");
    EXPECT_STREQ(find_field_at(18, 40)->edit_buffer, "     ");
    EXPECT_EQ(screen_text(18, 40, 5), "     ");
    EXPECT_EQ(screen().get(18, 40).attr, 112);
    // The answer is already all spaces, so the second call reports that it changed nothing.
    EXPECT_FALSE(blank_answer(income));

    // The field at (18, 67) holds another answer: only the answer asked for goes.
    EXPECT_TRUE(blank_answer(size));
    EXPECT_STREQ(size, "  ");
    EXPECT_EQ(screen_text(18, 67, 1), "7");
    EXPECT_STREQ(other, "7 ");
}

}  // namespace
