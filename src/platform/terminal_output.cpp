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

#include "platform/terminal_param.h"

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
    cup_ = ParamString(string_capability("cup"));
    hpa_ = ParamString(string_capability("hpa"));
    cuf_ = ParamString(string_capability("cuf"));
    sgr0_ = string_capability("sgr0");
    bold_ = string_capability("bold");
    blink_ = string_capability("blink");
    rev_ = string_capability("rev");
    smacs_ = string_capability("smacs");
    rmacs_ = string_capability("rmacs");
    setaf_ = string_capability("setaf");
    setab_ = string_capability("setab");
    rep_ = ParamString(string_capability("rep"));
    ech_ = ParamString(string_capability("ech"));
    el_ = string_capability("el");
    cr_ = string_capability("cr");
    cud1_ = string_capability("cud1");
    cuf1_ = string_capability("cuf1");
    clear_ = string_capability("clear");
    visibility_ = {string_capability("civis"), string_capability("cnorm"),
                   string_capability("cvvis")};
    // The glyph is written by us (it may be several bytes of UTF-8), the
    // repetition by the description's sequence after its character.
    repeat_ok_ = rep_.present() && std::strncmp(rep_.source(), "%p1%c", 5) == 0 &&
                 std::strstr(rep_.source(), "$<") == nullptr;
    // The reset as SGR parameters ("0"), where it is one plain CSI ... m beside
    // nothing but a switch out of the line set.
    sgr0_params_.clear();
    if (sgr0_ != nullptr) {
        const std::string_view v(sgr0_);
        const std::size_t at = v.find("\x1b[");
        const std::size_t m = at == v.npos ? v.npos : v.find('m', at);
        auto charset_only = [](std::string_view part) {
            return part.empty() || part == "\x0f" || part == "\x1b(B";
        };
        if (m != v.npos && charset_only(v.substr(0, at)) && charset_only(v.substr(m + 1))) {
            const std::string_view params = v.substr(at + 2, m - at - 2);
            if (params.find_first_not_of("0123456789;") == v.npos)
                sgr0_params_ = params.empty() ? "0" : std::string(params);
        }
    }
    bce_ = tigetflag("bce") > 0;
    line_set_switch_ = (smacs_ != nullptr ? std::strlen(smacs_) : 0) +
                       (rmacs_ != nullptr ? std::strlen(rmacs_) : 0);
    wrap_waits_ = tigetflag("am") > 0 && tigetflag("xenl") > 0;
    // A line feed keeps the column only where the terminal driver does not turn
    // it into a carriage return and line feed.
    termios modes{};
    lf_keeps_column_ = ::tcgetattr(fd_, &modes) == 0 &&
                       ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
    const bool colours = normal.foreground >= 0;
    // The cursor is moved with attributes on, which a terminal must allow;
    // one with attribute cookies is left to the library.
    usable_ = cup_.present() && sgr0_ != nullptr && clear_ != nullptr && tigetflag("msgr") > 0 &&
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
    if (colour >= 16) return terminal_param(cap, colour);
    std::string& code = codes[colour];
    if (code.empty()) code = terminal_param(cap, colour);
    return code.c_str();
}

void TerminalOutput::capability(const char* value) {
    emit(value);
}

std::size_t TerminalOutput::length_of(const ParamString& cap, int p1, int p2) {
    return cap.compiled() ? cap.length(p1, p2) : std::strlen(terminal_param(cap.source(), p1, p2));
}

void TerminalOutput::emit_param(const ParamString& cap, int p1, int p2) {
    if (cap.compiled())
        cap.append(out_, p1, p2);
    else
        emit(terminal_param(cap.source(), p1, p2));
}

TerminalOutput::Move TerminalOutput::best_move(int row, int col) const {
    Move best;
    if (position_known_ && row == row_ && col == col_) return best;
    best = {length_of(cup_, row, col), 0, 1, 0};
    auto consider = [&](std::size_t cost, std::uint8_t start, std::uint8_t column, int amount) {
        if (cost < best.cost) best = {cost, start, column, amount};
    };
    // The row the cursor is on, when known: after the last column of a row it
    // waits there (on a terminal that wraps late) with its column unknown.
    const int at_row = position_known_ ? row_ : wrap_waits_ ? wrap_row_ : -1;
    const int at_col = position_known_ ? col_ : -1;
    // A move along the row by `by` columns, or to column `col`.
    auto forward = [&](std::size_t start_cost, std::uint8_t start, int by) {
        if (cuf1_ != nullptr && by == 1) consider(start_cost + std::strlen(cuf1_), start, 4, 1);
        if (cuf_.present()) consider(start_cost + length_of(cuf_, by), start, 3, by);
    };
    // From the first column of the target row: nothing, or a column move.
    auto along = [&](std::size_t start_cost, std::uint8_t start) {
        if (col == 0) {
            consider(start_cost, start, 0, 0);
            return;
        }
        if (hpa_.present()) consider(start_cost + length_of(hpa_, col), start, 2, col);
        forward(start_cost, start, col);
    };
    if (at_row == row) {
        if (hpa_.present()) consider(length_of(hpa_, col), 0, 2, col);
        if (at_col >= 0 && col > at_col) forward(0, 0, col - at_col);
        if (cr_ != nullptr) along(std::strlen(cr_), 1);
    } else if (at_row >= 0 && row == at_row + 1 && cud1_ != nullptr) {
        if (lf_keeps_column_ && at_col == col) consider(std::strlen(cud1_), 3, 0, 0);
        if (cr_ != nullptr) along(std::strlen(cr_) + std::strlen(cud1_), 2);
    }
    return best;
}

