// SPDX-License-Identifier: MIT
// Taking the terminal over and giving it back, and reading its input.
#include "platform/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/colour_map.h"
#include "platform/terminal_param.h"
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

// The library's terminal, while the session has it.
SCREEN* library_screen = nullptr;

const char* string_capability(const char* name) {
    const char* v = tigetstr(name);
    return v == reinterpret_cast<char*>(-1) ? nullptr : v;
}

// Whether the terminal shows its line-drawing set in a UTF-8 locale: the Linux
// console does not, and a description can say so itself (U8).
bool line_set_works_in_utf8() {
    if (const int u8 = tigetnum("U8"); u8 >= 0) return u8 == 0;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strstr(term, "linux") == nullptr;
}

}  // namespace

TerminalSession::TerminalSession(bool monochrome)
    : forced_monochrome_(monochrome), wake_signals_(wakeup_signals()) {
    // Decided now, from the terminal description, because the program asks
    // before its first screen; the terminal itself is not touched yet.
    if (forced_monochrome_ || no_color_requested()) {
        mode_ = ColourMode::monochrome;
    } else {
        TerminalColours t = probe_terminal_colours();
        mode_ = mode_for(t.colours, t.pairs);
    }
    burst_.reserve(64);
}

int TerminalSession::rows() const {
    return LINES;
}
int TerminalSession::columns() const {
    return COLS;
}

void TerminalSession::start() {
    if (state_ != State::not_started) return;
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
    library_screen = newterm(nullptr, stdout, stdin);
    if (library_screen == nullptr) {
        restore_terminal_signal_handlers();
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            fail_to_start("TERM is not set; set it to your terminal's type (xterm-256color, say)");
        fail_to_start(std::string("cannot use the terminal type '") + term + "'");
    }
    set_term(library_screen);
    // A terminal that cannot place the cursor (TERM=dumb, as in an editor's
    // shell window) would show nothing at all while the program waits for keys.
    if (string_capability("cup") == nullptr) {
        endwin();
        delscreen(library_screen);
        library_screen = nullptr;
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
        const char* seq = string_capability(name.c_str());
        if (seq == nullptr) continue;
        const int code = key_defined(seq);
        if (code > 0) decoder_.add_extended_key(code, e.code);
    }

    shape_sequence_ = string_capability("Ss");
    shape_reset_ = string_capability("Se");
    if (shape_sequence_ == nullptr || shape_reset_ == nullptr)
        shape_sequence_ = shape_reset_ = nullptr;
    // The writer for the whole run. The backend's own sequences need a terminal
    // that does not scroll when its last cell is written (or that waits to wrap);
    // the library knows how to write that cell anywhere.
    const LookRules rules = look_rules();
    const bool wraps_at_once = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    if (!wraps_at_once) writer_ = make_escape_writer(rules, COLS);
    if (writer_ == nullptr) writer_ = make_library_writer(rules);
    // The library has drawn nothing, and is not to: its first update would
    // clear the terminal in its own colours before the screen is drawn in the
    // screen's. Reading keys updates only what it knows to have changed.
    untouchwin(stdscr);
    clear_crash_reset();
    for (const char* cap : {"sgr0", "cnorm", "Se", "rmkx", "rmcup"})
        add_crash_reset_capability(cap);
    visibility_ = -1;
}

LookRules TerminalSession::look_rules() const {
    LookRules rules;
    rules.mode = mode_;
    rules.utf8 = utf8_;
    const bool can_switch =
        string_capability("smacs") != nullptr && string_capability("rmacs") != nullptr;
    rules.line_set = line_set_from(string_capability("acsc"), can_switch);
    rules.single_lines_from_set = utf8_ && line_set_works_in_utf8();
    return rules;
}

void TerminalSession::fail_to_start(const std::string& why) {
    state_ = State::finished;
    std::fprintf(stderr, "vantoly: %s\n", why.c_str());
    platform_exit(1);
}

void TerminalSession::shutdown() {
    if (state_ != State::up) {
        state_ = State::finished;
        return;
    }
    writer_->set_visibility(1);
    writer_->suspend();
    reset_cursor_shape();
    curs_set(1);
    endwin();
    delscreen(library_screen);
    library_screen = nullptr;
    set_terminal_up(false);
    restore_terminal_signal_handlers();
    state_ = State::finished;
}

void TerminalSession::end_by_signal(int sig) {
    shutdown();
    platform_exit(128 + sig);
}

