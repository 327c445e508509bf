// SPDX-License-Identifier: MIT
// The changed spans of a screen.
#include "platform/changed_spans.h"

#include <bit>

namespace {

// Narrows first..last to the cells that differ; false when none does.
bool narrow(const std::array<Cell, screen_cols>& now, const std::array<Cell, screen_cols>& before,
            int& first, int& last) {
    while (first <= last && now[first] == before[first]) ++first;
    // A row can be marked as changed yet hold the same cells again. Past this test the cell at
    // first differs, which stops the next loop without a bounds check: a span 3..9 differing at 5
    // and 7 becomes 5..7.
    if (first > last) return false;
    while (now[last] == before[last]) --last;
    return true;
}

}  // namespace

void find_changed_spans(const Screen& now, const Screen& shown, ChangedSpans& out) {
    out.count = 0;
    // Clearing the lowest set bit walks the marked rows upward: 10100 in binary gives row 2, then
    // row 4. Differences outside the recorded spans go unnoticed.
    for (std::uint64_t left = now.changed_rows() & now.row_mask(); left != 0; left &= left - 1) {
        const int r = std::countr_zero(left);
        const ColumnSpan s = now.changed_span(r);
        int first = s.first, last = s.last;
        if (narrow(now.cells[r], shown.cells[r], first, last))
            out.spans[out.count++] = {r, first, last};
    }
}

// Ignores the change record and compares full rows with default cells.
void find_spans_from_blank(const Screen& now, ChangedSpans& out) {
    static const std::array<Cell, screen_cols> blank{};
    out.count = 0;
    for (int r = 0; r < now.rows; ++r) {
        int first = 0, last = screen_cols - 1;
        if (narrow(now.cells[r], blank, first, last)) out.spans[out.count++] = {r, first, last};
    }
}
