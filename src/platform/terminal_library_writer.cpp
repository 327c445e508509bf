// SPDX-License-Identifier: MIT
// The cell writer that draws through the library, for terminals whose
// description lacks what the backend's own sequences need: the library works
// out what to send.
// The screen model's header comes before the library's, whose `struct screen`
// the model's screen() would otherwise hide.
#include "platform/cell_writer.h"
#include "platform/colour_pairs.h"

// The library.
#include <curses.h>

#include <algorithm>
#include <array>

namespace {

class LibraryCellWriter final : public CellWriter {
  public:
    explicit LibraryCellWriter(const LookRules& rules) : rules_(rules), looks_(rules) {
        if (rules_.mode != ColourMode::monochrome) pairs_.prepare(rules_.mode);
    }

    void set_columns(int) override {}
    void draw_all(const Screen& screen, const RowFold& fold) override {
        // A larger terminal shows the screen at the top-left, blank elsewhere.
        attrset(A_NORMAL);
        erase();
        for (int r = 0; r < screen.rows; ++r)
            if (const int row = fold.terminal_row(r); row >= 0)
                draw_row(screen.cells[r], row, 0, screen_cols - 1);
    }
    void draw_changes(const Screen& now, Screen& shown, const ChangedSpans& spans,
                      const RowFold& fold) override {
        for (int i = 0; i < spans.count; ++i) {
            const ChangedSpan sp = spans.spans[i];
            if (const int row = fold.terminal_row(sp.row); row >= 0)
                draw_row(now.cells[sp.row], row, sp.first, sp.last);
            std::copy(now.cells[sp.row].begin() + sp.first, now.cells[sp.row].begin() + sp.last + 1,
                      shown.cells[sp.row].begin() + sp.first);
        }
    }
    void finish(int row, int col) override {
        if (row >= 0) move(row, col);
        refresh();
    }
    bool set_visibility(int visibility) override { return curs_set(visibility) != ERR; }
    void send(const char* sequence) override { putp(sequence); }
    void suspend() override {}
    void resume(int, int) override {}

  private:
    void draw_row(const std::array<Cell, screen_cols>& cells, int row, int first, int last);

    LookRules rules_;
    LookTable looks_;
    ColourPairs pairs_;
};

void LibraryCellWriter::draw_row(const std::array<Cell, screen_cols>& cells, int row, int first,
                                 int last) {
    const int n = last - first + 1;
    std::array<cchar_t, screen_cols> line{};
    for (int i = 0; i < n; ++i) {
        const CellLook l = looks_(cells[first + i]);
        pairs_.use(l.pair);
        attr_t a = (l.look.bold ? A_BOLD : 0) | (l.look.blink ? A_BLINK : 0) |
                   (l.look.reverse ? A_REVERSE : 0);
        wchar_t wc[2] = {static_cast<wchar_t>(l.wide), L'\0'};
        if (l.look.line_set) {
            a |= A_ALTCHARSET;
            wc[0] = static_cast<unsigned char>(l.set_letter);
        }
        setcchar(&line[i], wc, a, l.pair, nullptr);
    }
    // Writes in place without wrapping or scrolling, the bottom-right cell too.
    mvadd_wchnstr(row, first, line.data(), n);
}

}  // namespace

std::unique_ptr<CellWriter> make_library_writer(const LookRules& rules) {
    return std::make_unique<LibraryCellWriter>(rules);
}
