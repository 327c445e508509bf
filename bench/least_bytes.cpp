// SPDX-License-Identifier: MIT
// The least-bytes model of least_bytes.h.
#include "least_bytes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/cp437.h"

namespace {

// Screen attributes hold blue in bit 0 and red in bit 2, SGR colour digits the other way round, so
// the table swaps those two bits: background 1 (blue) becomes 4, as in ESC[44m.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// In an attribute of the model: the line-drawing set is in force.
constexpr int line_bit = 0x100;

// The first entry keeps the defaults of LeastTerminal, which are those of xterm-256color.
// least_terminal hands out pointers into this table.
constexpr LeastTerminal terminals[] = {
    {},
    // These descriptions say (U8) that the line set is not shown in UTF-8.
    {"tmux-256color", false, false, false, false, "", "", "\x1b[H\x1b[J"},
    {"screen-256color", false, false, false, false, "", "", "\x1b[H\x1b[J"},
    {"linux", false, true, true, true, "", "", "\x1b[H\x1b[J"},
};

std::string glyph(std::uint8_t ch) {
    // Three bytes are enough, as the code page's characters lie below U+10000. 0xFF is turned into
    // a plain space first, so that it counts as a blank wherever the glyph is compared with " ".
    char bytes[3];
    const std::size_t n = cp437_to_utf8(ch == 0xFF ? std::uint8_t{' '} : ch, bytes);
    return std::string(bytes, n);
}

// The line-set letter of a single-line box character, or 0.
char line_letter(std::uint8_t ch) {
    switch (ch) {
        case 0xC4:
            return 'q';
        case 0xB3:
            return 'x';
        case 0xDA:
            return 'l';
        case 0xBF:
            return 'k';
        case 0xC0:
            return 'm';
        case 0xD9:
            return 'j';
        case 0xC3:
            return 't';
        case 0xB4:
            return 'u';
        case 0xC2:
            return 'w';
        case 0xC1:
            return 'v';
        case 0xC5:
            return 'n';
        default:
            return 0;
    }
}

// The mask drops the blink bit (0x80) and line_bit, so this works on a screen attribute and on a
// model attribute alike.
int bg_of(int attr) {
    return (attr >> 4) & 7;
}

// The SGR of the colours and blink from `from` (-1: unknown) to `to`.
std::string sgr_colours(int from, int to, const LeastTerminal& t) {
    if (from == to) return "";
    const int fg = to & 0x0F, bg = bg_of(to);
    const bool blink = (to & 0x80) != 0;
    std::vector<std::string> params;
    auto bg_code = [&] { return std::string("4") + char('0' + ansi[bg]); };
    if (t.eight_colours) {
        // Bright foregrounds are bold; bold and blink go off only with a reset.
        const bool bold = (fg & 8) != 0;
        auto fg_code = [&] { return std::string("3") + char('0' + ansi[fg & 7]); };
        // Bold and blink can be added to the attribute in force but are taken away only by
        // starting over, and then both colours must be stated again: 0x17 to 0x1F is just ESC[1m,
        // while 0x1F to 0x17 is ESC[0;37;44m.
        const bool reset = from < 0 || ((from & 8) != 0 && !bold) || ((from & 0x80) != 0 && !blink);
        if (reset) {
            if (from >= 0) params.push_back("0");
            if (bold) params.push_back("1");
            params.push_back(fg_code());
            params.push_back(bg_code());
            if (blink) params.push_back("5");
        } else {
            if (bold && (from & 8) == 0) params.push_back("1");
            if ((fg & 7) != (from & 7)) params.push_back(fg_code());
            if (bg != bg_of(from)) params.push_back(bg_code());
            if (blink && (from & 0x80) == 0) params.push_back("5");
        }
    } else {
        auto fg_code = [&] {
            // Foregrounds 0 to 7 use 30 to 37 and bright ones 90 to 97: 0x1E has foreground 14,
            // ansi[6] is 3, which gives 93.
            return std::string(1, fg < 8 ? '3' : '9') + char('0' + ansi[fg & 7]);
        };
        if (from < 0) {
            params = {fg_code(), bg_code()};
            if (blink) params.push_back("5");
        } else {
            if (fg != (from & 0x0F)) params.push_back(fg_code());
            if (bg != bg_of(from)) params.push_back(bg_code());
            if (blink != ((from & 0x80) != 0)) params.push_back(blink ? "5" : "25");
        }
    }
    // ESC[m without parameters would itself be a reset, so an empty list must give no sequence at
    // all.
    if (params.empty()) return "";
    std::string s = "\x1b[";
    for (std::size_t i = 0; i < params.size(); ++i) s += (i ? ";" : "") + params[i];
    return s + "m";
}

// From `from` (-1: unknown, the line set not in force) to `to`.
std::string sgr(int from, int to, const LeastTerminal& t) {
    if (from == to) return "";
    // The line bit is masked off before the colours are compared, so a change of character set
    // alone costs only smacs or rmacs.
    std::string s = sgr_colours(from < 0 ? -1 : from & 0xFF, to & 0xFF, t);
    const bool was_set = from >= 0 && (from & line_bit) != 0;
    const bool set = (to & line_bit) != 0;
    if (was_set != set) s += set ? t.smacs : t.rmacs;
    return s;
}

std::string num(int n) {
    return std::to_string(n);
}

// A column move on a row whose place is known up to the column (-1: unknown).
std::string along_row(int from_col, int col) {
    if (from_col == col) return "";
    // The absolute move is the starting candidate because it also works from an unknown column.
    // The parameter counts columns from 1, hence col + 1.
    std::string best = "\x1b[" + num(col + 1) + "G";
    if (from_col >= 0 && col > from_col) {
        // The relative move wins when its number is shorter or left out: from column 5 to 12,
        // ESC[7C takes 4 bytes and ESC[13G takes 5. On a tie the absolute move stays.
        const std::string f = col - from_col == 1 ? "\x1b[C" : "\x1b[" + num(col - from_col) + "C";
        if (f.size() < best.size()) best = f;
    }
    // On an 80-column row this is strictly shorter only for column 0, where the lone CR is one
    // byte. For other columns it at best ties with the absolute move.
    const std::string cr = "\r" + (col == 0   ? std::string()
                                   : col == 1 ? "\x1b[C"
                                              : "\x1b[" + num(col) + "C");
    if (cr.size() < best.size()) best = cr;
    return best;
}

std::string cup(int row, int col) {
    // A parameter left out counts as 1, so the first column needs no column number and the top
    // left corner needs none at all.
    if (col == 0) return row == 0 ? "\x1b[H" : "\x1b[" + num(row + 1) + "H";
    return "\x1b[" + num(row + 1) + ";" + num(col + 1) + "H";
}

// From the terminal's place to (row, col).
std::string move(const TerminalState& st, int row, int col) {
    if (st.row == row && st.col == col) return "";
    std::string best = cup(row, col);
    // A cursor waiting after the last column still has a known row, in wrap_row. Its column is
    // passed on as unknown, which rules out the relative move. With both rows at -1 only the
    // absolute position is left.
    const int at_row = st.row >= 0 ? st.row : st.wrap_row;
    const int at_col = st.row >= 0 ? st.col : -1;
    std::string s;
    if (at_row == row) {
        s = along_row(at_col, col);
    } else if (at_row >= 0 && row == at_row + 1) {
        // CR LF lands in column 0 whatever the column was, so the rest of the move is reckoned
        // from there.
        s = "\r\n" + along_row(0, col);
    } else {
        return best;
    }
    return s.size() < best.size() ? s : best;
}

// A node of the path search in encode_row: the lowest cost found so far, the node it was reached
// from and the bytes of that last step alone. The maximum cost marks a node not reached; from_k of
// -1 marks an entry into the row.
struct Step {
    std::size_t cost = std::numeric_limits<std::size_t>::max();
    int from_k = -1, from_a = -1;
    std::string bytes;
};

// The cheapest way to write the changes of one row, from the state `st`, over
// what the terminal shows (`was`; null: nothing known, every cell is written).
std::string encode_row(const std::array<Cell, screen_cols>& now,
                       const std::array<Cell, screen_cols>* was, int row, TerminalState& st,
                       const LeastTerminal& t) {
    auto blank_ch = [](std::uint8_t ch) { return ch == ' ' || ch == 0xFF; };
    // A blank shows only its background.
    auto changed = [&](int c) {
        if (c >= screen_cols) return false;
        if (was == nullptr) return true;
        const Cell a = now[c], b = (*was)[c];
        if (a == b) return false;
        // Two blanks on the same background look alike, so a blank going from 0x1F to 0x1E is no
        // change, while one going to 0x4F is.
        return !(blank_ch(a.ch) && blank_ch(b.ch) && bg_of(a.attr) == bg_of(b.attr));
    };
    int first = -1, last = -1;
    for (int c = 0; c < screen_cols; ++c)
        if (changed(c)) {
            if (first < 0) first = c;
            last = c;
        }
    // The state is left untouched here, so the next row with a change is reached from wherever the
    // cursor already stands.
    if (first < 0) return "";
    const bool line_set = !t.smacs.empty();
    std::array<std::string, screen_cols> glyphs;
    std::array<char, screen_cols> letters{};
    std::array<bool, screen_cols> blanks{};
    for (int c = 0; c < screen_cols; ++c) {
        glyphs[c] = glyph(now[c].ch);
        blanks[c] = glyphs[c] == " ";
        letters[c] = line_set ? line_letter(now[c].ch) : 0;
    }
    auto next_change = [&](int from) {
        int j = from;
        while (j <= last && !changed(j)) ++j;
        return j;  // > last: none left
    };
    // The attributes that can be in force: the one at the start, the row's own
    // (in the line set too, where it draws them), and those with a blank's
    // background put in.
    std::vector<int> attrs;
    auto add = [&](int a) {
        if (std::find(attrs.begin(), attrs.end(), a) == attrs.end()) attrs.push_back(a);
    };
    if (st.attr >= 0) add(st.attr);
    for (int c = 0; c < screen_cols; ++c) {
        add(now[c].attr);
        // A space is the same in both character sets. Letting blanks be written with the line set
        // in force avoids switching out and back between two box characters.
        if (letters[c] != 0 || (line_set && blanks[c])) add(now[c].attr | line_bit);
    }
    // The size is fixed before the loop because add lengthens the list. Combining only these first
    // entries with the blanks' backgrounds is enough: putting in another background later replaces
    // the earlier one and gives an entry already present.
    const std::size_t base = attrs.size();
    for (int c = 0; c < screen_cols; ++c)
        if (blanks[c])
            for (std::size_t i = 0; i < base; ++i)
                add((attrs[i] & (0x8F | line_bit)) | (bg_of(now[c].attr) << 4));
    const int na = static_cast<int>(attrs.size());
    auto index_of = [&](int a) {
        // A value missing from the list would come back as na, which stands for the unknown
        // attribute. So whatever is put in wants below must have been added above.
        return static_cast<int>(std::find(attrs.begin(), attrs.end(), a) - attrs.begin());
    };
    // dist[k][a]: the cursor at column k of the row (everything changed before k
    // written), attribute a in force. Column 80: waiting to wrap.
    std::vector<std::vector<Step>> dist(screen_cols + 1, std::vector<Step>(na + 1));
    const int unknown = na;  // the index of "attribute unknown"
    auto relax = [&](int k, int a, std::size_t cost, int fk, int fa, std::string bytes) {
        Step& s = dist[k][a];
        // On equal costs the step found first stays, which makes the order of the calls decide
        // which of several equally short sequences is produced.
        if (cost < s.cost) s = {cost, fk, fa, std::move(bytes)};
    };
    const int a0 = st.attr >= 0 ? index_of(st.attr) : unknown;
    // Entering the row: at its first change, or at its start (carriage return).
    for (int k : {first, 0, st.row == row ? st.col : -1}) {
        // Entering past the first change would leave it unwritten. Entering before it can pay: for
        // a first change in column 1 of the next row, CR LF and one rewritten character take 3
        // bytes, CR LF and ESC[C take 5.
        if (k < 0 || k > first) continue;
        const std::string m = move(st, row, k);
        relax(k, a0, m.size(), -1, -1, m);
    }
    // The end is kept apart from dist because an erase can complete the row while the cursor stays
    // at its column. Here attr is an index into attrs, not an attribute value.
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
    // Each relax below goes to a higher column, so one pass from left to right is exact: when a
    // column is visited its costs are final, and the reference s is not overwritten while in use.
    for (int k = 0; k <= screen_cols; ++k) {
        for (int ai = 0; ai <= na; ++ai) {
            const Step& s = dist[k][ai];
            if (s.cost == std::numeric_limits<std::size_t>::max()) continue;
            const int a = ai == unknown ? -1 : attrs[ai];
            if (k > last) {
                finish(k, ai, ai, s.cost, k, "");
                continue;
            }
            const int j = next_change(k);
            // Cell k is unchanged here, so it may be skipped. The code below still tries writing
            // it again, which is cheaper for a gap of one blank: 1 byte against 3 for ESC[C.
            if (j > k) {
                const std::string m = along_row(k, j);
                relax(j, ai, s.cost + m.size(), k, ai, m);
            }
            const Cell c = now[k];
            const bool blank = blanks[k];
            // The attributes the cell can be written in.
            std::vector<int> wants = {c.attr};
            if (letters[k] != 0 || (line_set && blank)) wants.push_back(c.attr | line_bit);
            // A blank may keep the foreground and blink in force and take only its own background:
            // with 0x1F in force, a blank of 0x4E is written in 0x4F for ESC[41m, 5 bytes instead
            // of 8 for both colours.
            if (blank && a >= 0) wants.push_back((a & (0x8F | line_bit)) | (bg_of(c.attr) << 4));
            int run = 1;
            while (k + run < screen_cols &&
                   (now[k + run] == c ||
                    (blank && blanks[k + run] && bg_of(now[k + run].attr) == bg_of(c.attr))))
                ++run;
            // Runs of exactly equal cells, for repeating.
            int same = 1;
            while (k + same < screen_cols && now[k + same] == c) ++same;
            for (int want : wants) {
                const int wi = index_of(want);
                const std::string set = sgr(a, want, t);
                const std::string g = (want & line_bit) != 0 && letters[k] != 0
                                          ? std::string(1, letters[k])
                                          : glyphs[k];
                relax(k + 1, wi, s.cost + set.size() + g.size(), k, ai, set + g);
                if (g.size() == 1 && t.rep) {
                    // Either the whole run is repeated or it is cut at the row's last change. A
                    // length of 1 is the plain write above.
                    for (int n : {same, std::min(same, last - k + 1)}) {
                        if (n < 2) continue;
                        const std::string r = set + g + "\x1b[" + num(n - 1) + "b";
                        relax(k + n, wi, s.cost + r.size(), k, ai, r);
                    }
                }
                // Without bce only the blanks in the normal background are erased.
                if (blank && (t.bce || bg_of(c.attr) == 0)) {
                    // ESC[K (3 bytes) clears up to the edge of the row, so it is allowed only if
                    // the blanks on this background reach that edge. It completes the row, with
                    // the cursor still at k.
                    if (k + run == screen_cols)
                        finish(k, ai, wi, s.cost + set.size() + 3, k, set + "\x1b[K");
                    if (!t.ech) continue;
                    for (int n : {run, std::min(run, last - k + 1)}) {
                        if (n < 1) continue;
                        const std::string e = set + "\x1b[" + num(n) + "X";
                        // Erasing does not move the cursor, so the way to the next change is paid
                        // from k, not from the end of the erased run.
                        const int after = next_change(k + n);
                        if (after > last) {
                            finish(k, ai, wi, s.cost + e.size(), k, e);
                        } else {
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
    // The steps are followed back until from_k is -1, the entry into the row. They are collected
    // last first, hence the reversed loop that joins them.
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
    // After a character in the last column the place is given up except for the row, which lets
    // move still use CR or CR LF from there.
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

std::string finish_cursor(const Screen& after, TerminalState& st) {
    std::string out;
    const bool visible = after.cursor_shape != CursorShape::hidden;
    // A hidden cursor is left where the last write put it, and st keeps that place for the next
    // update.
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

}  // namespace

const LeastTerminal* least_terminal(std::string_view name) {
    for (const auto& t : terminals)
        if (t.name == name) return &t;
    return nullptr;
}

std::string least_sequence(const Screen& before, const Screen& after, TerminalState& st,
                           const LeastTerminal& term) {
    std::string out;
    // The rows share st, so the order matters: each row starts from the place and attribute the
    // one above left behind.
    for (int r = 0; r < after.rows; ++r)
        out += encode_row(after.cells[r], &before.cells[r], r, st, term);
    return out + finish_cursor(after, st);
}

std::size_t least_bytes(const Screen& before, const Screen& after, TerminalState& st,
                        const LeastTerminal& term) {
    return least_sequence(before, after, st, term).size();
}

std::string least_first_frame(const Screen& after, TerminalState& st, const LeastTerminal& term) {
    // Each candidate starts from this copy, so that one trial does not affect the next. Only the
    // winner's state is stored in st.
    const TerminalState start = st;
    std::string best;
    TerminalState best_state;
    auto consider = [&](int clear_attr) {
        TerminalState s = start;
        std::string out;
        Screen cleared;
        if (clear_attr >= 0) {
            // The colours must come before the clear, because the terminal fills the screen with
            // the background in force. After that the screen is known to hold blanks in
            // clear_attr, and only cells differing from them are written.
            out = sgr(s.attr, clear_attr, term);
            s.attr = clear_attr;
            for (auto& r : cleared.cells) r.fill(Cell{' ', static_cast<TextAttr>(clear_attr)});
        }
        out += term.clear;
        // The clear sequences in the table begin with ESC[H, so the cursor is known to be at the
        // top left.
        s.row = s.col = 0;
        s.wrap_row = -1;
        for (int r = 0; r < after.rows; ++r)
            out += encode_row(after.cells[r], clear_attr >= 0 ? &cleared.cells[r] : nullptr, r, s,
                              term);
        out += finish_cursor(after, s);
        if (best.empty() || out.size() < best.size()) {
            best = out;
            best_state = s;
        }
    };
    if (term.bce) {
        // Cleared in the background of any blank of the screen.
        std::array<bool, 256> seen{};
        for (int r = 0; r < after.rows; ++r)
            for (const Cell c : after.cells[r])
                if ((c.ch == ' ' || c.ch == 0xFF) && !seen[c.attr]) {
                    seen[c.attr] = true;
                    consider(c.attr);
                }
    }
    // This is reached without bce or when the screen has no blank. A candidate contains at least
    // the clear sequence, so an empty best means that none was tried.
    if (best.empty()) consider(-1);
    st = best_state;
    return best;
}
