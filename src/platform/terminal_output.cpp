// SPDX-License-Identifier: MIT
// Direct cell output: the cheapest cursor move, and a video attribute or colour
// only when it differs from the one in force.
#include "platform/terminal_output.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>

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
    const bool colours = normal.foreground >= 0;
    // The cursor is moved with attributes on, which a terminal must allow;
    // one with attribute cookies is left to the library.
    usable_ = cup_ != nullptr && sgr0_ != nullptr && tigetflag("msgr") > 0 &&
              tigetnum("xmc") <= 0 && (!colours || (setaf_ != nullptr && setab_ != nullptr));
    for (auto& code : foreground_codes_) code.clear();
    for (auto& code : background_codes_) code.clear();
    out_.reserve(16384);  // a whole screen in colour, written without growing
    look_known_ = false;
    position_known_ = false;
    return usable_;
}

void TerminalOutput::library_left(int row, int col) {
    library_row_ = row;
    library_col_ = col;
    row_ = row;
    col_ = col;
    position_known_ = true;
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

void TerminalOutput::move_to(int row, int col) {
    if (position_known_ && row == row_ && col == col_) return;
    std::string best;
    if (position_known_ && row == row_ && (hpa_ != nullptr || (cuf_ != nullptr && col > col_))) {
        // On the same row a column move is shorter than a full address.
        if (hpa_ != nullptr) best = tiparm(hpa_, col);
        if (cuf_ != nullptr && col > col_) {
            std::string s = tiparm(cuf_, col - col_);
            if (best.empty() || s.size() < best.size()) best = s;
        }
    } else {
        best = tiparm(cup_, row, col);
    }
    emit(best.c_str());
    row_ = row;
    col_ = col;
    position_known_ = true;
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
    if (want.foreground >= 0 && want.foreground != now.foreground)
        emit(colour_code(foreground_codes_, setaf_, want.foreground));
    if (want.background >= 0 && want.background != now.background)
        emit(colour_code(background_codes_, setab_, want.background));
    look_ = want;
    look_known_ = true;
}

void TerminalOutput::put(std::string_view bytes, int cells) {
    out_.append(bytes);
    col_ += cells;
    // At the last column the terminal may or may not have wrapped yet.
    if (col_ >= columns_) position_known_ = false;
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
