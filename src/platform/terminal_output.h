// SPDX-License-Identifier: MIT
// Writes cells to the terminal with its own capabilities, keeping the look and
// the cursor position in force between updates, so that a typed letter costs
// the letter and nothing is sent again that the terminal already shows. Where
// the description has them, a run of one character is repeated (rep), blanks
// are erased (ech, el: only in the normal colours, or in any background on a
// terminal that erases in the current one, bce), the cursor moves with carriage
// return and line feed when that is shorter, and two colours go in one sequence.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/cell_look.h"
#include "platform/terminal_param_string.h"

class TerminalOutput {
  public:
    // Writes to the terminal on `fd` (standard output unless a test says).
    explicit TerminalOutput(int fd = 1) : fd_(fd) {}

    // Reads the capabilities of the current terminal. False when it lacks one
    // that direct writing needs (then the library draws every update).
    // `normal` is the look the library leaves the terminal in after an update.
    bool start(TerminalLook normal, int width);
    bool usable() const { return usable_; }
    void set_columns(int width) { columns_ = width; }

    // The terminal is as the library left it: normal look, cursor at (row, col).
    void library_left(int row, int col);
    // Puts the terminal back as the library believes it is (normal look, the
    // cursor where it left it), before the library writes to it again.
    void give_back();
    bool given_back() const { return look_known_ && look_ == normal_ && at_library_position(); }

    // The look in force, or null when it is not known.
    const TerminalLook* look_in_force() const { return look_known_ ? &look_ : nullptr; }

    void move_to(int row, int col);
    // The bytes of the shortest move to (row, col); 0 when the cursor is there.
    std::size_t move_cost(int row, int col);
    void set_look(const TerminalLook& look);
    // Bytes that fill `cells` cells from the cursor on.
    void put(std::string_view bytes, int cells);
    // One glyph written `count` times.
    void put_run(std::string_view glyph, int count);

    // A glyph written once and repeated to fill `count` cells (count >= 2), when
    // the terminal can repeat it (can_repeat); its cost in bytes beyond the glyph.
    bool can_repeat() const { return repeat_ok_; }
    std::size_t repeat_cost(int count);
    void put_repeated(std::string_view glyph, int count);
    // The bytes of switching into the line set and out again.
    std::size_t line_set_switch_cost() const { return line_set_switch_; }
    // Blanks in `look` can be erased rather than written.
    bool can_erase(const TerminalLook& look) const;
    // Erases `count` cells from the cursor on (ech), or to the end of the row
    // (el, count 0); the cursor stays. 0 bytes when the terminal cannot.
    std::size_t erase_cost(int count);
    void erase(int count);
    // Clears the whole terminal and homes the cursor, in `look` where the
    // terminal erases in the background in force (bce). True when the cleared
    // cells then show `look`'s background; false when they show the terminal's
    // own colours, which no look names.
    bool clear_in(const TerminalLook& look);
    // Hides the cursor (0), shows it (1) or very visibly (2); false without the
    // description's sequence for it.
    bool set_visibility(int visibility);
    // A string capability (padding honoured), that moves nothing and sets no look.
    void capability(const char* value);
    void flush();

  private:
    bool at_library_position() const {
        return position_known_ && row_ == library_row_ && col_ == library_col_;
    }
    void emit(const char* value);
    void advance(int cells);
    // The shortest move, worked out from the sequences' lengths alone.
    struct Move {
        std::size_t cost = 0;
        std::uint8_t start = 0;   // 0 none, 1 carriage return, 2 and line feed, 3 line feed
        std::uint8_t column = 0;  // 0 none, 1 cup, 2 hpa, 3 cuf, 4 cuf1
        int amount = 0;           // hpa's column or cuf's count
    };
    Move best_move(int row, int col) const;
    // The length of a parameterised sequence, and the sequence itself.
    static std::size_t length_of(const ParamString& cap, int p1, int p2 = 0);
    void emit_param(const ParamString& cap, int p1, int p2 = 0);
    // Gathers a plain CSI ... m into the one sequence of a change of look
    // (anything else is sent as it stands, after what was gathered).
    void add_sgr(const char* cap);
    void flush_sgr();
    // The sequence for a colour, worked out the first time it is used.
    static const char* colour_code(std::array<std::string, 16>& codes, const char* cap,
                                   short colour);

    int fd_;
    bool usable_ = false;
    int columns_ = 80;
    TerminalLook normal_;
    TerminalLook look_;
    bool look_known_ = false;
    bool position_known_ = false;
    int row_ = 0;
    int col_ = 0;
    int wrap_row_ = -1;  // after the last column: the row the cursor waits on to wrap
    int library_row_ = 0;
    int library_col_ = 0;
    std::string out_;
    ParamString cup_;
    ParamString hpa_;
    ParamString cuf_;
    const char* sgr0_ = nullptr;
    const char* bold_ = nullptr;
    const char* blink_ = nullptr;
    const char* rev_ = nullptr;
    const char* smacs_ = nullptr;
    const char* rmacs_ = nullptr;
    const char* setaf_ = nullptr;
    const char* setab_ = nullptr;
    ParamString rep_;
    ParamString ech_;
    const char* el_ = nullptr;
    const char* cr_ = nullptr;
    const char* cud1_ = nullptr;
    const char* cuf1_ = nullptr;
    const char* clear_ = nullptr;
    std::array<const char*, 3> visibility_{};  // civis, cnorm, cvvis
    bool repeat_ok_ = false;
    std::size_t line_set_switch_ = 0;
    std::string sgr0_params_;  // the reset as SGR parameters, or empty
    std::string sgr_;          // the parameters of a change of look, gathered
    bool bce_ = false;
    bool lf_keeps_column_ = false;
    bool wrap_waits_ = false;  // xenl: after the last column the cursor waits on its row
    // The colour sequences of the 16 colours.
    std::array<std::string, 16> foreground_codes_;
    std::array<std::string, 16> background_codes_;
};
