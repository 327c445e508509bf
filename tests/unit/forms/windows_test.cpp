// SPDX-License-Identifier: MIT
// The window stack: saving and giving back the screen, borders, shadows, line
// joins, positioned and flowing text, the cursor and the monochrome mapping.
#include "forms/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../test_support.h"
#include "forms/help.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace {

// A screen where every cell differs from its neighbours, so a cell put back in the
// wrong place shows.
void fill_pattern() {
    // Characters run from '!' (33) to 33 + 89 = 122, all printable. One column changes the
    // character by 1 and the attribute by 3, one row by 7 and 31, before the values wrap.
    for (int r = 0; r < screen().rows; ++r)
        for (int c = 0; c < screen_cols; ++c)
            screen().put(r, c,
                         Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90),
                              static_cast<TextAttr>((r * 31 + c * 3) & 0xFF)});
}

using WindowsTest = FormsTest;

}  // namespace

TEST_F(WindowsTest, OpenAndCloseGiveBackTheScreenExactly) {
    fill_pattern();
    const Screen before = screen();
    ASSERT_NE(open_window(3, 10, 12, 50, border_single, 0x1F, 0x1F), 0);
    // Shows that the window did draw something; without this the last comparison would also pass
    // if opening did nothing.
    EXPECT_NE(screen().cells, before.cells);
    close_window();
    EXPECT_EQ(screen().cells, before.cells);
}

// The second window covers part of the first and of its shadow, so what it saves includes both.
// Closing must therefore go from the newest window back, and the test compares the screen after
// each step.
TEST_F(WindowsTest, OverlappingShadowedDialogsClosedInReverseOrderLeaveTheScreenAsBefore) {
    fill_pattern();
    const Screen before = screen();
    ASSERT_NE(open_window(5, 10, 12, 40, border_single, 0x2F, 0x2F), 0);
    add_shadow();
    const Screen with_first = screen();
    ASSERT_NE(open_window(9, 30, 15, 60, border_double, 0x4F, 0x4F), 0);
    add_shadow();
    close_window();
    EXPECT_EQ(screen().cells, with_first.cells);
    close_window();
    EXPECT_EQ(screen().cells, before.cells);
}

// The second window has visible cells in rows 20 to 24 and columns 70 to 79 alone. Drawing,
// scrolling and saving must leave out the rest, and closing must still give back the exact screen.
TEST_F(WindowsTest, WindowsAndShadowsBeyondTheScreenAreClipped) {
    fill_pattern();
    const Screen before = screen();
    // The full-screen windows reach row 25, below the visible screen.
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1B, 0x1B), 0);
    add_shadow();
    ASSERT_NE(open_window(20, 70, 30, 90, border_single, 0x2F, 0x2F), 0);
    add_shadow();
    print_text("a long text that runs past the right edge of the screen and wraps");
    draw_hline(1, 0, 80, border_single, 0x2F);
    EXPECT_EQ(screen().get(20, 70).ch, 0xda);
    // Text wraps at the window's own width, not at the screen edge. The inside is 19 columns wide,
    // so 65 characters fill three rows and put 8 in row 24, columns 71 to 78. Column 79 stays
    // blank.
    EXPECT_EQ(screen().get(24, 79).ch, ' ');
    close_window();
    close_window();
    EXPECT_EQ(screen().cells, before.cells);
}

