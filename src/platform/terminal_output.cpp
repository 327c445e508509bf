// SPDX-License-Identifier: MIT
// Direct cell output: the cheapest cursor move, and a video attribute or colour
// only when it differs from the one in force.
#include "platform/terminal_output.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string* output_buffer = nullptr;

int add_byte(int c) {
    output_buffer->push_back(static_cast<char>(c));
    return c;
}

const char* string_capability(const char* name) {
    const char* v = tigetstr(name);
    return v == reinterpret_cast<char*>(-1) ? nullptr : v;
}

}  // namespace

bool TerminalOutput::start(TerminalLook normal, int width) {
    normal_ = normal;
    columns_ = width;
    cup_ = string_capability("cup");
    hpa_ = string_capability("hpa");
    cuf_ = string_capability("cuf");
    sgr0_ = string_capability("sgr0");
    bold_ = string_capability("bold");
    blink_ = string_capability("blink");
    rev_ = string_capability("rev");
    smacs_ = string_capability("smacs");
    rmacs_ = string_capability("rmacs");
    setaf_ = string_capability("setaf");
    setab_ = string_capability("setab");
    rep_ = string_capability("rep");
    ech_ = string_capability("ech");
    el_ = string_capability("el");
    cr_ = string_capability("cr");
    cud1_ = string_capability("cud1");
    clear_ = string_capability("clear");
    visibility_ = {string_capability("civis"), string_capability("cnorm"),
                   string_capability("cvvis")};
    // The glyph is written by us (it may be several bytes of UTF-8), the
    // repetition by the description's sequence after its character.
    repeat_ok_ = rep_ != nullptr && std::strncmp(rep_, "%p1%c", 5) == 0 &&
                 std::strstr(rep_, "$<") == nullptr;
    bce_ = tigetflag("bce") > 0;
    wrap_waits_ = tigetflag("am") > 0 && tigetflag("xenl") > 0;
    // A line feed keeps the column only where the terminal driver does not turn
    // it into a carriage return and line feed.
    termios modes{};
    lf_keeps_column_ = ::tcgetattr(fd_, &modes) == 0 &&
                       ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
    const bool colours = normal.foreground >= 0;
    // The cursor is moved with attributes on, which a terminal must allow;
    // one with attribute cookies is left to the library.
    usable_ = cup_ != nullptr && sgr0_ != nullptr && clear_ != nullptr && tigetflag("msgr") > 0 &&
              tigetnum("xmc") <= 0 && (!colours || (setaf_ != nullptr && setab_ != nullptr));
    for (auto& code : foreground_codes_) code.clear();
    for (auto& code : background_codes_) code.clear();
    out_.reserve(16384);  // a whole screen in colour, written without growing
    look_known_ = false;
    position_known_ = false;
    wrap_row_ = -1;
    return usable_;
}

void TerminalOutput::library_left(int row, int col) {
    library_row_ = row;
    library_col_ = col;
    row_ = row;
    col_ = col;
    position_known_ = true;
    wrap_row_ = -1;
    look_ = normal_;
    look_known_ = true;
}

void TerminalOutput::give_back() {
    if (!usable_ || given_back()) return;
    set_look(normal_);
    move_to(library_row_, library_col_);
    flush();
}

void TerminalOutput::emit(const char* value) {
    if (value == nullptr) return;
    output_buffer = &out_;
    tputs(value, 1, add_byte);
    output_buffer = nullptr;
}

const char* TerminalOutput::colour_code(std::array<std::string, 16>& codes, const char* cap,
                                        short colour) {
    if (colour >= 16) return tiparm(cap, colour);
    std::string& code = codes[colour];
    if (code.empty()) code = tiparm(cap, colour);
    return code.c_str();
}

void TerminalOutput::capability(const char* value) {
    emit(value);
}

void TerminalOutput::best_move(int row, int col, std::string& out) {
    out.clear();
    if (position_known_ && row == row_ && col == col_) return;
    out = tiparm(cup_, row, col);
    auto consider = [&](const std::string& candidate) {
        if (candidate.size() < out.size()) out = candidate;
    };
    // The row the cursor is on, when known: after the last column of a row it
    // waits there (on a terminal that wraps late) with its column unknown.
    const int at_row = position_known_ ? row_ : wrap_waits_ ? wrap_row_ : -1;
    const int at_col = position_known_ ? col_ : -1;
    // From the first column of the target row: nothing, or a column move.
    auto along = [&](std::string start) {
        if (col == 0) return start;
        std::string best;
        if (hpa_ != nullptr) best = start + tiparm(hpa_, col);
        if (cuf_ != nullptr) {
            std::string s = start + tiparm(cuf_, col);
            if (best.empty() || s.size() < best.size()) best = s;
        }
        return best;
    };
    if (at_row == row) {
        if (hpa_ != nullptr) consider(tiparm(hpa_, col));
        if (cuf_ != nullptr && at_col >= 0 && col > at_col) consider(tiparm(cuf_, col - at_col));
        if (cr_ != nullptr) {
            const std::string s = along(cr_);
            if (!s.empty()) consider(s);
        }
    } else if (at_row >= 0 && row == at_row + 1 && cud1_ != nullptr) {
        if (lf_keeps_column_ && at_col == col) consider(cud1_);
        if (cr_ != nullptr) {
            const std::string s = along(std::string(cr_) + cud1_);
            if (!s.empty()) consider(s);
        }
    }
}

