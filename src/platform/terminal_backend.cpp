// SPDX-License-Identifier: MIT
// The ncursesw backend: draws the screen model (only the cells that changed),
// reads keys through the key decoder, and gives the terminal back on every way out.
#include "platform/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/changed_spans.h"
#include "platform/colour_map.h"
#include "platform/colour_pairs.h"
#include "platform/cp437.h"
#include "platform/glyph_map.h"
#include "platform/key_decoder.h"
#include "platform/row_fold.h"
#include "platform/size_notice.h"
#include "platform/terminal_output.h"
#include "platform/terminal_probe.h"
#include "platform/terminal_signals.h"

namespace {

constexpr int escape_delay_ms = 25;  // Esc arrives at once, not after a second
constexpr std::size_t max_burst = 4096;

bool no_color_requested() {
    const char* v = std::getenv("NO_COLOR");
    return v != nullptr && v[0] != 0;
}

bool locale_is_utf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

ColourMode mode_for(int colours, int pairs) {
    if (colours >= 16 && pairs >= pairs_needed(ColourMode::colours16)) return ColourMode::colours16;
    if (colours >= 8 && pairs >= pairs_needed(ColourMode::colours8)) return ColourMode::colours8;
    return ColourMode::monochrome;
}

chtype line_character(LineGlyph g) {
    switch (g) {
        case LineGlyph::hline:
            return ACS_HLINE;
        case LineGlyph::vline:
            return ACS_VLINE;
        case LineGlyph::ulcorner:
            return ACS_ULCORNER;
        case LineGlyph::urcorner:
            return ACS_URCORNER;
        case LineGlyph::llcorner:
            return ACS_LLCORNER;
        case LineGlyph::lrcorner:
            return ACS_LRCORNER;
        case LineGlyph::ltee:
            return ACS_LTEE;
        case LineGlyph::rtee:
            return ACS_RTEE;
        case LineGlyph::ttee:
            return ACS_TTEE;
        case LineGlyph::btee:
            return ACS_BTEE;
        case LineGlyph::plus:
            return ACS_PLUS;
        case LineGlyph::ckboard:
            return ACS_CKBOARD;
        case LineGlyph::block:
            return ACS_BLOCK;
        case LineGlyph::none:
            break;
    }
    return ' ';
}

class TerminalBackend final : public Backend {
  public:
    explicit TerminalBackend(bool monochrome) : forced_monochrome_(monochrome) {
        // Decided now, from the terminal description, because the program asks
        // before its first screen; the terminal itself is not touched yet.
        if (forced_monochrome_ || no_color_requested()) {
            mode_ = ColourMode::monochrome;
        } else {
            TerminalColours t = probe_terminal_colours();
            mode_ = mode_for(t.colours, t.pairs);
        }
        burst_.reserve(64);
        decoded_.reserve(64);
    }
    ~TerminalBackend() override { shutdown(); }
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& s) override;
    void present_last(const Screen& s) override {
        if (state_ == State::up) present(s);
    }
    std::optional<KeyCode> read_key() override;
    void discard_typeahead() override;
    void bell() override;
    bool monochrome() const override { return mode_ == ColourMode::monochrome; }
    int display_rows() const override { return 25; }
    bool owns_terminal() const override { return state_ == State::up; }
    void shutdown() override;

  private:
    enum class State { not_started, up, finished };

    bool start();
    [[noreturn]] void fail_to_start(const std::string& why);
    [[noreturn]] void end_by_signal(int sig);
    void render();
    // A terminal one row short shows the screen with a row folded away (fold_).
    bool too_small() const {
        return (LINES < shown_.rows && !folds_a_row(shown_.rows, LINES)) || COLS < screen_cols;
    }
    // The terminal row showing a screen row: -1 for the row folded away.
    int terminal_row(int screen_row) const { return fold_.terminal_row(screen_row); }
    void draw_notice();
    void draw_cells(int row, int first, int last);
    bool can_write(const ChangedSpans& spans) const;
    void write_spans(const Screen& now, const std::array<Cell, screen_cols>* before);
    void write_cells(const std::array<Cell, screen_cols>& now,
                     const std::array<Cell, screen_cols>& before, int row, int first, int last);
    void write_cursor();
    void library_drew();
    TerminalLook look_of(TextAttr attr) const;
    struct Glyph {
        char bytes[3] = {};
        std::size_t size = 0;
        bool line_set = false;
        bool blank = false;  // shows as a space: may be erased instead
    };
    Glyph glyph_of(Cell c) const;
    void place_cursor();
    void set_cursor(CursorShape shape);
    void reset_cursor_shape();
    void take_burst(std::vector<InputEvent>& burst);
    bool wait_for_input();
    void act_on(const std::vector<DecodedKey>& decoded);
    void on_notice_key(KeyCode key);
    void suspend();
    void continued();