void TerminalSession::draw_lines(const std::vector<std::string>& lines) {
    writer_->suspend();
    // The library's copy of the terminal's contents is stale after the writer's
    // own writes: it clears and draws everything.
    clearok(curscr, TRUE);
    attrset(A_NORMAL);
    erase();
    const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int len = static_cast<int>(lines[i].size());
        mvaddnstr(top + static_cast<int>(i), std::max(0, (COLS - len) / 2), lines[i].c_str(),
                  std::min(len, COLS));
    }
    refresh();
    int y = 0, x = 0;
    getyx(stdscr, y, x);
    writer_->resume(y, x);
}

void TerminalSession::set_cursor(CursorShape shape) {
    const int v = shape == CursorShape::hidden ? 0 : shape == CursorShape::block ? 2 : 1;
    if (v == visibility_) return;
    // Some descriptions (tmux, screen) make the cursor "very visible" without
    // showing a hidden one: it is shown normally first.
    if (v == 2 && visibility_ != 1) writer_->set_visibility(1);
    if (!writer_->set_visibility(v) && v == 2) writer_->set_visibility(1);
    // Terminals that can set the cursor's shape show insert mode as a block and
    // overtype as an underline, as the PC did.
    if (v != 0 && shape_sequence_ != nullptr) {
        writer_->send(terminal_param(shape_sequence_, v == 2 ? 2 : 4));
    }
    visibility_ = v;
}

void TerminalSession::reset_cursor_shape() {
    if (shape_reset_ != nullptr) putp(shape_reset_);
}

void TerminalSession::bell() {
    if (state_ == State::up) beep();
}

void TerminalSession::discard_typeahead() {
    if (state_ == State::up) flushinp();
}

void TerminalSession::read_burst(std::vector<DecodedKey>& decoded) {
    burst_.clear();
    drained_ = false;
    wtimeout(stdscr, 0);
    bool resized = false;
    while (burst_.size() < max_burst) {
        // After a resize the library redraws on its own as it reads.
        if (resized && is_wintouched(stdscr)) writer_->suspend();
        // Bytes, not the locale's characters: the key decoder reads UTF-8 whatever
        // the locale says, so a C or POSIX locale loses no accented letter, and a
        // byte that is not UTF-8 never costs the bytes after it.
        const int ch = wgetch(stdscr);
        if (ch == ERR) {
            drained_ = true;
            break;
        }
        const bool is_key = ch > 0xFF;
        burst_.push_back({is_key, static_cast<std::uint32_t>(ch)});
        if (ch == KEY_RESIZE) resized = true;
        // A printable ASCII character, Enter or Tab is never the start of a sequence
        // the library holds back (nor inside a UTF-8 character): with nothing more
        // from the terminal, the burst is complete without asking the library again.
        const bool plain = ch == '\r' || ch == '\t' || (ch >= 0x20 && ch < 0x7F);
        if (plain) {
            // select, not poll: poll does not support terminals everywhere (macOS).
            fd_set more;
            FD_ZERO(&more);
            FD_SET(STDIN_FILENO, &more);
            timeval now{0, 0};
            if (::select(STDIN_FILENO + 1, &more, nullptr, nullptr, &now) == 0) {
                drained_ = true;
                break;
            }
        }
    }
    if (resized) {
        int y = 0, x = 0;
        getyx(stdscr, y, x);
        writer_->resume(y, x);
        writer_->set_columns(COLS);
    }
    decoder_.decode(burst_, decoded);
}

bool TerminalSession::wait_for_input() {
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
    // Only a wait that ended with the terminal readable counts as woken for input; a
    // signal (a job-control storm, a resize) is no sign of a hang-up.
    woke_readable_ = r > 0;
    return !(r < 0 && wait_errno == EBADF);
}

void TerminalSession::stop_as_job() {
    writer_->set_visibility(1);
    writer_->suspend();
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
    // The continue that ended the stop needs nothing more than the redraw.
    (void)take_pending_continue();
    // The library's next update puts the program's modes and screen back.
    clearok(curscr, TRUE);
    erase();
    refresh();
    int y = 0, x = 0;
    getyx(stdscr, y, x);
    writer_->resume(y, x);
    visibility_ = -1;
    // The library's next read puts the keypad mode back.
    drained_ = false;
}

void TerminalSession::continued() {
    writer_->suspend();
    reset_prog_mode();
    clearok(curscr, TRUE);
    visibility_ = -1;
    // The library's next read puts the keypad mode back.
    drained_ = false;
}