TEST_F(WindowsTest, EachBorderTypeDrawsItsCharacters) {
    struct Case {
        int type;
        // Character codes of the PC line-drawing set, in the order corner, edge, corner for the
        // top, the two sides, and the same for the bottom. Type 2 has double sides with single
        // edges, type 3 the reverse.
        std::uint8_t tl, top, tr, left, right, bl, bottom, br;
    } cases[] = {
        {0, 0xda, 0xc4, 0xbf, 0xb3, 0xb3, 0xc0, 0xc4, 0xd9},
        {1, 0xc9, 0xcd, 0xbb, 0xba, 0xba, 0xc8, 0xcd, 0xbc},
        {2, 0xd6, 0xc4, 0xb7, 0xba, 0xba, 0xd3, 0xc4, 0xbd},
        {3, 0xd5, 0xcd, 0xb8, 0xb3, 0xb3, 0xd4, 0xcd, 0xbe},
        {4, 0xdc, 0xdc, 0xdc, 0xdd, 0xde, 0xdf, 0xdf, 0xdf},
        {5, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    };
    for (const Case& c : cases) {
        // Starts again without the window of the case before, since the cases do not close theirs.
        reset_forms();
        fill_pattern();
        const Screen before = screen();
        ASSERT_NE(open_window(2, 3, 6, 10, c.type, 0x4F, 0x1E), 0) << c.type;
        const Screen& s = screen();
        EXPECT_EQ(s.get(2, 3).ch, c.tl) << c.type;
        EXPECT_EQ(s.get(2, 6).ch, c.top) << c.type;
        EXPECT_EQ(s.get(2, 10).ch, c.tr) << c.type;
        EXPECT_EQ(s.get(4, 3).ch, c.left) << c.type;
        EXPECT_EQ(s.get(4, 10).ch, c.right) << c.type;
        EXPECT_EQ(s.get(6, 3).ch, c.bl) << c.type;
        EXPECT_EQ(s.get(6, 6).ch, c.bottom) << c.type;
        EXPECT_EQ(s.get(6, 10).ch, c.br) << c.type;
        // Without a border the whole window is interior, in the text attribute.
        EXPECT_EQ(s.get(2, 3).attr, c.type == 5 ? 0x1E : 0x4F) << c.type;
        // A cell well inside the border: blank and in the text attribute, whatever the border
        // type.
        EXPECT_EQ(s.get(4, 5), (Cell{' ', 0x1E})) << c.type;
        // Row 7 and column 11 are the first ones outside the window, so these two checks catch a
        // border drawn one cell too far.
        EXPECT_EQ(s.get(7, 3), before.get(7, 3)) << c.type;
        EXPECT_EQ(s.get(4, 11), before.get(4, 11)) << c.type;
    }
}

// Failure is the handle 0, with no window added and nothing drawn. A border takes two rows and two
// columns, so the same single row or column that fails with a border is enough without one.
TEST_F(WindowsTest, OpenFailsWithoutDrawing) {
    struct Case {
        int top, left, bottom, right, type;
    } cases[] = {
        {2, 2, 8, 20, 6}, {2, 2, 8, 20, -1},  // no such border type
        {5, 2, 5, 20, 0},                     // a border needs two rows
        {5, 9, 8, 9, 1},                      // and two columns
        {5, 2, 4, 20, 5}, {5, 9, 8, 8, 5},    // upside down
    };
    fill_pattern();
    const Screen before = screen();
    for (const Case& c : cases) {
        EXPECT_EQ(open_window(c.top, c.left, c.bottom, c.right, c.type, 0x1F, 0x1F), 0)
            << c.top << " " << c.left << " " << c.bottom << " " << c.right << " " << c.type;
        EXPECT_FALSE(window_open());
    }
    EXPECT_EQ(screen().cells, before.cells);
    // The smallest windows open: one cell without a border, an empty border.
    EXPECT_EQ(open_window(5, 9, 5, 9, border_none, 0x1F, 0x1F), 1);
    // The handles 1 and 2 also show that the failed calls above used up no numbers.
    EXPECT_EQ(open_window(5, 2, 6, 3, border_single, 0x1F, 0x1F), 2);
}

// The cursor starts in the first inner cell: (1, 1) plus one for the border is (2, 2), while a
// window without a border starts at its own corner.
TEST_F(WindowsTest, HandlesCountUpAndTheCursorStartsInsideTheBorder) {
    EXPECT_EQ(open_window(1, 1, 10, 40, border_single, 0x1F, 0x1F), 1);
    EXPECT_EQ(screen().cursor_row, 2);
    EXPECT_EQ(screen().cursor_col, 2);
    EXPECT_EQ(open_window(0, 0, 25, 79, border_none, 0x1F, 0x1F), 2);
    EXPECT_EQ(screen().cursor_row, 0);
    EXPECT_EQ(screen().cursor_col, 0);
    close_window();
    // The second window is closed, yet the next handle is 3: handles count openings, not the
    // windows now open, so a number is not given out again here.
    EXPECT_EQ(open_window(3, 3, 5, 5, border_double, 0x1F, 0x1F), 3);
}

TEST_F(WindowsTest, ClosingMakesTheWindowBelowActiveWithItsCursorAndHelpCategory) {
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1B, 0x1B), 0);
    // This window starts at (0, 0) without a border, so its inner positions are also screen
    // positions.
    goto_rc(7, 12);
    set_help_category(205);
    ASSERT_NE(open_window(5, 20, 10, 60, border_single, 0x2F, 0x2F), 0);
    // The category is stored with the active window, so 85 belongs to the upper window and the 205
    // of the one below is kept for its return.
    set_help_category(85);
    EXPECT_EQ(current_help_category, 85);
    close_window();
    EXPECT_EQ(current_help_category, 205);
    EXPECT_EQ(screen().cursor_row, 7);
    EXPECT_EQ(screen().cursor_col, 12);
    // Printing goes on at the restored cursor and in the lower window's own 0x1B, not the 0x2F of
    // the closed one.
    print_text("x");
    EXPECT_EQ(screen().get(7, 12), (Cell{'x', 0x1B}));

    // A window below that never set a category leaves the current one alone.
    ASSERT_NE(open_window(2, 2, 8, 30, border_single, 0x2F, 0x2F), 0);
    ASSERT_NE(open_window(3, 3, 6, 20, border_single, 0x4F, 0x4F), 0);
    // Changes just the current category and stores nothing in the window. The window below has
    // none to restore, so 300 outlives the close.
    make_help_category_current(300);
    close_window();
    EXPECT_EQ(current_help_category, 300);
}