    bool forced_monochrome_;
    ColourMode mode_ = ColourMode::monochrome;
    bool utf8_ = true;
    State state_ = State::not_started;
    SCREEN* terminal_ = nullptr;
    KeyDecoder decoder_;
    // The events of a burst and the keys they decode to, kept from key to key so
    // that reading a key allocates nothing.
    std::vector<InputEvent> burst_;
    std::vector<DecodedKey> decoded_;
    sigset_t wake_signals_ = wakeup_signals();
    bool drained_ = false;  // the library holds nothing of the last burst
    std::deque<KeyCode> pending_;

    // The screen as the program last presented it, which the terminal shows
    // unless a redraw is due or the notice is up.
    Screen shown_;
    ChangedSpans spans_;      // the spans of the update being written
    RowFold fold_;            // the row left out on a terminal one row short
    bool redraw_all_ = true;  // the terminal's contents are not known cell by cell
    bool notice_up_ = false;
    bool notice_asking_ = false;            // the notice asks whether to leave without saving
    int visibility_ = -1;                   // the cursor visibility last set (-1: not known)
    const char* shape_sequence_ = nullptr;  // sets the cursor shape (DECSCUSR), if known
    const char* shape_reset_ = nullptr;     // gives the terminal's own shape back
    int idle_wakeups_ = 0;
    bool auto_right_margin_ = true;
    bool wrap_glitch_ = false;
    TerminalOutput output_;  // writes the changes of each update itself, when it can
    ColourPairs pairs_;
    TerminalLook look_;  // the look of the run being written
};

bool TerminalBackend::start() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        fail_to_start(
            "the screen needs a terminal on standard input and output; "
            "use --keys FILE to run without one");
    save_terminal_modes();
    // Only the character type follows the user's locale (numbers and texts stay
    // as the program writes them), and only when it is UTF-8: there the byte
    // classes are those of the C locale, so the program's own character tests do
    // not change. Any other locale is drawn in ASCII and line characters, which
    // need no locale at all.
    std::setlocale(LC_CTYPE, "");
    utf8_ = locale_is_utf8();
    if (!utf8_) std::setlocale(LC_CTYPE, "C");
    install_terminal_signal_handlers();
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) {
        restore_terminal_signal_handlers();
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            fail_to_start("TERM is not set; set it to your terminal's type (xterm-256color, say)");
        fail_to_start(std::string("cannot use the terminal type '") + term + "'");
    }
    set_term(terminal_);
    // A terminal that cannot place the cursor (TERM=dumb, as in an editor's
    // shell window) would show nothing at all while the program waits for keys.
    const char* cursor_address = tigetstr("cup");
    if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(terminal_);
        terminal_ = nullptr;
        restore_terminal_signal_handlers();
        const char* term = std::getenv("TERM");
        fail_to_start(std::string("the terminal type '") + (term ? term : "") +
                      "' cannot place the cursor; set TERM to your terminal's type");
    }
    state_ = State::up;
    set_terminal_up(true);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // All eight bits of every byte: the decoder reads UTF-8 itself.
    meta(stdscr, TRUE);
    set_escdelay(escape_delay_ms);

    if (mode_ != ColourMode::monochrome) {
        if (!has_colors() || start_color() == ERR) {
            mode_ = ColourMode::monochrome;
        } else {
            // The fewer colours of what the description said and what the
            // library found.
            mode_ = std::max(mode_, mode_for(COLORS, COLOR_PAIRS));
            // Pair 0 (blank space, the notice) is white on black, not the theme's.
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            pairs_.prepare(mode_);
        }
    }

    // Keys the terminal description lacks, and the extended ones it names.
    // A sequence the description gives a number of its own (TERM=linux calls
    // ESC [ Z "kcbt2") keeps it, and the decoder learns the number.
    for (const auto& f : fallback_sequences()) {
        std::string seq(f.sequence);
        const int existing = key_defined(seq.c_str());
        if (existing == 0)
            define_key(seq.c_str(), f.code);
        else if (existing > 0 && !decoder_.knows(existing))
            decoder_.add_extended_key(existing, f.code);
    }
    for (const auto& e : extended_key_names()) {
        std::string name(e.capability);
        const char* seq = tigetstr(name.c_str());
        if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) continue;
        const int code = key_defined(seq);
        if (code > 0) decoder_.add_extended_key(code, e.code);
    }

    auto capability = [](const char* name) -> const char* {
        const char* v = tigetstr(name);
        return v == reinterpret_cast<char*>(-1) ? nullptr : v;
    };
    shape_sequence_ = capability("Ss");
    shape_reset_ = capability("Se");
    auto_right_margin_ = tigetflag("am") > 0;
    wrap_glitch_ = tigetflag("xenl") > 0;
    if (shape_sequence_ == nullptr || shape_reset_ == nullptr)
        shape_sequence_ = shape_reset_ = nullptr;
    TerminalLook normal;
    if (mode_ != ColourMode::monochrome) {
        normal.foreground = terminal_colour(7);
        normal.background = terminal_colour(0);
    }
    output_.start(normal, COLS);
    clear_crash_reset();
    for (const char* cap : {"sgr0", "cnorm", "Se", "rmkx", "rmcup"})
        add_crash_reset_capability(cap);
    redraw_all_ = true;
    visibility_ = -1;
    return true;
}

