// SPDX-License-Identifier: MIT
// The PC text screen the program draws into: cells of a code page 437 character
// and an attribute byte, and the hardware cursor. Backends present it.
#pragma once

#include <array>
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

struct Screen {
    int rows = 25;  // rows the display shows: 25, 43, 50 or 60
    std::array<std::array<Cell, screen_cols>, max_screen_rows> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    CursorShape cursor_shape = CursorShape::underline;

    bool contains(int row, int col) const {
        return row >= 0 && row < rows && col >= 0 && col < screen_cols;
    }
    // Cells outside the screen read as a blank and ignore writes: the program's
    // full-screen windows reach one row below the visible screen.
    Cell get(int row, int col) const { return contains(row, col) ? cells[row][col] : Cell{}; }
    void put(int row, int col, Cell c) {
        if (contains(row, col)) cells[row][col] = c;
    }
};

// The one screen of the run.
Screen& screen();
