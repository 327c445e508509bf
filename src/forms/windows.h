// SPDX-License-Identifier: MIT
// The stack of text windows on the PC screen: each window saves what it covers and
// gives it back when it closes; positioned and flowing text inside the active
// window; lines with joins; drop shadows; the cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keycodes.h"

struct InputForm;  // the field entry engine's form

// Border types 0 to 5: single, double, double sides, double top and bottom, half
// blocks, none.
constexpr int border_single = 0;
constexpr int border_double = 1;
constexpr int border_none = 5;

// Establishes the screen (rows the display reports when 25, 43, 50 or 60, else 25).
void video_init();
void clear_screen();
void hide_cursor();
void show_cursor();
// Sets the hardware cursor shape for insert (block) or overtype (underline) mode
// without changing whether it is shown.
void set_insert_cursor(bool insert);

// Returns the window's handle, 0 on failure.
std::uint16_t open_window(int top, int left, int bottom, int right, int border_type,
                          TextAttr border_attr, TextAttr text_attr);
void close_window();

// A window open for as long as the guard lives, closed when it ends by whatever way
// the scope is left. A window that could not be opened is not closed (the one
// beneath stays). Guards end in the reverse order of their opening, as windows do.
class OpenedWindow {
  public:
    OpenedWindow(int top, int left, int bottom, int right, int border_type, TextAttr border_attr,
                 TextAttr text_attr)
        : handle_(open_window(top, left, bottom, right, border_type, border_attr, text_attr)) {}
    ~OpenedWindow() {
        if (handle_ != 0) close_window();
    }
    OpenedWindow(const OpenedWindow&) = delete;
    OpenedWindow& operator=(const OpenedWindow&) = delete;
    // True when the window was opened.
    explicit operator bool() const { return handle_ != 0; }

  private:
    std::uint16_t handle_;
};
void clear_window(TextAttr attr);
TextAttr window_text_attr();
void shadow_window(TextAttr attr);
void add_shadow();
// True when a window is open.
bool window_open();

void print_at(int row, int col, TextAttr attr, std::string_view text);
void print_centered(int row, TextAttr attr, std::string_view text);
// Prints at a row and column of the screen itself, whatever window is active (the
// hint row under a box), cut at the screen's right edge.
void print_on_screen(int row, int col, TextAttr attr, std::string_view text);
void draw_hline(int row, int col, int length, int line_type, TextAttr attr);
void print_text(std::string_view text);
// printf into at most 255 characters, handed to print_text. The format is always a
// literal of the program; user text is only ever an argument.
void print_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_on_border(std::string_view text, int which, int col, TextAttr attr);
void goto_rc(int row, int col);

// The active window's geometry and state, for the engine and the help viewer.
struct WindowInfo {
    int top, left, bottom, right;  // absolute
    int border;                    // 1 with a border, 0 for type 5
    int cursor_row, cursor_col;    // absolute
    TextAttr text_attr, current_attr;
    std::uint16_t handle;
};
// Nothing open: returns false.
bool active_window(WindowInfo& info);
// The handle of the window opened last (0 before the first): a caller can tell
// whether something it ran opened a window.
std::uint16_t last_window_handle();
// Inner size of the active window (0 when none is open).
int window_inner_rows();
int window_inner_cols();
// Sets the current text attribute of the active window (what ESC 'A' does).
void set_window_attr(TextAttr attr);

// The form stack of the active window (the field entry engine keeps its forms here).
InputForm* window_form();
void set_window_form(InputForm* form);

// The help category remembered for the active window (0 when none).
HelpCategory window_help_category();
void set_window_help_category(HelpCategory c);

// Maps an attribute for the display: unchanged in colour, the monochrome mapping
// otherwise.
TextAttr display_attr(TextAttr attr);

// Closes every window and forgets them (for tests and a fresh run).
void reset_windows();