void TerminalBackend::fail_to_start(const std::string& why) {
    state_ = State::finished;
    std::fprintf(stderr, "vantoly: %s\n", why.c_str());
    platform_exit(1);
}

void TerminalBackend::shutdown() {
    if (state_ != State::up) {
        state_ = State::finished;
        return;
    }
    output_.give_back();
    reset_cursor_shape();
    curs_set(1);
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    set_terminal_up(false);
    restore_terminal_signal_handlers();
    state_ = State::finished;
}

void TerminalBackend::end_by_signal(int sig) {
    shutdown();
    platform_exit(128 + sig);
}

void TerminalBackend::present(const Screen& s) {
    if (state_ == State::finished) return;
    if (state_ == State::not_started) start();
    if (s.rows != shown_.rows) {
        shown_ = s;
        shown_.rows = std::clamp(shown_.rows, 1, max_screen_rows);
        redraw_all_ = true;
    }
    // Another row to fold moves the rows between the two: everything is drawn again.
    const RowFold fold = choose_row_fold(s, LINES);
    if (!(fold == fold_)) {
        fold_ = fold;
        redraw_all_ = true;
    }
    if (redraw_all_ || notice_up_ || too_small()) {
        s.copy_changes_to(shown_);
        render();
        return;
    }
    // Only the rows the program wrote since the last update are looked at.
    find_changed_spans(s, shown_, spans_);
    if (output_.usable()) {
        if (can_write(spans_)) {
            write_spans(s, nullptr);
            return;
        }
        s.copy_changes_to(shown_);
        redraw_all_ = true;
        render();
        return;
    }
    s.copy_changes_to(shown_);
    for (int i = 0; i < spans_.count; ++i)
        if (terminal_row(spans_.spans[i].row) >= 0)
            draw_cells(spans_.spans[i].row, spans_.spans[i].first, spans_.spans[i].last);
    place_cursor();
    refresh();
    library_drew();
}

