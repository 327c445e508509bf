// SPDX-License-Identifier: MIT
// The least-bytes model of least_bytes.h.
#include "least_bytes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/cp437.h"

namespace {

// Swaps bits 0 and 2 of a colour: in a PC attribute blue is 1 and red is 4, in the SGR numbers red
// is 1 and blue is 4. So background 1 is written as 44.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string glyph(std::uint8_t ch) {
    char bytes[3];
    // 0xFF is drawn as a plain space, so encode_row counts it among the blanks.
    const std::size_t n = cp437_to_utf8(ch == 0xFF ? std::uint8_t{' '} : ch, bytes);
    return std::string(bytes, n);
}

int bg_of(int attr) {
    // Bit 7 is blink and is masked off, so the result is 0 to 7.
    return (attr >> 4) & 7;
}

// The SGR from `from` (-1: unknown) to `to`.
std::string sgr(int from, int to) {
    // Past this point at least one of the three parts differs, so the parameter list cannot be
    // empty; ESC[m without parameters would reset everything.
    if (from == to) return "";
    const int fg = to & 0x0F, bg = bg_of(to);
    const bool blink = (to & 0x80) != 0;
    std::vector<std::string> params;
    // Colours 8 to 15 use the bright 9x codes: 0x1E has foreground 14, which gives 93.
    auto fg_code = [&] { return std::string(1, fg < 8 ? '3' : '9') + char('0' + ansi[fg & 7]); };
    auto bg_code = [&] { return std::string("4") + char('0' + ansi[bg]); };
    if (from < 0) {
        params = {fg_code(), bg_code()};
        if (blink) params.push_back("5");
    } else {
        if (fg != (from & 0x0F)) params.push_back(fg_code());
        if (bg != bg_of(from)) params.push_back(bg_code());
        if (blink != ((from & 0x80) != 0)) params.push_back(blink ? "5" : "25");
    }
    std::string s = "\x1b[";
    for (std::size_t i = 0; i < params.size(); ++i) s += (i ? ";" : "") + params[i];
    return s + "m";
}

std::string num(int n) {
    return std::to_string(n);
}

// A column move on a row whose place is known up to the column (-1: unknown).
std::string along_row(int from_col, int col) {
    if (from_col == col) return "";
    // The absolute move needs no known column, so it is the one to beat. The comparisons below are
    // strict, and a tie keeps it.
    std::string best = "\x1b[" + num(col + 1) + "G";
    // A relative move needs a known column to the left of the target. From 5 to 10, ESC[5C takes 4
    // bytes against 5 for ESC[11G.
    if (from_col >= 0 && col > from_col) {
        const std::string f = col - from_col == 1 ? "\x1b[C" : "\x1b[" + num(col - from_col) + "C";
        if (f.size() < best.size()) best = f;
    }
    // On an 80-column row this wins only for column 0, with 1 byte against 4; further right it
    // ties at best.
    const std::string cr = "\r" + (col == 0   ? std::string()
                                   : col == 1 ? "\x1b[C"
                                              : "\x1b[" + num(col) + "C");
    if (cr.size() < best.size()) best = cr;
    return best;
}

std::string cup(int row, int col) {
    // Screen places count from 0 and the sequence from 1; a column left out means the first.
    if (col == 0) return row == 0 ? "\x1b[H" : "\x1b[" + num(row + 1) + "H";
    return "\x1b[" + num(row + 1) + ";" + num(col + 1) + "H";
}

// From the terminal's place to (row, col).
std::string move(const TerminalState& st, int row, int col) {
    if (st.row == row && st.col == col) return "";
    std::string best = cup(row, col);
    // After the last column only the row is known, in wrap_row. The column is then passed as -1,
    // which rules out relative moves but still allows CR or an absolute column.
    const int at_row = st.row >= 0 ? st.row : st.wrap_row;
    const int at_col = st.row >= 0 ? st.col : -1;
    std::string s;
    if (at_row == row) {
        s = along_row(at_col, col);
    } else if (at_row >= 0 && row == at_row + 1) {
        // CR LF leaves the cursor at column 0, so the column move starts there. From (3, 5) to (4,
        // 0) it takes 2 bytes, against 4 for ESC[5H.
        s = "\r\n" + along_row(0, col);
    } else {
        return best;
    }
    return s.size() < best.size() ? s : best;
}

// The best known way to reach one state: total cost, the state before it, and the bytes of this
// last step alone. The largest cost marks a state not reached, and from_k = -1 marks an entry into
// the row.
struct Step {
    std::size_t cost = std::numeric_limits<std::size_t>::max();
    int from_k = -1, from_a = -1;
    std::string bytes;
};

