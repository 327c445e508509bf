// SPDX-License-Identifier: MIT
// The least-bytes model of least_bytes.h.
#include "least_bytes.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"

namespace {

int digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// Moving from the terminal's place to (row, col), both counted from 0.
std::size_t move_cost(const TerminalState& st, int row, int col) {
    if (st.row == row && st.col == col) return 0;
    // ESC [ r ; c H, with ";c" left out for the first column and "r" for the first row.
    std::size_t best =
        col == 0 ? (row == 0 ? 3 : 3 + digits(row + 1)) : 4 + digits(row + 1) + digits(col + 1);
    if (st.row == row && st.col >= 0) {
        best = std::min<std::size_t>(best, 3 + digits(col + 1));  // ESC [ c G
        // ESC [ n C, the count left out when it is 1.
        if (col > st.col)
            best = std::min<std::size_t>(best, col - st.col == 1 ? 3 : 3 + digits(col - st.col));
    }
    return best;
}

std::size_t attr_cost(int from, int to) {
    if (from == to) return 0;
    const int fg = to & 0x0F, bg = (to >> 4) & 0x07;
    const bool blink = (to & 0x80) != 0;
    if (from < 0) return 8 + (blink ? 2 : 0);
    const int ffg = from & 0x0F, fbg = (from >> 4) & 0x07;
    const bool fblink = (from & 0x80) != 0;
    std::size_t params = 0, count = 0;
    if (fg != ffg) params += 2, ++count;
    if (bg != fbg) params += 2, ++count;
    if (blink != fblink) params += blink ? 1 : 2, ++count;
    return 3 + params + (count - 1);  // ESC [ params separated by ';' m
}

std::size_t glyph_cost(std::uint8_t ch) {
    const char32_t cp = ch == 0xFF ? U' ' : cp437_to_unicode(ch);
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Writes the cell at the terminal's place (which must be (row, col)).
std::size_t write_cell(const Cell& c, int row, int col, TerminalState& st) {
    std::size_t n = attr_cost(st.attr, c.attr) + glyph_cost(c.ch);
    st.attr = c.attr;
    st.row = row;
    st.col = col + 1;
    if (st.col >= screen_cols) st.row = st.col = -1;
    return n;
}

}  // namespace

std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st) {
    std::size_t total = 0;
    for (int r = 0; r < after.rows; ++r) {
        const auto& now = after.cells[r];
        const auto& was = before.cells[r];
        int c = 0;
        while (c < screen_cols) {
            if (now[c] == was[c]) {
                ++c;
                continue;
            }
            // A changed cell: reach it by moving, or by writing over the unchanged
            // cells since the last write on this row when that is cheaper.
            std::size_t move = move_cost(st, r, c);
            if (move > 0 && st.row == r && st.col >= 0 && st.col < c) {
                TerminalState trial = st;
                std::size_t over = 0;
                for (int k = st.col; k < c; ++k) over += write_cell(now[k], r, k, trial);
                if (over < move) {
                    st = trial;
                    move = 0;
                    total += over;
                }
            }
            total += move;
            st.row = r;
            st.col = c;
            total += write_cell(now[c], r, c, st);
            ++c;
        }
    }
    const bool visible = after.cursor_shape != CursorShape::hidden;
    if (visible) {
        total += move_cost(st, after.cursor_row, after.cursor_col);
        st.row = after.cursor_row;
        st.col = after.cursor_col;
    }
    if (visible != st.cursor_visible) total += 6;
    st.cursor_visible = visible;
    return total;
}