// Draws the whole screen again (after a resize, a suspend, the notice).
void TerminalBackend::render() {
    output_.set_columns(COLS);
    fold_ = choose_row_fold(shown_, LINES);  // the terminal may have been resized
    if (too_small()) {
        output_.give_back();
        if (output_.usable()) clearok(curscr, TRUE);
        draw_notice();
        refresh();
        library_drew();
        return;
    }
    notice_asking_ = false;
    if (output_.usable()) {
        // The library's copy of the terminal's contents is stale after our own
        // writes: it clears and draws everything.
        output_.give_back();
        clearok(curscr, TRUE);
        // The library clears the terminal, and the cells are written here,
        // which costs a good deal less than the library's drawing of them.
        attrset(A_NORMAL);
        erase();
        refresh();
        library_drew();
        find_spans_from_blank(shown_, spans_);
        if (can_write(spans_)) {
            static const std::array<Cell, screen_cols> blank{};
            write_spans(shown_, &blank);
            notice_up_ = false;
            redraw_all_ = false;
            return;
        }
    }
    // A larger terminal shows the screen at the top-left, blank elsewhere.
    attrset(A_NORMAL);
    erase();
    for (int r = 0; r < shown_.rows; ++r)
        if (terminal_row(r) >= 0) draw_cells(r, 0, screen_cols - 1);
    notice_up_ = false;
    redraw_all_ = false;
    place_cursor();
    refresh();
    library_drew();
}

void TerminalBackend::library_drew() {
    int y = 0, x = 0;
    getyx(stdscr, y, x);
    output_.library_left(y, x);
}

TerminalLook TerminalBackend::look_of(TextAttr attr) const {
    const CellStyle st = cell_style(attr, mode_);
    TerminalLook look;
    look.bold = st.bold;
    look.blink = st.blink;
    look.reverse = st.reverse;
    if (mode_ == ColourMode::colours16) {
        look.foreground = terminal_colour(attr & 0x0F);
        look.background = terminal_colour((attr >> 4) & 0x07);
    } else if (mode_ == ColourMode::colours8) {
        look.foreground = terminal_colour(attr & 0x07);
        look.background = terminal_colour((attr >> 4) & 0x07);
    }
    return look;
}

// Writing the terminal's last cell can scroll it where the margin wraps at once:
// then the library, which knows how to avoid that, draws the update.
bool TerminalBackend::can_write(const ChangedSpans& spans) const {
    if (!auto_right_margin_ || wrap_glitch_) return true;
    for (int i = 0; i < spans.count; ++i)
        if (terminal_row(spans.spans[i].row) == LINES - 1 && spans.spans[i].last == COLS - 1)
            return false;
    return true;
}

// Writes the spans found (spans_) of `now`, each over what the terminal shows
// there (the screen last shown, or `before` for every row when the terminal
// was just cleared), then the cursor.
void TerminalBackend::write_spans(const Screen& now, const std::array<Cell, screen_cols>* before) {
    for (int i = 0; i < spans_.count; ++i) {
        const ChangedSpan sp = spans_.spans[i];
        auto& shown_row = shown_.cells[sp.row];
        if (const int row = terminal_row(sp.row); row >= 0)
            write_cells(now.cells[sp.row], before != nullptr ? *before : shown_row, row, sp.first,
                        sp.last);
        if (&now != &shown_)
            std::copy(now.cells[sp.row].begin() + sp.first, now.cells[sp.row].begin() + sp.last + 1,
                      shown_row.begin() + sp.first);
    }
    shown_.cursor_row = now.cursor_row;
    shown_.cursor_col = now.cursor_col;
    shown_.cursor_shape = now.cursor_shape;
    write_cursor();
}

void TerminalBackend::write_cursor() {
    const bool cursor_shown = shown_.contains(shown_.cursor_row, shown_.cursor_col) &&
                              terminal_row(shown_.cursor_row) >= 0;
    if (cursor_shown) output_.move_to(terminal_row(shown_.cursor_row), shown_.cursor_col);
    output_.flush();
    set_cursor(cursor_shown ? shown_.cursor_shape : CursorShape::hidden);
}

// What the terminal is sent for a cell's character.
TerminalBackend::Glyph TerminalBackend::glyph_of(Cell c) const {
    Glyph g;
    if (utf8_) {
        // 0xFF is the PC's blank too; drawn as a space it copies as one.
        g.size = cp437_to_utf8(c.ch == 0xFF ? std::uint8_t{' '} : c.ch, g.bytes);
    } else {
        const NarrowGlyph n = narrow_glyph(c.ch);
        g.bytes[0] = n.ascii;
        g.size = 1;
        if (n.line != LineGlyph::none) {
            const chtype ch = line_character(n.line);
            g.line_set = (ch & A_ALTCHARSET) != 0;
            g.bytes[0] = static_cast<char>(ch & A_CHARTEXT);
        }
    }
    g.blank = g.size == 1 && g.bytes[0] == ' ' && !g.line_set;
    return g;
}

