// SPDX-License-Identifier: MIT
// A 25-row screen on a terminal of 24 rows: one row of the screen is folded away,
// the one the program can spare in that frame, and the rows below it move up one.
//
// The row is chosen afresh for every frame, from the screen alone: searching from
// the row above the hint line (23) up to the top (0), the first row whose 80 cells
// hold one character, a blank or a horizontal line, in one attribute, and that does
// not hold the cursor. Such a row is a blank or a frame line of the screen: any box,
// list or shadow that reaches into a row gives it other characters or attributes, so
// an open window always stays whole. A screen without such a row folds its top row
// (the key help of the application screens), or row 1 when the cursor is on row 0.
// The hint line, the bottom row, is never folded.
#pragma once

#include "platform/screen.h"

struct RowFold {
    int folded = -1;  // the screen row not shown, or -1 when every row is shown

    // The terminal row that shows a screen row; -1 for the folded row.
    int terminal_row(int screen_row) const {
        if (folded < 0 || screen_row < folded) return screen_row;
        return screen_row == folded ? -1 : screen_row - 1;
    }
    friend bool operator==(const RowFold&, const RowFold&) = default;
};

// True when a terminal of this many rows shows the screen with one row folded away.
bool folds_a_row(int screen_rows, int terminal_rows);

// The fold for showing `s` on a terminal of `terminal_rows` rows: none when the
// terminal holds every row, and when it is more than one row short (the size
// notice is shown then).
RowFold choose_row_fold(const Screen& s, int terminal_rows);
