// SPDX-License-Identifier: MIT
// The cell writer that sends the terminal its own escape sequences: each run of
// cells in the cheapest way the description offers (written out, repeated or
// erased), the look and the cursor kept in force between updates, and a whole
// screen drawn over a clear in the screen's own background where it can be.
#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/cell_writer.h"
#include "platform/terminal_output.h"

namespace {

using Row = std::array<Cell, screen_cols>;

class EscapeCellWriter final : public CellWriter {
  public:
    EscapeCellWriter(const LookRules& rules, int fd) : rules_(rules), looks_(rules), out_(fd) {}
    bool start(int columns) {
        TerminalLook normal;
        if (rules_.mode != ColourMode::monochrome) {
            normal.foreground = terminal_colour(7);
            normal.background = terminal_colour(0);
        }
        return out_.start(normal, columns);
    }

    void set_columns(int columns) override { out_.set_columns(columns); }
    void draw_all(const Screen& screen, const RowFold& fold) override;
    void draw_changes(const Screen& now, Screen& shown, const ChangedSpans& spans,
                      const RowFold& fold) override;
    void finish(int row, int col) override {
        if (row >= 0) out_.move_to(row, col);
        out_.flush();
    }
    bool set_visibility(int visibility) override {
        const bool done = out_.set_visibility(visibility);
        out_.flush();
        return done;
    }
    void send(const char* sequence) override {
        out_.capability(sequence);
        out_.flush();
    }
    void suspend() override { out_.give_back(); }
    void resume(int row, int col) override { out_.library_left(row, col); }

  private:
    // Writes the cells of `now` from first to last over `before` (what the
    // terminal shows there; null: nothing known, every cell is written).
    void write_cells(const Row& now, const Row* before, int row, int first, int last);
    bool unchanged(const Row& now, const Row* before, int col) const {
        if (before == nullptr) return false;
        const Cell a = now[col], b = (*before)[col];
        if (a == b) return true;
        auto blank = [](std::uint8_t ch) { return ch == ' ' || ch == 0xFF; };
        return blank(a.ch) && blank(b.ch) && shows_same(looks_(a), looks_(b));
    }

    // A blank shows only its background: it is written in the look of the
    // character written right after it on that background (which then needs no
    // change), or else in the look in force, with the blank's background; never
    // reversed, where the foreground would show.
    TerminalLook blank_look(const CellLook& cell, const CellLook* next) const {
        if (!cell.blank || cell.look.reverse) return cell.look;
        TerminalLook look;
        if (next != nullptr && !next->blank && !next->look.reverse &&
            next->look.background == cell.look.background) {
            look = next->look;
            look.line_set = false;
        } else if (const TerminalLook* now = out_.look_in_force();
                   now != nullptr && !now->reverse) {
            look = *now;
        } else {
            return cell.look;
        }
        look.background = cell.look.background;
        return look;
    }