// Writes the cells of `now` from first to last over `before` (what the terminal
// shows there), a run of equal cells at a time, each in the cheapest way the
// terminal offers: written out, repeated, or erased.
void TerminalBackend::write_cells(const std::array<Cell, screen_cols>& now,
                                  const std::array<Cell, screen_cols>& before, int row, int first,
                                  int last) {
    int col = first;
    int look_attr = -1;  // the attribute of the cells written last on this row
    while (col <= last) {
        if (now[col] == before[col]) {
            // Unchanged cells are passed with a cursor move, or written over
            // when that is shorter (in the look already in force).
            int end = col;
            int over = 0;
            bool same_look = true;
            while (end <= last && now[end] == before[end]) {
                over += static_cast<int>(glyph_of(now[end]).size);
                same_look = same_look && now[end].attr == look_attr;
                ++end;
            }
            if (!same_look || static_cast<std::size_t>(over) >= output_.move_cost(row, end)) {
                col = end;
                continue;
            }
        }
        const Cell c = now[col];
        int full = 1;  // equal cells from col to the end of the row
        while (col + full < screen_cols && now[col + full] == c) ++full;
        const int count = std::min(full, last - col + 1);
        if (c.attr != look_attr) {
            look_ = look_of(c.attr);
            look_attr = c.attr;
        }
        const Glyph g = glyph_of(c);
        TerminalLook look = look_;
        look.line_set = g.line_set;
        // Where the next change of this row is, after the run.
        int next = col + count;
        while (next <= last && now[next] == before[next]) ++next;
        const bool more = next <= last;
        output_.move_to(row, col);
        enum class Way { write, repeat, erase_chars, erase_line } way = Way::write;
        std::size_t best = g.size * static_cast<std::size_t>(count);
        // Only a character of one byte is repeated: some terminals that take the
        // sequence repeat nothing after a character of several bytes.
        if (count >= 2 && output_.can_repeat() && !g.line_set && g.size == 1) {
            const std::size_t cost = g.size + output_.repeat_cost(count);
            if (cost < best) best = cost, way = Way::repeat;
        }
        if (g.blank && output_.can_erase(look)) {
            // Erasing leaves the cursor where it is: the next change costs a move.
            const int gap = next - col;
            const std::size_t after = more ? static_cast<std::size_t>(gap >= 10 ? 5 : 4) : 0;
            if (col + full == screen_cols) {
                const std::size_t cost = output_.erase_cost(0) + after;
                if (cost < best) best = cost, way = Way::erase_line;
            }
            const std::size_t cost = output_.erase_cost(count) + after;
            if (cost < best) best = cost, way = Way::erase_chars;
        }
        output_.set_look(look);
        const std::string_view bytes(g.bytes, g.size);
        switch (way) {
            case Way::write:
                for (int i = 0; i < count; ++i) output_.put(bytes, 1);
                break;
            case Way::repeat:
                output_.put_repeated(bytes, count);
                break;
            case Way::erase_chars:
                output_.erase(count);
                break;
            case Way::erase_line:
                output_.erase(0);
                return;  // the rest of the row is this blank
        }
        col += count;
    }
}

void TerminalBackend::draw_cells(int row, int first, int last) {
    const int n = last - first + 1;
    if (utf8_) {
        std::array<cchar_t, screen_cols> line{};
        for (int i = 0; i < n; ++i) {
            const Cell c = shown_.cells[row][first + i];
            const CellStyle st = cell_style(c.attr, mode_);
            pairs_.use(st.pair);
            const attr_t a =
                (st.bold ? A_BOLD : 0) | (st.blink ? A_BLINK : 0) | (st.reverse ? A_REVERSE : 0);
            // 0xFF is the PC's blank too; drawn as a space it copies as one.
            wchar_t wc[2] = {c.ch == 0xFF ? L' ' : static_cast<wchar_t>(cp437_to_unicode(c.ch)),
                             L'\0'};
            setcchar(&line[i], wc, a, st.pair, nullptr);
        }
        // Writes in place without wrapping or scrolling, the bottom-right cell too.
        mvadd_wchnstr(terminal_row(row), first, line.data(), n);
    } else {
        std::array<chtype, screen_cols> line{};
        for (int i = 0; i < n; ++i) {
            const Cell c = shown_.cells[row][first + i];
            const CellStyle st = cell_style(c.attr, mode_);
            pairs_.use(st.pair);
            const NarrowGlyph g = narrow_glyph(c.ch);
            chtype ch =
                g.line != LineGlyph::none ? line_character(g.line) : static_cast<chtype>(g.ascii);
            ch |= (st.bold ? A_BOLD : 0) | (st.blink ? A_BLINK : 0) | (st.reverse ? A_REVERSE : 0);
            ch |= COLOR_PAIR(st.pair);
            line[i] = ch;
        }
        mvaddchnstr(terminal_row(row), first, line.data(), n);
    }
}