std::size_t TerminalOutput::move_cost(int row, int col) {
    return best_move(row, col).cost;
}

void TerminalOutput::move_to(int row, int col) {
    if (position_known_ && row == row_ && col == col_) return;
    const Move m = best_move(row, col);
    if (m.start == 1 || m.start == 2) emit(cr_);
    if (m.start == 2 || m.start == 3) emit(cud1_);
    switch (m.column) {
        case 1:
            emit_param(cup_, row, col);
            break;
        case 2:
            emit_param(hpa_, m.amount);
            break;
        case 3:
            emit_param(cuf_, m.amount);
            break;
        case 4:
            emit(cuf1_);
            break;
        default:
            break;
    }
    row_ = row;
    col_ = col;
    position_known_ = true;
    wrap_row_ = -1;
}

bool TerminalOutput::can_erase(const TerminalLook& look) const {
    if (!ech_.present() && el_ == nullptr) return false;
    if (look.reverse || look.blink || look.line_set) return false;
    // A blank shows only its background: without bce, that of the normal look.
    return bce_ || look.background == normal_.background;
}

std::size_t TerminalOutput::erase_cost(int count) {
    constexpr std::size_t cannot = 1000;
    if (count == 0) return el_ != nullptr ? std::strlen(el_) : cannot;
    if (!ech_.present()) return cannot;
    return length_of(ech_, count);
}

void TerminalOutput::erase(int count) {
    if (count == 0)
        emit(el_);
    else
        emit_param(ech_, count);
}

std::size_t TerminalOutput::repeat_cost(int count) {
    return length_of(rep_, 'x', count) - 1;
}

void TerminalOutput::put_repeated(std::string_view glyph, int count) {
    // The description's sequence starts with the character itself: ours is the
    // glyph, which may be several bytes.
    const std::size_t at = out_.size();
    emit_param(rep_, 'x', count);
    out_.replace(at, 1, glyph);
    advance(count);
}

void TerminalOutput::add_sgr(const char* cap) {
    if (cap == nullptr) return;
    const std::size_t n = std::strlen(cap);
    bool plain = n >= 3 && cap[0] == '\x1b' && cap[1] == '[' && cap[n - 1] == 'm';
    for (std::size_t i = 2; plain && i + 1 < n; ++i)
        plain = (cap[i] >= '0' && cap[i] <= '9') || cap[i] == ';';
    if (!plain) {
        flush_sgr();
        emit(cap);
        return;
    }
    if (!sgr_.empty()) sgr_.push_back(';');
    sgr_.append(cap + 2, n - 3);
}

void TerminalOutput::flush_sgr() {
    if (sgr_.empty()) return;
    out_.append("\x1b[");
    out_.append(sgr_);
    out_.push_back('m');
    sgr_.clear();
}

void TerminalOutput::set_look(const TerminalLook& want) {
    if (look_known_ && want == look_) return;
    TerminalLook now = look_;
    // Every plain CSI ... m of the change goes in one sequence.
    sgr_.clear();
    // Video attributes are turned off all together; colours go with them.
    if (!look_known_ || (now.bold && !want.bold) || (now.blink && !want.blink) ||
        (now.reverse && !want.reverse)) {
        if (now.line_set || !look_known_) emit(rmacs_);
        // The reset's own parameters, its line-set part being sent just now
        // where it was needed.
        if (!sgr0_params_.empty()) {
            sgr_ = sgr0_params_;
        } else {
            emit(sgr0_);
        }
        now = TerminalLook{};
        now.foreground = now.background = -2;  // the terminal's own, not known
    }
    if (want.line_set != now.line_set) emit(want.line_set ? smacs_ : rmacs_);
    if (want.bold && !now.bold) add_sgr(bold_);
    if (want.blink && !now.blink) add_sgr(blink_);
    if (want.reverse && !now.reverse) add_sgr(rev_);
    if (want.foreground >= 0 && want.foreground != now.foreground)
        add_sgr(colour_code(foreground_codes_, setaf_, want.foreground));
    if (want.background >= 0 && want.background != now.background)
        add_sgr(colour_code(background_codes_, setab_, want.background));
    flush_sgr();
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

void TerminalOutput::put_run(std::string_view glyph, int count) {
    if (glyph.size() == 1)
        out_.append(static_cast<std::size_t>(count), glyph[0]);
    else
        for (int i = 0; i < count; ++i) out_.append(glyph);
    advance(count);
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