// Callers may draw, print or close with an empty stack: the calls return without touching the
// screen or the cursor, and the queries answer 0 or null.
TEST_F(WindowsTest, OperationsWithoutAWindowDoNothing) {
    fill_pattern();
    const Screen before = screen();
    close_window();
    clear_window(0x1F);
    shadow_window(0x07);
    print_at(0, 0, 0x1F, "x");
    print_centered(0, 0x1F, "x");
    draw_hline(0, 0, 80, border_single, 0x1F);
    print_text("x");
    print_format("%d", 5);
    print_on_border("x", 0, 1, 0x1F);
    goto_rc(3, 3);
    EXPECT_EQ(screen().cells, before.cells);
    EXPECT_EQ(screen().cursor_row, 0);
    EXPECT_EQ(window_text_attr(), 0);
    EXPECT_EQ(window_form(), nullptr);
}

TEST_F(WindowsTest, ClearWindowFillsTheInteriorAndKeepsTheTextAttribute) {
    ASSERT_NE(open_window(2, 2, 6, 12, border_single, 0x4F, 0x1F), 0);
    print_text("hello");
    // The attribute given here is for this one fill. It does not replace the 0x1F that later text
    // is written in.
    clear_window(0x70);
    EXPECT_EQ(screen().get(3, 3), (Cell{' ', 0x70}));
    EXPECT_EQ(screen().get(2, 2), (Cell{0xda, 0x4F}));
    EXPECT_EQ(window_text_attr(), 0x1F);
    // "hello" had moved the cursor on, so the letter landing in the first inner cell shows that
    // clearing also sends the cursor home.
    print_text("a");
    EXPECT_EQ(screen().get(3, 3), (Cell{'a', 0x1F}));
}