void TerminalBackend::draw_notice() {
    if (!notice_up_ || redraw_all_) {
        attrset(A_NORMAL);
        erase();
        // A 25-row screen is shown on 24 rows too, with a row folded away.
        const int need_rows =
            folds_a_row(shown_.rows, shown_.rows - 1) ? shown_.rows - 1 : shown_.rows;
        const std::vector<std::string> lines =
            size_notice_lines(COLS, LINES, screen_cols, need_rows, notice_asking_);
        const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int len = static_cast<int>(lines[i].size());
            mvaddnstr(top + static_cast<int>(i), std::max(0, (COLS - len) / 2), lines[i].c_str(),
                      std::min(len, COLS));
        }
        notice_up_ = true;
        redraw_all_ = false;
    }
    set_cursor(CursorShape::hidden);
}

void TerminalBackend::set_cursor(CursorShape shape) {
    const int v = shape == CursorShape::hidden ? 0 : shape == CursorShape::block ? 2 : 1;
    if (v == visibility_) return;
    // Some descriptions (tmux, screen) make the cursor "very visible" without
    // showing a hidden one: it is shown normally first.
    if (v == 2 && visibility_ != 1) curs_set(1);
    if (curs_set(v) == ERR && v == 2) curs_set(1);
    // Terminals that can set the cursor's shape show insert mode as a block and
    // overtype as an underline, as the PC did.
    if (v != 0 && shape_sequence_ != nullptr) {
        output_.capability(tiparm(shape_sequence_, v == 2 ? 2 : 4));
        output_.flush();
    }
    visibility_ = v;
}

void TerminalBackend::place_cursor() {
    if (!shown_.contains(shown_.cursor_row, shown_.cursor_col) ||
        terminal_row(shown_.cursor_row) < 0) {
        set_cursor(CursorShape::hidden);
        return;
    }
    move(terminal_row(shown_.cursor_row), shown_.cursor_col);
    set_cursor(shown_.cursor_shape);
}

void TerminalBackend::reset_cursor_shape() {
    if (shape_reset_ != nullptr) putp(shape_reset_);
}

void TerminalBackend::bell() {
    if (state_ == State::up) beep();
}

void TerminalBackend::discard_typeahead() {
    pending_.clear();
    if (state_ == State::up) flushinp();
}

// Reads everything that has arrived, without waiting for more.
void TerminalBackend::take_burst(std::vector<InputEvent>& burst) {
    burst.clear();
    drained_ = false;
    wtimeout(stdscr, 0);
    bool resized = false;
    while (burst.size() < max_burst) {
        // After a resize the library redraws on its own as it reads.
        if (resized && is_wintouched(stdscr)) output_.give_back();
        // Bytes, not the locale's characters: the key decoder reads UTF-8 whatever
        // the locale says, so a C or POSIX locale loses no accented letter, and a
        // byte that is not UTF-8 never costs the bytes after it.
        const int ch = wgetch(stdscr);
        if (ch == ERR) {
            drained_ = true;
            return;
        }
        const bool is_key = ch > 0xFF;
        burst.push_back({is_key, static_cast<std::uint32_t>(ch)});
        if (ch == KEY_RESIZE) resized = true;
        // A printable ASCII character, Enter or Tab is never the start of a sequence
        // the library holds back (nor inside a UTF-8 character): with nothing more
        // from the terminal, the burst is complete without asking the library again.
        const bool plain = ch == '\r' || ch == '\t' || (ch >= 0x20 && ch < 0x7F);
        if (plain) {
            pollfd more{STDIN_FILENO, POLLIN, 0};
            if (::poll(&more, 1, 0) == 0) {
                drained_ = true;
                return;
            }
        }
    }
}