std::size_t TerminalOutput::move_cost(int row, int col) {
    best_move(row, col, scratch_);
    return scratch_.size();
}

void TerminalOutput::move_to(int row, int col) {
    if (position_known_ && row == row_ && col == col_) return;
    best_move(row, col, scratch_);
    emit(scratch_.c_str());
    row_ = row;
    col_ = col;
    position_known_ = true;
    wrap_row_ = -1;
}

bool TerminalOutput::can_erase(const TerminalLook& look) const {
    if (ech_ == nullptr && el_ == nullptr) return false;
    if (look.reverse || look.blink || look.line_set) return false;
    return bce_ || (look.foreground == normal_.foreground && look.background == normal_.background);
}

std::size_t TerminalOutput::erase_cost(int count) {
    constexpr std::size_t cannot = 1000;
    if (count == 0) return el_ != nullptr ? std::strlen(el_) : cannot;
    if (ech_ == nullptr) return cannot;
    return std::strlen(tiparm(ech_, count));
}

void TerminalOutput::erase(int count) {
    emit(count == 0 ? el_ : tiparm(ech_, count));
}

std::size_t TerminalOutput::repeat_cost(int count) {
    return std::strlen(tiparm(rep_, 'x', count)) - 1;
}

void TerminalOutput::put_repeated(std::string_view glyph, int count) {
    out_.append(glyph);
    // The description's sequence starts with the character itself: ours is the glyph.
    const char* seq = tiparm(rep_, 'x', count);
    output_buffer = &out_;
    tputs(seq + 1, 1, add_byte);
    output_buffer = nullptr;
    advance(count);
}

bool TerminalOutput::emit_colours(const char* fg, const char* bg) {
    const std::size_t nf = std::strlen(fg), nb = std::strlen(bg);
    auto plain_sgr = [](const char* v, std::size_t n) {
        return n > 3 && v[0] == '\x1b' && v[1] == '[' && v[n - 1] == 'm' &&
               std::strchr(v, '$') == nullptr;
    };
    if (!plain_sgr(fg, nf) || !plain_sgr(bg, nb)) return false;
    out_.append(fg, nf - 1);
    out_.push_back(';');
    out_.append(bg + 2, nb - 2);
    return true;
}

void TerminalOutput::set_look(const TerminalLook& want) {
    if (look_known_ && want == look_) return;
    TerminalLook now = look_;
    // Video attributes are turned off all together; colours go with them.
    if (!look_known_ || (now.bold && !want.bold) || (now.blink && !want.blink) ||
        (now.reverse && !want.reverse)) {
        if (now.line_set || !look_known_) emit(rmacs_);
        emit(sgr0_);
        now = TerminalLook{};
        now.foreground = now.background = -2;  // the terminal's own, not known
    }
    if (want.bold && !now.bold) emit(bold_);
    if (want.blink && !now.blink) emit(blink_);
    if (want.reverse && !now.reverse) emit(rev_);
    if (want.line_set != now.line_set) emit(want.line_set ? smacs_ : rmacs_);
    const bool fg = want.foreground >= 0 && want.foreground != now.foreground;
    const bool bg = want.background >= 0 && want.background != now.background;
    if (fg && bg) {
        // Copied first: the second code may be worked out in the library's buffer.
        std::string fg_code = colour_code(foreground_codes_, setaf_, want.foreground);
        const char* bg_code = colour_code(background_codes_, setab_, want.background);
        if (!emit_colours(fg_code.c_str(), bg_code)) {
            emit(fg_code.c_str());
            emit(bg_code);
        }
    } else if (fg) {
        emit(colour_code(foreground_codes_, setaf_, want.foreground));
    } else if (bg) {
        emit(colour_code(background_codes_, setab_, want.background));
    }
    look_ = want;
    look_known_ = true;
}

bool TerminalOutput::set_visibility(int visibility) {
    const char* seq = visibility_.at(static_cast<std::size_t>(visibility));
    if (seq == nullptr) return false;
    emit(seq);
    return true;
}

bool TerminalOutput::clear_in(const TerminalLook& look) {
    set_look(look);
    emit(clear_);
    row_ = col_ = 0;
    position_known_ = true;
    wrap_row_ = -1;
    // Without bce the cleared cells take the terminal's own colours; a terminal
    // without colours shows them as the normal look does.
    return bce_ || (look.foreground < 0 && look.background < 0 && !look.reverse);
}

void TerminalOutput::put(std::string_view bytes, int cells) {
    out_.append(bytes);
    advance(cells);
}

void TerminalOutput::advance(int cells) {
    col_ += cells;
    // At the last column the terminal may or may not have wrapped yet.
    if (col_ >= columns_) {
        position_known_ = false;
        wrap_row_ = row_;
    }
}

void TerminalOutput::flush() {
    std::size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // the terminal is gone; the key reader will see it
        }
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
}