TEST_F(WindowsTest, ShadowCoversTwoColumnsRightAndTheRowBelow) {
    fill_pattern();
    // A blinking cell under the shadow keeps its blink bit.
    screen().put(5, 12, Cell{'B', 0x9C});
    const Screen before = screen();
    ASSERT_NE(open_window(2, 4, 6, 10, border_single, 0x1F, 0x1F), 0);
    const Screen opened = screen();
    shadow_window(0x08);
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            // The shadow is the window moved one row down and two columns right, less what the
            // window covers. For rows 2 to 6 and columns 4 to 10 that is columns 11 and 12 in rows
            // 3 to 6, and row 7 from column 6 to 12.
            const bool right = (c == 11 || c == 12) && r >= 3 && r <= 6;
            const bool below = r == 7 && c >= 6 && c <= 12;
            const Cell cell = screen().get(r, c);
            if (right || below) {
                EXPECT_EQ(cell.ch, before.get(r, c).ch) << r << "," << c;
                // The character below stays readable. Just its attribute changes, and the top bit
                // is taken over from the old one: 0x08 with the blink bit of 0x9C gives 0x88.
                EXPECT_EQ(cell.attr, 0x08 | (before.get(r, c).attr & 0x80)) << r << "," << c;
            } else {
                EXPECT_EQ(cell, opened.get(r, c)) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(screen().get(5, 12).attr, 0x88);
    // A second shadow changes nothing.
    const Screen shadowed = screen();
    // The other attribute would show if the shadow were laid a second time.
    shadow_window(0x70);
    EXPECT_EQ(screen().cells, shadowed.cells);
    // The shadowed cells lie outside the window, so closing has to give them back as well as the
    // window's own.
    close_window();
    EXPECT_EQ(screen().cells, before.cells);
}

TEST_F(WindowsTest, PrintAtCutsAtTheInnerRightEdge) {
    ASSERT_NE(open_window(2, 10, 6, 21, border_single, 0x1F, 0x1F), 0);  // 10 columns inside
    // Column 7 of 10 leaves room for three characters, so "012" is written and the rest is
    // dropped. It neither wraps nor touches the border.
    print_at(0, 7, 0x4E, "0123456789");
    EXPECT_EQ(screen_text(3, 10, 12), "\xb3       012\xb3");
    EXPECT_EQ(screen().get(3, 18).attr, 0x4E);
    EXPECT_EQ(screen().cursor_col, 11);  // the cursor does not move
    print_at(1, 10, 0x4E, "x");          // outside the window
    print_at(3, 0, 0x4E, "x");           // the bottom border row
    // A position outside the inner area writes nothing at all, on the negative side too. It is not
    // moved to the nearest edge.
    print_at(-1, 0, 0x4E, "x");
    EXPECT_EQ(screen_text(4, 10, 12), "\xb3          \xb3");
    EXPECT_EQ(screen_text(5, 10, 12), "\xb3          \xb3");
    EXPECT_EQ(screen_text(6, 10, 12), "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9");
}

// Both halves are rounded down: in 10 columns "abc" starts at 5 - 1 = 4 and "abcd" at 5 - 2 = 3.
// Eleven characters would also start at 0, but they do not fit and are left out whole instead of
// being cut.
TEST_F(WindowsTest, PrintCenteredStartsAtHalfTheWidthLessHalfTheText) {
    struct Case {
        const char* text;
        int start;  // inner column, -1 when nothing is written
    } cases[] = {
        {"abc", 4}, {"ab", 4}, {"abcd", 3}, {"", 5}, {"0123456789", 0}, {"0123456789A", -1},
    };
    for (const Case& c : cases) {
        reset_forms();
        ASSERT_NE(open_window(2, 10, 6, 21, border_single, 0x1F, 0x1F), 0);
        print_centered(1, 0x1F, c.text);
        std::string want(10, ' ');
        if (c.start >= 0) want.replace(c.start, std::strlen(c.text), c.text);
        EXPECT_EQ(screen_text(4, 11, 10), want) << c.text;
    }
    print_centered(3, 0x1F, "x");  // below the last inner row
    EXPECT_EQ(screen().get(6, 15).ch, 0xc4);
}

// The column counts from the window's left edge, so 2 is screen column 12, and row 0 is the top
// border and 1 the bottom. Unlike print_at(), a text that is too long is not cut: "xy" from column
// 10 ends on the corner and is written, "xyz" is dropped.
TEST_F(WindowsTest, PrintOnBorderWritesOnlyWhatFitsUpToTheRightBorder) {
    ASSERT_NE(open_window(2, 10, 6, 21, border_double, 0x1F, 0x1F), 0);
    print_on_border("[ A ]", 0, 2, 0x4F);
    print_on_border("xy", 1, 10, 0x4F);   // ends on the right border column
    print_on_border("xyz", 1, 10, 0x4F);  // would end past it
    print_on_border("q", 2, 1, 0x4F);     // no such border
    EXPECT_EQ(screen_text(2, 10, 12), "\xc9\xcd[ A ]\xcd\xcd\xcd\xcd\xbb");
    EXPECT_EQ(screen().get(2, 12).attr, 0x4F);
    EXPECT_EQ(screen_text(6, 10, 12), "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcdxy");
    // A window without a border has no border row to write on, so the call leaves its top row
    // blank.
    ASSERT_NE(open_window(8, 10, 12, 21, border_none, 0x1F, 0x1F), 0);
    print_on_border("x", 0, 1, 0x4F);
    EXPECT_EQ(screen().get(8, 11).ch, ' ');
}

TEST_F(WindowsTest, GotoMovesTheHardwareCursorInsideTheWindowOnly) {
    ASSERT_NE(open_window(2, 10, 6, 21, border_single, 0x1F, 0x1F), 0);
    // Inner (2, 9) is the last inner cell: 2 + 1 + 2 = row 5 and 10 + 1 + 9 = column 20.
    goto_rc(2, 9);
    EXPECT_EQ(screen().cursor_row, 5);
    EXPECT_EQ(screen().cursor_col, 20);
    // Three positions just outside the inner area. The cursor must stay where it was and not be
    // moved to the edge.
    goto_rc(3, 0);
    goto_rc(0, 10);
    goto_rc(-1, 0);
    EXPECT_EQ(screen().cursor_row, 5);
    EXPECT_EQ(screen().cursor_col, 20);
}

// Lines: draws the crossing strokes first, then the line over them.
struct LineCase {
    const char* name;
    // Both count in inner cells of the window.
    int col, length;
    const char* above;  // what lies on the row above the line, from inner column 0
    const char* below;
    const char* want;
};

// The character at each place depends on which neighbours have a stroke that points at it. With
// strokes above and below, the middle of the line becomes a cross and its ends become tees; with
// one of the two, tees and corners. A corner such as 0xc0 above has no arm pointing down, so it
// does not join.
TEST_F(WindowsTest, HorizontalLinesJoinTheStrokesTheyMeet) {
    const LineCase cases[] = {
        {"plain", 2, 5, "", "", "  \xc4\xc4\xc4\xc4\xc4   "},
        {"vertical line crossing", 0, 5, "  \xb3", "  \xb3", "\xc4\xc4\xc5\xc4\xc4     "},
        {"stroke from above", 0, 5, "  \xb3", "", "\xc4\xc4\xc1\xc4\xc4     "},
        {"stroke from below", 0, 5, "", "  \xb3", "\xc4\xc4\xc2\xc4\xc4     "},
        {"tees at both ends", 2, 4, "  \xb3  \xb3", "  \xb3  \xb3", "  \xc3\xc4\xc4\xb4    "},
        {"corners above", 2, 4, "  \xb3  \xb3", "", "  \xc0\xc4\xc4\xd9    "},
        {"corners below", 2, 4, "", "  \xb3  \xb3", "  \xda\xc4\xc4\xbf    "},
        {"tees and corners join", 1, 3, " \xc2 \xc3", " \xc1 \xc5", " \xc3\xc4\xb4      "},
        {"other types do not join", 0, 3, " \xba", " \xba", "\xc4\xc4\xc4       "},
        {"strokes that do not reach", 0, 3, " \xc0\xc4", " \xda", "\xc4\xc4\xc4       "},
    };
    for (const LineCase& c : cases) {
        reset_forms();
        ASSERT_NE(open_window(0, 0, 10, 9, border_none, 0x1F, 0x1F), 0);
        // The neighbours have to be on the screen before the line is drawn, because draw_hline()
        // picks its characters from what it finds there. An empty text leaves the row blank.
        print_at(3, 0, 0x1F, c.above);
        print_at(5, 0, 0x1F, c.below);
        draw_hline(4, c.col, c.length, border_single, 0x4E);
        EXPECT_EQ(screen_text(4, 0, 10), c.want) << c.name;
        EXPECT_EQ(screen().get(4, c.col).attr, 0x4E) << c.name;
    }
}

// Column 0 has strokes on both sides and becomes a left tee, column 2 has one below and becomes a
// tee pointing down, and column 3 has one above at the end of the line and becomes a corner.
TEST_F(WindowsTest, DoubleLinesJoinDoubleStrokes) {
    ASSERT_NE(open_window(0, 0, 10, 9, border_none, 0x1F, 0x1F), 0);
    print_at(3, 0, 0x1F, "\xba  \xba");
    print_at(5, 0, 0x1F, "\xba \xba");
    draw_hline(4, 0, 4, border_double, 0x1F);
    EXPECT_EQ(screen_text(4, 0, 4), "\xcc\xcd\xcb\xbc");
}

TEST_F(WindowsTest, LineTypeFiveWritesBlanks) {
    ASSERT_NE(open_window(0, 0, 10, 9, border_none, 0x1F, 0x1F), 0);
    print_at(3, 0, 0x1F, "\xb3xxxx");
    print_at(4, 0, 0x1F, "yyyyyy");
    // Wipes four cells, without a join to the stroke above in column 0. The two letters after them
    // stay.
    draw_hline(4, 0, 4, border_none, 0x1F);
    EXPECT_EQ(screen_text(4, 0, 6), "    yy");
}

TEST_F(WindowsTest, LineStopsAtTheInnerEdge) {
    ASSERT_NE(open_window(0, 0, 10, 9, border_none, 0x1F, 0x1F), 0);
    // From column 7 there are three cells up to the last inner column, 9, so a length such as 80
    // can simply mean "to the edge".
    draw_hline(2, 7, 80, border_single, 0x1F);
    EXPECT_EQ(screen_text(2, 0, 11), "       \xc4\xc4\xc4 ");
    draw_hline(2, 10, 5, border_single, 0x1F);  // starts outside
    draw_hline(11, 0, 5, border_single, 0x1F);
    EXPECT_EQ(screen().get(2, 10).ch, ' ');
    EXPECT_EQ(screen().get(11, 0).ch, ' ');
}

// The inside is 7 columns wide. A line that reaches an edge turns the border cell beside it into a
// tee, but just when the window border has the same kind of sides as the line's type. Three cells
// from column 0 change the left side alone, three from column 4 the right side alone.
TEST_F(WindowsTest, LineAcrossABorderOfTheSameSidesReplacesItWithTees) {
    struct Case {
        int window_type, line_type, col, length;
        const char* want;  // the whole row, border included
    } cases[] = {
        {border_single, border_single, 0, 80, "\xc3\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb4"},
        {border_single, border_single, 0, 3, "\xc3\xc4\xc4\xc4    \xb3"},
        {border_single, border_single, 4, 3, "\xb3    \xc4\xc4\xc4\xb4"},
        {border_double, border_double, 0, 7, "\xcc\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xb9"},
        // Type 3 has single sides like type 0: its tees join a single border.
        {border_single, 3, 0, 7, "\xc6\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xb5"},
        {border_single, border_double, 0, 7, "\xb3\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xb3"},
        {border_double, border_single, 0, 7, "\xba\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xba"},
        {border_single, border_none, 0, 7, "\xb3       \xb3"},
    };
    for (const Case& c : cases) {
        reset_forms();
        ASSERT_NE(open_window(2, 0, 8, 8, c.window_type, 0x4F, 0x1F), 0);
        // Inner row 2 is screen row 5: the window starts at row 2 and the border takes one.
        draw_hline(2, c.col, c.length, c.line_type, 0x1F);
        EXPECT_EQ(screen_text(5, 0, 9), c.want)
            << c.window_type << " " << c.line_type << " " << c.col << " " << c.length;
        // The tee takes a new character but keeps the border's attribute, not the 0x1F of the
        // line.
        EXPECT_EQ(screen().get(5, 0).attr, 0x4F);
    }
}

// Without a side border there is nothing to join, so the line fills the 80 columns from edge to
// edge.
TEST_F(WindowsTest, FullScreenLinesInTheFullScreenWindow) {
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1B, 0x1B), 0);
    draw_hline(2, 0, 80, border_single, 0x1B);
    draw_hline(23, 0, 80, border_double, 0x1B);
    EXPECT_EQ(screen_text(2), std::string(80, '\xc4'));
    EXPECT_EQ(screen_text(23), std::string(80, '\xcd'));
}