// The cheapest way to write the changes of one row, from the state `st`.
std::string encode_row(const std::array<Cell, screen_cols>& now,
                       const std::array<Cell, screen_cols>& was, int row, TerminalState& st) {
    int first = -1, last = -1;
    for (int c = 0; c < screen_cols; ++c)
        if (!(now[c] == was[c])) {
            if (first < 0) first = c;
            last = c;
        }
    // An unchanged row costs nothing and leaves the terminal state as it was.
    if (first < 0) return "";
    std::array<std::string, screen_cols> glyphs;
    std::array<bool, screen_cols> blanks{};
    for (int c = 0; c < screen_cols; ++c) {
        glyphs[c] = glyph(now[c].ch);
        blanks[c] = glyphs[c] == " ";
    }
    auto changed = [&](int c) { return c < screen_cols && !(now[c] == was[c]); };
    auto next_change = [&](int from) {
        int j = from;
        while (j <= last && !changed(j)) ++j;
        return j;  // > last: none left
    };
    // The attributes that can be in force: the one at the start, the row's own,
    // and those with a blank's background put in.
    std::vector<int> attrs;
    auto add = [&](int a) {
        if (std::find(attrs.begin(), attrs.end(), a) == attrs.end()) attrs.push_back(a);
    };
    if (st.attr >= 0) add(st.attr);
    for (int c = 0; c < screen_cols; ++c) add(now[c].attr);
    // Mixing only the attributes found so far is enough. A mixed one keeps the foreground and
    // blink of one of them, so mixing it again gives nothing new, and index_of finds every
    // attribute the search asks for.
    const std::size_t base = attrs.size();
    for (int c = 0; c < screen_cols; ++c)
        if (blanks[c])
            for (std::size_t i = 0; i < base; ++i)
                add((attrs[i] & 0x8F) | (bg_of(now[c].attr) << 4));
    const int na = static_cast<int>(attrs.size());
    auto index_of = [&](int a) {
        return static_cast<int>(std::find(attrs.begin(), attrs.end(), a) - attrs.begin());
    };
    // dist[k][a]: the cursor at column k of the row (everything changed before k
    // written), attribute a in force. Column 80: waiting to wrap.
    std::vector<std::vector<Step>> dist(screen_cols + 1, std::vector<Step>(na + 1));
    const int unknown = na;  // the index of "attribute unknown"
    auto relax = [&](int k, int a, std::size_t cost, int fk, int fa, std::string bytes) {
        Step& s = dist[k][a];
        // Only a strictly cheaper way replaces the one held, so the first found wins a tie; the
        // order of the attempts decides which of two equal sequences comes out.
        if (cost < s.cost) s = {cost, fk, fa, std::move(bytes)};
    };
    const int a0 = st.attr >= 0 ? index_of(st.attr) : unknown;
    // Entering the row: at its first change, or at its start (carriage return).
    for (int k : {first, 0, st.row == row ? st.col : -1}) {
        // Entering left of the first change is allowed, since cells may be rewritten on the way;
        // entering right of it would leave that change unwritten.
        if (k < 0 || k > first) continue;
        const std::string m = move(st, row, k);
        relax(k, a0, m.size(), -1, -1, m);
    }
    // The end of the row is kept apart from `dist`, because an erase can finish the row while the
    // cursor stays at an earlier column.
    struct Final {
        std::size_t cost = std::numeric_limits<std::size_t>::max();
        int from_k = -1, from_a = -1;  // the state the last step left
        int attr = -1;                 // the attribute in force at the end
        int end_col = -1;
        std::string bytes;
    } best;
    auto finish = [&](int fk, int fa, int attr, std::size_t cost, int end_col, std::string bytes) {
        if (cost < best.cost) best = {cost, fk, fa, attr, end_col, std::move(bytes)};
    };
    // Every step leads to a higher column, so when the loop reaches column k its costs are final
    // and one pass from left to right is enough.
    for (int k = 0; k <= screen_cols; ++k) {
        for (int ai = 0; ai <= na; ++ai) {
            const Step& s = dist[k][ai];
            if (s.cost == std::numeric_limits<std::size_t>::max()) continue;
            const int a = ai == unknown ? -1 : attrs[ai];
            // Every change is written, so the row can end here at no further cost.
            if (k > last) {
                finish(k, ai, ai, s.cost, k, "");
                continue;
            }
            const int j = next_change(k);
            // Moving past unchanged cells competes with rewriting them below: a gap of one cell
            // costs 3 bytes as ESC[C but 1 as a character.
            if (j > k) {
                const std::string m = along_row(k, j);
                relax(j, ai, s.cost + m.size(), k, ai, m);
            }
            const Cell c = now[k];
            const bool blank = blanks[k];
            // The attributes the cell can be written in.
            std::vector<int> wants = {c.attr};
            // A blank may keep the foreground and blink in force. With 0x1F in force a blank of
            // 0x4E can be written as 0x4F, which needs ESC[41m alone.
            if (blank && a >= 0) wants.push_back((a & 0x8F) | (bg_of(c.attr) << 4));
            // `run` is the stretch one erase can cover, so blanks need to share only the
            // background; `same` below demands identical cells.
            int run = 1;
            while (k + run < screen_cols &&
                   (now[k + run] == c ||
                    (blank && blanks[k + run] && bg_of(now[k + run].attr) == bg_of(c.attr))))
                ++run;
            // Runs of exactly equal cells, for repeating.
            int same = 1;
            while (k + same < screen_cols && now[k + same] == c) ++same;
            const std::string& g = glyphs[k];
            for (int want : wants) {
                const int wi = index_of(want);
                const std::string set = sgr(a, want);
                relax(k + 1, wi, s.cost + set.size() + g.size(), k, ai, set + g);
                if (g.size() == 1) {
                    // Tries the whole run and the run cut at the last change, since a smaller
                    // count can save a digit.
                    for (int n : {same, std::min(same, last - k + 1)}) {
                        if (n < 2) continue;
                        // The character itself is the first of the n, so the count is n - 1.
                        const std::string r = set + g + "\x1b[" + num(n - 1) + "b";
                        relax(k + n, wi, s.cost + r.size(), k, ai, r);
                    }
                }
                if (blank) {
                    // Blanks up to the right edge: ESC[K is 3 bytes and finishes the row, with the
                    // cursor still at k.
                    if (k + run == screen_cols)
                        finish(k, ai, wi, s.cost + set.size() + 3, k, set + "\x1b[K");
                    for (int n : {run, std::min(run, last - k + 1)}) {
                        if (n < 1) continue;
                        const std::string e = set + "\x1b[" + num(n) + "X";
                        const int after = next_change(k + n);
                        if (after > last) {
                            finish(k, ai, wi, s.cost + e.size(), k, e);
                        } else {
                            // The erase does not move the cursor, so the move starts from k and
                            // not from k + n. After erasing columns 5 to 16, a change at 20 is
                            // reached from column 5.
                            const std::string m = along_row(k, after);
                            relax(after, wi, s.cost + e.size() + m.size(), k, ai, e + m);
                        }
                    }
                }
            }
        }
    }
    // The path back from the cheapest end.
    std::vector<std::string> parts = {best.bytes};
    // Follows the predecessors back to the entry step, whose from_k is -1. The parts are collected
    // last first and joined in reverse.
    for (int k = best.from_k, a = best.from_a; k >= 0;) {
        const Step& s = dist[k][a];
        parts.push_back(s.bytes);
        const int fk = s.from_k, fa = s.from_a;
        k = fk;
        a = fa;
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += *it;
    st.attr = best.attr == unknown ? -1 : attrs[best.attr];
    // Column 80 means the last cell was written and the wrap is pending. Only the row is kept, for
    // move() to use.
    if (best.end_col >= screen_cols) {
        st.row = st.col = -1;
        st.wrap_row = row;
    } else {
        st.row = row;
        st.col = best.end_col;
        st.wrap_row = -1;
    }
    return out;
}

}  // namespace

std::string least_sequence(const Screen& before, const Screen& after, TerminalState& st) {
    std::string out;
    // Rows go from top to bottom and share `st`, so each starts with the cursor and attribute the
    // one before it left.
    for (int r = 0; r < after.rows; ++r) out += encode_row(after.cells[r], before.cells[r], r, st);
    const bool visible = after.cursor_shape != CursorShape::hidden;
    // A hidden cursor is not moved to its place, so `st` keeps where the drawing ended.
    if (visible) {
        out += move(st, after.cursor_row, after.cursor_col);
        st.row = after.cursor_row;
        st.col = after.cursor_col;
        st.wrap_row = -1;
    }
    if (visible != st.cursor_visible) out += visible ? "\x1b[?25h" : "\x1b[?25l";
    st.cursor_visible = visible;
    return out;
}

std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st) {
    // Updates `st` just as least_sequence does, so a chain of screens has to be passed in order
    // with the same state.
    return least_sequence(before, after, st).size();
}
