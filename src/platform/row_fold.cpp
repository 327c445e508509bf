// SPDX-License-Identifier: MIT
// Which row of the screen a terminal one row short leaves out.
#include "platform/row_fold.h"

namespace {

constexpr std::uint8_t blank = 0x20;
constexpr std::uint8_t pc_blank = 0xFF;
constexpr std::uint8_t single_line = 0xC4;
constexpr std::uint8_t double_line = 0xCD;

bool spare_character(std::uint8_t ch) {
    return ch == blank || ch == pc_blank || ch == single_line || ch == double_line;
}

// One character, a blank or a horizontal line, in one attribute across the row.
bool uniform_row(const Screen& s, int row) {
    const Cell first = s.cells[row][0];
    if (!spare_character(first.ch)) return false;
    for (int c = 1; c < screen_cols; ++c)
        if (!(s.cells[row][c] == first)) return false;
    return true;
}

}  // namespace

bool folds_a_row(int screen_rows, int terminal_rows) {
    return screen_rows >= 2 && terminal_rows == screen_rows - 1;
}

RowFold choose_row_fold(const Screen& s, int terminal_rows) {
    RowFold fold;
    if (!folds_a_row(s.rows, terminal_rows)) return fold;
    const bool cursor_on_screen = s.contains(s.cursor_row, s.cursor_col);
    auto holds_cursor = [&](int row) { return cursor_on_screen && s.cursor_row == row; };
    const int hint_row = s.rows - 1;
    for (int r = hint_row - 1; r >= 0; --r) {
        if (!holds_cursor(r) && uniform_row(s, r)) {
            fold.folded = r;
            return fold;
        }
    }
    fold.folded = holds_cursor(0) ? 1 : 0;
    return fold;
}