// Flowing text in a window of 6 columns by 3 rows inside a single border at (1, 1).
struct TextCase {
    const char* name;
    std::string text;
    const char* rows[3];
    int cursor_row, cursor_col;  // window-relative
};

// The cursor moves to the next row as soon as the last column is filled, so "abcdef" already ends
// at (1, 0). Backspace from (1, 0) goes to the last column of the row above. The tab stop at 8
// lies beyond 6 columns, so a tab from column 1 lands at the start of the next row. Leaving the
// last row scrolls the text up by one.
TEST_F(WindowsTest, PrintTextControlCharactersWrappingAndScrolling) {
    const TextCase cases[] = {
        {"plain", "abc", {"abc   ", "      ", "      "}, 0, 3},
        {"line feed", "ab\ncd", {"ab    ", "cd    ", "      "}, 1, 2},
        {"carriage return", "abcd\rX", {"Xbcd  ", "      ", "      "}, 0, 1},
        {"backspace does not erase", "abc\b\bX", {"aXc   ", "      ", "      "}, 0, 2},
        {"backspace to the row above", "a\n\bX", {"a    X", "      ", "      "}, 1, 0},
        {"backspace at the top-left", "\b\bX", {"X     ", "      ", "      "}, 0, 1},
        {"tab", "a\tb", {"a     ", "b     ", "      "}, 1, 1},
        {"wrap", "abcdefgh", {"abcdef", "gh    ", "      "}, 1, 2},
        {"last cell wraps", "abcdef", {"abcdef", "      ", "      "}, 1, 0},
        {"scroll", "1\n2\n3\n4", {"2     ", "3     ", "4     "}, 2, 1},
        {"scroll by wrapping", "123456abcdefABCDEFxy", {"abcdef", "ABCDEF", "xy    "}, 2, 2},
        {"bell writes nothing", "a\ab", {"ab    ", "      ", "      "}, 0, 2},
        {"other control characters are written",
         "\x01\x1b"
         "B",
         {"\x01\x1b"
          "B   ",
          "      ", "      "},
         0,
         3},
    };
    for (const TextCase& c : cases) {
        reset_forms();
        ASSERT_NE(open_window(1, 1, 5, 8, border_single, 0x1F, 0x1F), 0);
        print_text(c.text);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(screen_text(2 + r, 2, 6), c.rows[r]) << c.name << r;
        EXPECT_EQ(screen().cursor_row, 2 + c.cursor_row) << c.name;
        EXPECT_EQ(screen().cursor_col, 2 + c.cursor_col) << c.name;
        // Scrolling must move the inner rows alone and leave the bottom border in place.
        EXPECT_EQ(screen_text(5, 1, 8), "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xd9") << c.name;
    }
}

