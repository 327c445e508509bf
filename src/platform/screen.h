// SPDX-License-Identifier: MIT
// The PC text screen the program draws into: cells of a code page 437 character
// and an attribute byte, and the hardware cursor. Backends present it.
//
// The screen keeps, for each row, the span of columns written since the last
// present, so that a backend visits only those. Cells are written through put()
// (or through `cells` followed by mark_all_changed()); a screen copied or
// assigned counts as changed everywhere, since nothing knows what was shown of it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "platform/keycodes.h"

constexpr int screen_cols = 80;
constexpr int max_screen_rows = 60;

struct Cell {
    std::uint8_t ch = ' ';
    TextAttr attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { underline, block, hidden };

// Columns first to last (inclusive) of one row.
struct ColumnSpan {
    std::uint8_t first = 0;
    std::uint8_t last = screen_cols - 1;
};

struct Screen {
    int rows = 25;  // rows the display shows: 25, 43, 50 or 60
    std::array<std::array<Cell, screen_cols>, max_screen_rows> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    CursorShape cursor_shape = CursorShape::underline;

    Screen() = default;
    Screen(const Screen& other)
        : rows(other.rows),
          cells(other.cells),
          cursor_row(other.cursor_row),
          cursor_col(other.cursor_col),
          cursor_shape(other.cursor_shape) {}
    Screen& operator=(const Screen& other) {
        rows = other.rows;
        cells = other.cells;
        cursor_row = other.cursor_row;
        cursor_col = other.cursor_col;
        cursor_shape = other.cursor_shape;
        mark_all_changed();
        return *this;
    }

    bool contains(int row, int col) const {
        return row >= 0 && row < rows && col >= 0 && col < screen_cols;
    }
    // Cells outside the screen read as a blank and ignore writes: the program's
    // full-screen windows reach one row below the visible screen.
    Cell get(int row, int col) const { return contains(row, col) ? cells[row][col] : Cell{}; }
    void put(int row, int col, Cell c) {
        if (!contains(row, col)) return;
        Cell& at = cells[row][col];
        if (at == c) return;
        at = c;
        mark_changed(row, col);
    }

    // Rows changed since the last present (bit r for row r), and their spans.
    bool row_changed(int row) const { return (changed_rows_ >> row & 1) != 0; }
    ColumnSpan changed_span(int row) const { return changed_[row]; }
    std::uint64_t changed_rows() const { return changed_rows_; }
    void mark_changed(int row, int col) {
        const std::uint64_t bit = std::uint64_t{1} << row;
        const auto c = static_cast<std::uint8_t>(col);
        ColumnSpan& span = changed_[row];
        if ((changed_rows_ & bit) == 0) {
            changed_rows_ |= bit;
            span = {c, c};
        } else if (c < span.first) {
            span.first = c;
        } else if (c > span.last) {
            span.last = c;
        }
    }
    void mark_all_changed() {
        changed_rows_ = ~std::uint64_t{0};
        changed_.fill(ColumnSpan{});
    }
    // Called once the backend has been shown the changes.
    void clear_changes() { changed_rows_ = 0; }

    // Copies what changed since the last present into `to` (the rows count and the
    // cursor too): what a backend keeps of the screen it was last shown.
    void copy_changes_to(Screen& to) const {
        if (to.rows != rows) {
            to = *this;
            return;
        }
        for (std::uint64_t left = changed_rows_ & row_mask(); left != 0; left &= left - 1) {
            const int r = std::countr_zero(left);
            const ColumnSpan s = changed_[r];
            for (int c = s.first; c <= s.last; ++c) to.cells[r][c] = cells[r][c];
        }
        to.cursor_row = cursor_row;
        to.cursor_col = cursor_col;
        to.cursor_shape = cursor_shape;
    }
    // The bits of the rows the display shows.
    std::uint64_t row_mask() const {
        return rows >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rows) - 1;
    }

  private:
    std::uint64_t changed_rows_ = ~std::uint64_t{0};
    std::array<ColumnSpan, max_screen_rows> changed_{};
};

// The one screen of the run.
Screen& screen();