    LookRules rules_;
    LookTable looks_;
    TerminalOutput out_;
};

// The attribute of the most blanks on the screen: clearing in its background
// leaves them drawn already.
TextAttr clearing_attr(const Screen& screen, const LookTable& looks) {
    std::array<int, 256> blanks{};
    for (int r = 0; r < screen.rows; ++r)
        for (const Cell c : screen.cells[r])
            if ((c.ch == ' ' || c.ch == 0xFF) && !looks(c).look.reverse) ++blanks[c.attr];
    TextAttr best = 0x07;
    for (int a = 0; a < 256; ++a)
        if (blanks[a] > blanks[best]) best = static_cast<TextAttr>(a);
    // The blanks need only the background: the foreground is that of the most
    // characters on it, which are then written without a change of look.
    std::array<int, 256> written{};
    for (int r = 0; r < screen.rows; ++r)
        for (const Cell c : screen.cells[r])
            if (c.ch != ' ' && c.ch != 0xFF && (c.attr & 0x70) == (best & 0x70)) ++written[c.attr];
    int most = 0;
    for (int a = 0; a < 256; ++a)
        if (written[a] > most && !looks(Cell{' ', static_cast<TextAttr>(a)}).look.reverse &&
            (a & 0x80) == 0) {
            most = written[a];
            best = static_cast<TextAttr>(a);
        }
    return best;
}

void EscapeCellWriter::draw_all(const Screen& screen, const RowFold& fold) {
    const TextAttr attr = clearing_attr(screen, looks_);
    CellLook cleared = looks_(Cell{' ', attr});
    const bool known = out_.clear_in(cleared.look);
    Row blank;
    blank.fill(Cell{' ', attr});
    for (int r = 0; r < screen.rows; ++r)
        if (const int row = fold.terminal_row(r); row >= 0)
            write_cells(screen.cells[r], known ? &blank : nullptr, row, 0, screen_cols - 1);
}

void EscapeCellWriter::draw_changes(const Screen& now, Screen& shown, const ChangedSpans& spans,
                                    const RowFold& fold) {
    for (int i = 0; i < spans.count; ++i) {
        const ChangedSpan sp = spans.spans[i];
        Row& shown_row = shown.cells[sp.row];
        if (const int row = fold.terminal_row(sp.row); row >= 0)
            write_cells(now.cells[sp.row], &shown_row, row, sp.first, sp.last);
        std::copy(now.cells[sp.row].begin() + sp.first, now.cells[sp.row].begin() + sp.last + 1,
                  shown_row.begin() + sp.first);
    }
}

void EscapeCellWriter::write_cells(const Row& now, const Row* before, int row, int first,
                                   int last) {
    // Entering the row further left can be cheaper, where the unchanged cells
    // before the first change are the same as it and are repeated or erased
    // with it (the first column after a line feed, say).
    const int entry = first;
    if (before != nullptr) {
        int s = first;
        while (s > 0 && now[s - 1] == now[first] && unchanged(now, before, s - 1)) --s;
        const CellLook l = looks_(now[first]);
        const bool covered =
            (l.size == 1 && out_.can_repeat()) || (l.blank && out_.can_erase(l.look));
        if (s < first && covered && out_.move_cost(row, s) + 1 < out_.move_cost(row, first))
            first = s;
    }
    // Unchanged cells may be passed, but for those the entry writes again.
    auto passable = [&](int i) { return i >= entry && unchanged(now, before, i); };
    int col = first;
    int look_attr = -1;  // the attribute of the cells written last on this row
    Cell look_cell{0, 0};
    CellLook look = looks_(look_cell);  // the look of look_cell
    bool look_own = true;               // look is look_cell's own
    while (col <= last) {
        if (passable(col)) {
            // Unchanged cells are passed with a cursor move, or written over
            // when that is shorter (in the look already in force).
            int end = col;
            int over = 0;
            bool same_look = true;
            while (end <= last && passable(end)) {
                same_look = same_look && now[end].attr == look_attr;
                if (same_look) over += looks_(now[end]).size;
                ++end;
            }
            if (!same_look || static_cast<std::size_t>(over) >= out_.move_cost(row, end)) {
                col = end;
                continue;
            }
        }
        const Cell c = now[col];
        int full = 1;  // equal cells from col to the end of the row
        while (col + full < screen_cols && now[col + full] == c) ++full;
        const int count = std::min(full, last - col + 1);
        if (!look_own || !(c == look_cell)) {
            look = looks_(c);
            look_cell = c;
            look_own = true;
            look_attr = c.attr;
        }
        // A line glyph alone among other characters costs less in UTF-8 than
        // with the switches into the line set and out again.
        const TerminalLook* in_force = out_.look_in_force();
        if (look.look.line_set && look.utf8_size > 0 &&
            (in_force == nullptr || !in_force->line_set)) {
            int lines = 0;
            while (col + lines <= last && looks_(now[col + lines]).look.line_set) ++lines;
            const auto n = static_cast<std::size_t>(count);
            const std::size_t run =
                count >= 2 && out_.can_repeat() ? std::min(1 + out_.repeat_cost(count), n) : n;
            const std::size_t in_set =
                out_.line_set_switch_cost() + run + static_cast<std::size_t>(lines) - n;
            const std::size_t as_utf8 = look.utf8_size * static_cast<std::size_t>(lines);
            if (as_utf8 <= in_set) {
                std::copy(look.utf8, look.utf8 + look.utf8_size, look.bytes);
                look.size = look.utf8_size;
                look.look.line_set = false;
                look_own = false;  // the next cell works out its own look
            }
        }
        // Where the next change of this row is, after the run.
        int next = col + count;
        while (next <= last && passable(next)) ++next;
        const bool more = next <= last;
        out_.move_to(row, col);
        // Written out, only the changed cells of the run are: the unchanged ones
        // after them are passed with a move.
        int changed_run = 1;
        while (col + changed_run < col + count && !passable(col + changed_run)) ++changed_run;
        enum class Way { write, repeat, erase_chars, erase_line } way = Way::write;
        std::size_t best =
            look.size * static_cast<std::size_t>(changed_run) + (changed_run < count ? 4 : 0);
        // Only a character of one byte is repeated: some terminals that take the
        // sequence repeat nothing after a character of several bytes.
        if (count >= 2 && out_.can_repeat() && look.size == 1) {
            const std::size_t cost = look.size + out_.repeat_cost(count);
            if (cost < best) best = cost, way = Way::repeat;
        }
        if (look.blank && out_.can_erase(look.look)) {
            // Erasing leaves the cursor where it is: the next change costs a move.
            const int gap = next - col;
            const std::size_t after = more ? static_cast<std::size_t>(gap >= 10 ? 5 : 4) : 0;
            if (col + full == screen_cols) {
                const std::size_t cost = out_.erase_cost(0) + after;
                if (cost < best) best = cost, way = Way::erase_line;
            }
            const std::size_t cost = out_.erase_cost(count) + after;
            if (cost < best) best = cost, way = Way::erase_chars;
        }
        // Erased blanks take the background in force where the terminal has bce
        // (and on some that do not say so): it is the blank's own either way.
        CellLook after;
        const CellLook* written_next = nullptr;
        if (look.blank && col + count <= last && !passable(col + count)) {
            after = looks_(now[col + count]);
            written_next = &after;
        }
        out_.set_look(blank_look(look, written_next));
        const std::string_view bytes(look.bytes, look.size);
        switch (way) {
            case Way::write:
                out_.put_run(bytes, changed_run);
                col += changed_run;
                continue;
            case Way::repeat:
                out_.put_repeated(bytes, count);
                break;
            case Way::erase_chars:
                out_.erase(count);
                break;
            case Way::erase_line:
                out_.erase(0);
                return;  // the rest of the row is this blank
        }
        col += count;
    }
}

}  // namespace

std::unique_ptr<CellWriter> make_escape_writer(const LookRules& rules, int columns, int fd) {
    auto writer = std::make_unique<EscapeCellWriter>(rules, fd);
    if (!writer->start(columns)) return nullptr;
    return writer;
}