// The first inner column is screen column 4, so the stops are at 4 + 8 = 12 and 4 + 16 = 20. Stops
// counted from the screen edge would be 8 and 16.
TEST_F(WindowsTest, TabStopsCountFromTheFirstInnerColumn) {
    ASSERT_NE(open_window(0, 3, 4, 30, border_single, 0x1F, 0x1F), 0);
    print_text("\tx\ty");
    EXPECT_EQ(screen().get(1, 4 + 8).ch, 'x');
    EXPECT_EQ(screen().get(1, 4 + 16).ch, 'y');
}

TEST_F(WindowsTest, PrintTextRingsTheBell) {
    // The reference gives access to the count of bells, which leaves no trace on the screen.
    HeadlessBackend& b = install_keys({});
    ASSERT_NE(open_window(1, 1, 5, 8, border_single, 0x1F, 0x1F), 0);
    print_text("\a\a");
    EXPECT_EQ(b.bells(), 2);
}

// Four lines in three rows scroll once. The row that comes in is blanked in 0x1F, the attribute
// the window was opened with, although set_window_attr() has since changed the one for text to
// 0x70.
TEST_F(WindowsTest, ScrollingBlanksTheBottomRowInTheOpeningAttribute) {
    ASSERT_NE(open_window(1, 1, 5, 8, border_single, 0x4F, 0x1F), 0);
    set_window_attr(0x70);
    print_text("1\n2\n3\n4");
    EXPECT_EQ(screen().get(4, 2), (Cell{'4', 0x70}));
    EXPECT_EQ(screen().get(4, 3), (Cell{' ', 0x1F}));
}

