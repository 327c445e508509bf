// SPDX-License-Identifier: MIT
// The row a terminal of 24 rows leaves out of the 25-row screen, and where the
// other rows then appear.
#include "platform/row_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TextAttr screen_attr = 0x1B;

// A screen like the application's: key help on rows 0 and 1, a frame line on rows 2
// and 23, text on every other row but the blank rows given, and the hint on row 24.
Screen application_screen(std::initializer_list<int> blank_rows) {
    Screen s;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < screen_cols; ++c) s.put(r, c, {' ', screen_attr});
        bool blank = false;
        for (int b : blank_rows) blank = blank || b == r;
        if (blank) continue;
        if (r == 2 || r == 23) {
            for (int c = 0; c < screen_cols; ++c) s.put(r, c, {0xCD, screen_attr});
            if (r == 2) s.put(r, 3, {'[', screen_attr});  // the title on the frame
            continue;
        }
        s.put(r, 5, {'A', screen_attr});
    }
    s.cursor_row = 4;
    s.cursor_col = 20;
    return s;
}

void draw_box(Screen& s, int top, int bottom, int left, int right) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            s.put(r, c, {static_cast<std::uint8_t>(c == left || c == right ? 0xB3 : ' '), 0x2F});
    // The shadow: the row below, in attribute 7.
    for (int c = left + 2; c <= right + 2 && c < screen_cols; ++c) {
        const Cell under = s.get(bottom + 1, c);
        s.put(bottom + 1, c, {under.ch, 0x07});
    }
}

struct FoldCase {
    const char* what;
    Screen screen;
    int terminal_rows;
    int folded;
};

TEST(RowFold, ChoosesTheSpareRowNearestTheHintLine) {
    Screen cursor_on_frame = application_screen({12});
    cursor_on_frame.cursor_row = 23;
    Screen boxed = application_screen({6, 20});
    draw_box(boxed, 10, 22, 10, 60);  // its shadow falls on the frame line, row 23
    Screen boxed_over_blank = application_screen({6, 20});
    draw_box(boxed_over_blank, 5, 22, 10, 60);  // covers both blank rows
    Screen cursor_top = application_screen({});
    cursor_top.cursor_row = 0;
    Screen single_line = application_screen({});
    for (int c = 0; c < screen_cols; ++c) single_line.put(23, c, {'x', screen_attr});
    for (int c = 0; c < screen_cols; ++c) single_line.put(15, c, {0xC4, screen_attr});
    Screen two_colours = application_screen({});
    for (int c = 0; c < 40; ++c) two_colours.put(23, c, {0xCD, 0x1F});
    Screen blank_hint = application_screen({24});
    for (int c = 0; c < screen_cols; ++c) blank_hint.put(23, c, {'-', screen_attr});
    const FoldCase cases[] = {
        {"every row shown on 25 rows", application_screen({}), 25, -1},
        {"a larger terminal", application_screen({}), 40, -1},
        {"two rows short: the size notice", application_screen({}), 23, -1},
        {"the frame line above the hint", application_screen({}), 24, 23},
        {"the cursor's row is kept: the blank row above it", cursor_on_frame, 24, 12},
        {"a box's shadow on the frame line: the blank row below the box", boxed, 24, 6},
        {"a box over every spare row: the top row", boxed_over_blank, 24, 0},
        {"the cursor elsewhere does not matter", cursor_top, 24, 23},
        {"a single line counts as a frame line", single_line, 24, 15},
        {"a line in two attributes is not spare", two_colours, 24, 0},
        {"a blank hint line stays", blank_hint, 24, 0},
    };
    for (const FoldCase& c : cases) {
        EXPECT_EQ(choose_row_fold(c.screen, c.terminal_rows).folded, c.folded) << c.what;
    }
}

TEST(RowFold, FallsBackToTheTopRowOrTheOneBelowTheCursor) {
    Screen s = application_screen({});
    for (int c = 0; c < screen_cols; ++c) s.put(23, c, {'x', screen_attr});
    EXPECT_EQ(choose_row_fold(s, 24).folded, 0);
    s.cursor_row = 0;
    EXPECT_EQ(choose_row_fold(s, 24).folded, 1);
    // A cursor outside the screen (hidden past its edge) holds no row.
    s.cursor_row = 30;
    EXPECT_EQ(choose_row_fold(s, 24).folded, 0);
}

TEST(RowFold, RowsBelowTheFoldedOneMoveUp) {
    RowFold none;
    RowFold fold{6};
    for (int r = 0; r < 25; ++r) EXPECT_EQ(none.terminal_row(r), r);
    EXPECT_EQ(fold.terminal_row(0), 0);
    EXPECT_EQ(fold.terminal_row(5), 5);
    EXPECT_EQ(fold.terminal_row(6), -1);
    EXPECT_EQ(fold.terminal_row(7), 6);
    EXPECT_EQ(fold.terminal_row(24), 23);
    EXPECT_TRUE(folds_a_row(25, 24));
    EXPECT_FALSE(folds_a_row(25, 25));
    EXPECT_FALSE(folds_a_row(25, 23));
}

}  // namespace