// Waits until input arrives or a signal comes. False when the terminal is gone.
bool TerminalBackend::wait_for_input() {
    sigset_t previous;
    // The signals are held back from the check of the flags to the start of the
    // wait, and let through only inside it, so none is missed.
    sigprocmask(SIG_BLOCK, &wake_signals_, &previous);
    int r = 1;
    if (!any_signal_pending()) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(STDIN_FILENO, &readable);
        r = ::pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &previous);
    }
    const int wait_errno = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return !(r < 0 && wait_errno == EBADF);
}

void TerminalBackend::act_on(const std::vector<DecodedKey>& decoded) {
    for (const auto& d : decoded) {
        switch (d.action) {
            case KeyAction::key:
                // Keys typed while the notice hides the screen would act unseen;
                // only the notice's own keys act there.
                if (!notice_up_)
                    pending_.push_back(d.code);
                else
                    on_notice_key(d.code);
                break;
            case KeyAction::resize:
                redraw_all_ = true;
                render();
                drained_ = false;
                break;
            case KeyAction::suspend:
                suspend();
                break;
            case KeyAction::refused:
                if (!notice_up_) platform_bell();
                break;
        }
    }
}

// q or Ctrl-C at the size notice ends the program, after asking when that would
// lose answers.
void TerminalBackend::on_notice_key(KeyCode key) {
    switch (size_notice_key(key, notice_asking_, leaving_loses_answers())) {
        case NoticeAction::none:
            break;
        case NoticeAction::redraw:
            redraw_all_ = true;
            render();
            break;
        case NoticeAction::leave:
            shutdown();
            platform_exit(0);
    }
}

// Ctrl-Z: the program has no use for it as a key, so it does what it does in a
// shell: the terminal is given back, the program stops as a job, and on resume
// the whole screen is drawn again. Started where no shell can resume it (its
// process group is orphaned), the stop does not happen and the screen returns.
void TerminalBackend::suspend() {
    output_.give_back();
    reset_cursor_shape();
    endwin();
    set_terminal_up(false);
    struct sigaction dfl {
    }, previous{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &previous);
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &previous, nullptr);
    set_terminal_up(true);
    // The continue that ended the stop needs nothing more than this redraw.
    (void)take_pending_continue();
    clearok(curscr, TRUE);
    redraw_all_ = true;
    visibility_ = -1;
    render();
    // The library's next read puts the keypad mode back.
    drained_ = false;
}

// Continued after a stop that was not the program's own (SIGSTOP): the shell may
// have written over the screen and changed the terminal's modes meanwhile.
void TerminalBackend::continued() {
    output_.give_back();
    reset_prog_mode();
    clearok(curscr, TRUE);
    redraw_all_ = true;
    visibility_ = -1;
    render();
    // The library's next read puts the keypad mode back.
    drained_ = false;
}

std::optional<KeyCode> TerminalBackend::read_key() {
    if (state_ != State::up) return std::nullopt;
    for (;;) {
        if (!pending_.empty()) {
            const KeyCode k = pending_.front();
            pending_.pop_front();
            return k;
        }
        if (const int sig = pending_ending_signal(); sig != 0) end_by_signal(sig);
        // A stop sent from outside (kill -TSTP) is taken as Ctrl-Z is.
        if (take_pending_stop()) suspend();
        if (take_pending_continue()) continued();
        // When the last burst was read to its end, everything typed since is
        // still to come through the terminal: it is waited for at once.
        if (!drained_) {
            take_burst(burst_);
            if (!burst_.empty()) {
                idle_wakeups_ = 0;
                decoder_.decode(burst_, decoded_);
                act_on(decoded_);
                continue;
            }
        }
        drained_ = false;
        // Woken for input that gives nothing, again and again: the terminal has
        // hung up (a closed window whose hangup signal did not reach us).
        if (!wait_for_input() || ++idle_wakeups_ > 1000) end_by_signal(SIGHUP);
    }
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(bool monochrome) {
    return std::make_unique<TerminalBackend>(monochrome);
}