TEST_F(WindowsTest, EscASwitchesTheTextAttribute) {
    ASSERT_NE(open_window(1, 1, 5, 20, border_single, 0x1F, 0x1F), 0);
    // The byte after ESC and 'A' is the new attribute and takes up no column. The literals are
    // split because 'A' is also a hex digit and would otherwise become part of the \x1b escape.
    print_format(
        "ab\x1b"
        "A%cCD\x1b"
        "A%cE",
        0x4E, 0x1F);
    EXPECT_EQ(screen_text(2, 2, 6), "abCDE ");
    // One attribute for each visible letter: A and B before the first switch, C and D after it, E
    // after the second.
    const TextAttr want[] = {0x1F, 0x1F, 0x4E, 0x4E, 0x1F};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen().get(2, 2 + i).attr, want[i]) << i;
    // An ESC 'A' cut off at the end of the text writes nothing.
    print_text(
        "z\x1b"
        "A");
    EXPECT_EQ(screen_text(2, 2, 8), "abCDEz  ");
}

TEST_F(WindowsTest, PrintFormatWritesAtMost255Characters) {
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1F, 0x1F), 0);
    const std::string long_text(300, 'w');
    // Of 301 characters 255 are written: three full rows of 80 and 15 more in row 3. The
    // exclamation mark is cut off with the rest.
    print_format("%s!", long_text.c_str());
    EXPECT_EQ(screen_text(0), std::string(80, 'w'));
    EXPECT_EQ(screen_text(3, 0, 16), "wwwwwwwwwwwwwww ");
    // User text is an argument: its percent signs are written as they stand.
    print_format("%s", "100% %s %n");
    // Starts in column 15, where the cut text ended, so the cursor followed the characters that
    // were really written.
    EXPECT_EQ(screen_text(3, 15, 10), "100% %s %n");
}

TEST_F(WindowsTest, ClearScreenUsesTheAttributeUnderTheCursor) {
    fill_pattern();
    screen().cursor_row = 4;
    screen().cursor_col = 9;
    // Has to be read before the clear, which overwrites this cell. No window is open here:
    // clear_screen() works on the screen itself.
    const TextAttr attr = screen().get(4, 9).attr;
    clear_screen();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(screen().get(r, c), (Cell{' ', attr}));
    EXPECT_EQ(screen().cursor_row, 0);
    EXPECT_EQ(screen().cursor_col, 0);
}

TEST_F(WindowsTest, HideCursorKeepsTheFirstShapeItSaved) {
    screen().cursor_shape = CursorShape::block;
    hide_cursor();
    // The second call must not save the hidden shape as the one to restore, or show_cursor() would
    // bring back nothing.
    hide_cursor();
    EXPECT_EQ(screen().cursor_shape, CursorShape::hidden);
    show_cursor();
    EXPECT_EQ(screen().cursor_shape, CursorShape::block);
    // A show without a hide before it leaves the shape as it is.
    show_cursor();
    EXPECT_EQ(screen().cursor_shape, CursorShape::block);
    // Insert mode changes the shape shown later, not whether it is shown.
    hide_cursor();
    // While the cursor is hidden just the saved shape changes, and the underline appears with the
    // next show_cursor(). While it is visible, as below, the new shape is set at once.
    set_insert_cursor(false);
    EXPECT_EQ(screen().cursor_shape, CursorShape::hidden);
    show_cursor();
    EXPECT_EQ(screen().cursor_shape, CursorShape::underline);
    set_insert_cursor(true);
    EXPECT_EQ(screen().cursor_shape, CursorShape::block);
}

namespace {
// A backend that does nothing but report a chosen number of rows. It draws nothing, and read_key()
// returns no key.
class RowsBackend final : public Backend {
  public:
    explicit RowsBackend(int rows) : rows_(rows) {}
    void present(const Screen&) override {}
    std::optional<KeyCode> read_key() override { return std::nullopt; }
    void bell() override {}
    int display_rows() const override { return rows_; }

  private:
    int rows_;
};
}  // namespace

// 25, 43, 50 and 60 rows are taken over as reported. The other counts tried, from 0 to 200, fall
// back to 25, so the screen does not get a size the program does not know.
TEST_F(WindowsTest, VideoInitKeepsOnlyTheKnownRowCounts) {
    const std::pair<int, int> cases[] = {{25, 25}, {43, 43}, {50, 50}, {60, 60},
                                         {24, 25}, {44, 25}, {0, 25},  {200, 25}};
    for (auto [reported, kept] : cases) {
        install_backend(std::make_unique<RowsBackend>(reported));
        // Must follow install_backend(), because the row count comes from the backend installed at
        // that moment.
        video_init();
        EXPECT_EQ(screen().rows, kept) << reported;
    }
}

