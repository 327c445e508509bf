// SPDX-License-Identifier: MIT
// The least-bytes reference on small changes whose cost can be counted by hand.
// scripts/bench.sh runs it before any figure is measured.
#include "least_bytes.h"

#include <gtest/gtest.h>

namespace {

// A screen of blanks in attribute 0x1F with the cursor at (row, col).
Screen blank_screen(int row = 3, int col = 5) {
    Screen s;
    for (auto& r : s.cells)
        for (auto& c : r) c = Cell{' ', 0x1F};
    s.cursor_row = row;
    s.cursor_col = col;
    return s;
}

// The terminal as a previous update left it: the cursor at (3, 5), 0x1F in force.
TerminalState settled() {
    TerminalState st;
    st.row = 3;
    st.col = 5;
    st.attr = 0x1F;
    return st;
}

struct Change {
    const char* what;
    int row, col;
    Cell cell;
    int cursor_row, cursor_col;
    std::size_t bytes;
};

TEST(LeastBytes, CountsSingleChangesByHand) {
    const Change cases[] = {
        // The character typed where the cursor stands; the cursor moves on with it.
        {"typed at the cursor", 3, 5, {'S', 0x1F}, 3, 6, 1},
        // ESC[21G (5) + 'X' + the cursor back with ESC[6G (4).
        {"same row, further right", 3, 20, {'X', 0x1F}, 3, 5, 10},
        // ESC[11;41H (8) + 'X' + ESC[4;6H (6).
        {"another row", 10, 40, {'X', 0x1F}, 3, 5, 15},
        // ESC[93m (5): only the foreground changes; then the character.
        {"foreground changed", 3, 5, {'S', 0x1E}, 3, 6, 6},
        // ESC[30;47m (8): both colours change.
        {"both colours changed", 3, 5, {'S', 0x70}, 3, 6, 9},
        // A box-drawing character is three bytes of UTF-8.
        {"box drawing", 3, 5, {0xCD, 0x1F}, 3, 6, 3},
    };
    for (const auto& c : cases) {
        Screen before = blank_screen();
        Screen after = before;
        after.cells[c.row][c.col] = c.cell;
        after.cursor_row = c.cursor_row;
        after.cursor_col = c.cursor_col;
        TerminalState st = settled();
        EXPECT_EQ(least_bytes(before, after, st), c.bytes) << c.what;
    }
}

TEST(LeastBytes, NothingChangedCostsNothing) {
    Screen s = blank_screen();
    TerminalState st = settled();
    EXPECT_EQ(least_bytes(s, s, st), 0u);
}

TEST(LeastBytes, RewritesAShortGapRatherThanMoving) {
    Screen before = blank_screen();
    Screen after = before;
    after.cells[3][5].ch = 'A';
    after.cells[3][7].ch = 'B';  // the blank between is written again (1 byte, not 4)
    after.cursor_col = 8;
    TerminalState st = settled();
    EXPECT_EQ(least_bytes(before, after, st), 3u);
}

TEST(LeastBytes, HidingTheCursorCostsItsSequence) {
    Screen before = blank_screen();
    Screen after = before;
    after.cursor_shape = CursorShape::hidden;
    TerminalState st = settled();
    EXPECT_EQ(least_bytes(before, after, st), 6u);
    // Shown again where it was.
    EXPECT_EQ(least_bytes(after, before, st), 6u);
}

TEST(LeastBytes, AfterTheLastColumnTheCursorIsPlacedAgain) {
    Screen before = blank_screen();
    Screen after = before;
    after.cells[3][79].ch = 'Z';
    after.cursor_row = 3;
    after.cursor_col = 79;
    TerminalState st = settled();
    st.col = 79;
    // 'Z', then ESC[80G (5): after the last column the cursor waits on its row,
    // its column not trusted.
    EXPECT_EQ(least_bytes(before, after, st), 6u);
}

// Runs of one character, blanks and moves to the next row, counted by hand; the
// bytes themselves are given too, as they are replayed into a terminal.
TEST(LeastBytes, RepeatsErasesAndLineFeedsWhereTheyAreCheaper) {
    struct Case {
        const char* what;
        void (*change)(Screen&);
        const char* bytes;
    } cases[] = {
        // Twenty dashes: '-' then ESC[19b.
        {"a run of one character",
         [](Screen& s) {
             for (int c = 5; c < 25; ++c) s.cells[3][c].ch = '-';
             s.cursor_col = 25;
         },
         "-\x1b[19b"},
        // Blanks in another background to the end of the row: ESC[41m ESC[K;
        // the cursor stays where it was.
        {"the rest of the row cleared",
         [](Screen& s) {
             for (int c = 5; c < 80; ++c) s.cells[3][c].attr = 0x4F;
         },
         "\x1b[41m\x1b[K"},
        // Twelve blanks in another background mid-row: ESC[41m ESC[12X; a blank
        // needs only its background, so the foreground stays.
        {"blanks erased mid-row",
         [](Screen& s) {
             for (int c = 5; c < 17; ++c) s.cells[3][c].attr = 0x4E;
         },
         "\x1b[41m\x1b[12X"},
        // A letter at the start of the next row: CR LF, the letter, and back up
        // with ESC[4;6H.
        {"the start of the next row", [](Screen& s) { s.cells[4][0].ch = 'N'; }, "\r\nN\x1b[4;6H"},
    };
    for (const auto& c : cases) {
        Screen before = blank_screen();
        Screen after = before;
        c.change(after);
        TerminalState st = settled();
        EXPECT_EQ(least_sequence(before, after, st), c.bytes) << c.what;
    }
}

}  // namespace