// In these cases a background with bit 0x20 set becomes reversed, 0x70, whatever the text colour:
// 0x2F and 0x34 both do. The others become 0x07, or 0x0F when the text colour is a bright one
// above 8, so 0x4E gives 0x0F but 0x18 gives 0x07. The blink bit 0x80 is kept: 0x9F gives 0x8F.
TEST_F(WindowsTest, MonochromeMapsEveryAttribute) {
    const std::pair<TextAttr, TextAttr> cases[] = {
        {0x1F, 0x0F}, {0x1B, 0x0F}, {0x17, 0x07}, {0x4E, 0x0F}, {0x47, 0x07}, {0x2F, 0x70},
        {0x34, 0x70}, {0x63, 0x70}, {0x71, 0x70}, {0xF1, 0xF0}, {0x07, 0x07}, {0x08, 0x07},
        {0x18, 0x07}, {0x98, 0x87}, {0x9F, 0x8F}, {0x00, 0x07}, {0x52, 0x07},
    };
    // On a colour display the attributes pass through unchanged.
    install_keys({}, false);
    for (auto [in, out] : cases) EXPECT_EQ(display_attr(in), in);
    install_keys({}, true);
    for (auto [in, out] : cases) EXPECT_EQ(display_attr(in), out) << int(in);
}

TEST_F(WindowsTest, MonochromeDisplayDrawsMappedAttributes) {
    install_keys({}, true);
    ASSERT_NE(open_window(2, 2, 6, 12, border_single, 0x4F, 0x2F), 0);
    EXPECT_EQ(screen().get(2, 2).attr, 0x0F);
    EXPECT_EQ(screen().get(3, 3).attr, 0x70);
    // The window reports the mapped attribute and not the 0x2F it was opened with.
    EXPECT_EQ(window_text_attr(), 0x70);
    print_at(1, 0, 0x1E, "x");
    EXPECT_EQ(screen().get(4, 3).attr, 0x0F);
    // After ESC and 'A' the 0x08 is read as an attribute, not as a backspace, and is mapped like
    // the others: dark grey becomes the normal 0x07. The y lands in the first inner cell, since
    // print_at() did not move the cursor.
    print_text(
        "\x1b"
        "A\x08y");
    EXPECT_EQ(screen().get(3, 3).attr, 0x07);
}

TEST_F(WindowsTest, WindowRemembersItsFormAndHelpCategory) {
    // Not a real form: the address is just compared, so it must not be followed.
    InputForm* form = reinterpret_cast<InputForm*>(0x1000);
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1B, 0x1B), 0);
    set_window_form(form);
    set_window_help_category(101);
    ASSERT_NE(open_window(5, 5, 10, 30, border_single, 0x2F, 0x2F), 0);
    // A new window starts without a form or category and does not take over those of the window
    // below.
    EXPECT_EQ(window_form(), nullptr);
    EXPECT_EQ(window_help_category(), 0);
    close_window();
    EXPECT_EQ(window_form(), form);
    EXPECT_EQ(window_help_category(), 101);
}

TEST_F(WindowsTest, ActiveWindowReportsItsGeometry) {
    WindowInfo info{};
    // With no window open the answer is false, and the inner size is 0.
    EXPECT_FALSE(active_window(info));
    EXPECT_EQ(window_inner_rows(), 0);
    ASSERT_NE(open_window(3, 4, 12, 40, border_double, 0x4F, 0x1F), 0);
    goto_rc(2, 5);
    ASSERT_TRUE(active_window(info));
    EXPECT_EQ(info.top, 3);
    EXPECT_EQ(info.right, 40);
    EXPECT_EQ(info.border, 1);
    // The cursor is given in screen positions: 3 + 1 + 2 = 6 and, below, 4 + 1 + 5 = 10.
    EXPECT_EQ(info.cursor_row, 6);
    EXPECT_EQ(info.cursor_col, 10);
    EXPECT_EQ(info.text_attr, 0x1F);
    // The border takes one row and column on each side: 12 - 3 - 1 = 8 rows and 40 - 4 - 1 = 35
    // columns.
    EXPECT_EQ(window_inner_rows(), 8);
    EXPECT_EQ(window_inner_cols(), 35);
}

// The guard opens its window when it is made and closes it at the end of its scope, and it tests
// as true if the opening worked. close_window() closes the active window, whichever that is, so a
// guard that failed to open must not call it.
TEST_F(WindowsTest, AnOpenedWindowGuardClosesItsWindowAndOnlyItsOwn) {
    fill_pattern();
    const Screen before = screen();
    ASSERT_NE(open_window(1, 1, 20, 70, border_single, 0x1F, 0x1F), 0);
    // A second copy of the screen, with the outer window on it, to tell that window's closing from
    // the guard's.
    const Screen under = screen();
    {
        const OpenedWindow guard(3, 10, 12, 50, border_double, 0x2F, 0x2F);
        EXPECT_TRUE(guard);
        EXPECT_NE(screen().cells, under.cells);
    }
    EXPECT_EQ(screen().cells, under.cells) << "the guard's window is closed";
    {
        // A window that cannot open (no such border type) leaves the one beneath.
        const OpenedWindow failed(3, 10, 12, 50, 6, 0x2F, 0x2F);
        EXPECT_FALSE(failed);
    }
    EXPECT_TRUE(window_open()) << "the window beneath is still open";
    EXPECT_EQ(screen().cells, under.cells);
    close_window();
    EXPECT_EQ(screen().cells, before.cells);
}
