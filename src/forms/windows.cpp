// SPDX-License-Identifier: MIT
// The window stack: windows that save what they cover, borders, shadows, lines with
// joins, positioned and flowing text, and the hardware cursor. Everything is drawn
// into the screen model; cells outside it (the full-screen windows reach one row
// below the visible screen) are read as blanks and never written.
#include "forms/windows.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "platform/announce.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace {

// The 13 characters of each border type: top-left, top, top-right, left side,
// right side, bottom-left, bottom, bottom-right, cross, left tee, right tee,
// top tee, bottom tee.
enum BorderPart : int {
    // These values index the rows of border_chars, so the two orders must change together.
    top_left,
    top_line,
    top_right,
    left_side,
    right_side,
    bottom_left,
    bottom_line,
    bottom_right,
    cross,
    left_tee,
    right_tee,
    top_tee,
    bottom_tee,
    // The number of parts, which sizes BorderChars; a new part goes before it.
    border_parts
};

using BorderChars = std::array<std::uint8_t, border_parts>;

// Indexed by border type. open_window and draw_hline refuse types outside 0 to 5 before they index
// it, so a new row means raising both limits.
constexpr std::array<BorderChars, 6> border_chars = {{
    {0xda, 0xc4, 0xbf, 0xb3, 0xb3, 0xc0, 0xc4, 0xd9, 0xc5, 0xc3, 0xb4, 0xc2, 0xc1},
    {0xc9, 0xcd, 0xbb, 0xba, 0xba, 0xc8, 0xcd, 0xbc, 0xce, 0xcc, 0xb9, 0xcb, 0xca},
    {0xd6, 0xc4, 0xb7, 0xba, 0xba, 0xd3, 0xc4, 0xbd, 0xd7, 0xc7, 0xb6, 0xd2, 0xd0},
    {0xd5, 0xcd, 0xb8, 0xb3, 0xb3, 0xd4, 0xcd, 0xbe, 0xd8, 0xc6, 0xb5, 0xd1, 0xcf},
    {0xdc, 0xdc, 0xdc, 0xdd, 0xde, 0xdf, 0xdf, 0xdf, 0xdd, 0xdd, 0xdd, 0xdd, 0xdd},
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
}};

// Parts of a line type that carry a stroke down to the row below, or up to the
// row above.
constexpr std::array<int, 8> strokes_down = {left_side, right_side, top_left, top_right,
                                             left_tee,  right_tee,  top_tee,  cross};
constexpr std::array<int, 8> strokes_up = {left_side, right_side, bottom_left, bottom_right,
                                           left_tee,  right_tee,  bottom_tee,  cross};

// A shadow is no rectangle, so its cells keep their own place; Window::saved needs none because
// its order gives it.
struct SavedCell {
    int row, col;
    Cell cell;
};

// The corners are inclusive screen coordinates, and the cursor is kept in screen coordinates too.
// Callers' rows and columns count from the inner corner instead. text_attr is the window's own
// colour; current_attr is what print_text writes with.
struct Window {
    InputForm* form = nullptr;
    std::vector<Cell> saved;  // the covered rectangle, row by row
    std::vector<SavedCell> shadow_saved;
    bool has_shadow = false;
    TextAttr shadow_attr = 0;
    std::uint16_t handle = 0;
    HelpCategory help = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    int border_type = 0;
    TextAttr text_attr = 0, border_attr = 0;
    int border = 0;
    int cursor_row = 0, cursor_col = 0;
    TextAttr current_attr = 0;

    // border is 0 or 1, so without a border the interior is the whole window.
    int inner_top() const { return top + border; }
    int inner_left() const { return left + border; }
    int inner_bottom() const { return bottom - border; }
    int inner_right() const { return right - border; }
    // Takes interior coordinates: with rows 5 to 10 and a border, rows 0 to 3 are held.
    bool holds(int row, int col) const {
        return row >= 0 && row <= inner_bottom() - inner_top() && col >= 0 &&
               col <= inner_right() - inner_left();
    }
};

// The window stack, bottom first; the last one is the active window.
std::vector<std::unique_ptr<Window>> windows;
// The handle given out last; 0 until a window has been opened.
std::uint16_t last_handle = 0;
// The cursor shape hide_cursor put aside.
CursorShape saved_cursor_shape = CursorShape::underline;

// The stack owns the window: the pointer holds until that window is popped, and opening others
// does not move it.
Window* active() {
    return windows.empty() ? nullptr : windows.back().get();
}

// Writes the colour as it is; callers pass one that has already been through display_attr.
void put_cell(int row, int col, std::uint8_t ch, TextAttr attr) {
    screen().put(row, col, Cell{ch, attr});
}

// The hardware cursor follows the cursor of the active window.
void show_window_cursor(const Window& w) {
    screen().cursor_row = w.cursor_row;
    screen().cursor_col = w.cursor_col;
}

// Blanks the interior and leaves the border and the cursor alone.
void fill_interior(const Window& w, TextAttr attr) {
    for (int r = w.inner_top(); r <= w.inner_bottom(); ++r)
        for (int c = w.inner_left(); c <= w.inner_right(); ++c) put_cell(r, c, ' ', attr);
}

// The lines stop short of the corners, which are put in afterwards with their own characters.
void draw_border(const Window& w) {
    const BorderChars& b = border_chars[w.border_type];
    const TextAttr a = w.border_attr;
    for (int c = w.left + 1; c < w.right; ++c) {
        put_cell(w.top, c, b[top_line], a);
        put_cell(w.bottom, c, b[bottom_line], a);
    }
    for (int r = w.top + 1; r < w.bottom; ++r) {
        put_cell(r, w.left, b[left_side], a);
        put_cell(r, w.right, b[right_side], a);
    }
    put_cell(w.top, w.left, b[top_left], a);
    put_cell(w.top, w.right, b[top_right], a);
    put_cell(w.bottom, w.left, b[bottom_left], a);
    put_cell(w.bottom, w.right, b[bottom_right], a);
}

// Works from the top down, so that a row is copied before it is overwritten. The freed last row
// takes text_attr, not the current colour; with a one-row interior that clearing is all that
// happens.
void scroll_up(const Window& w) {
    Screen& s = screen();
    for (int r = w.inner_top(); r < w.inner_bottom(); ++r)
        for (int c = w.inner_left(); c <= w.inner_right(); ++c) s.put(r, c, s.get(r + 1, c));
    for (int c = w.inner_left(); c <= w.inner_right(); ++c)
        put_cell(w.inner_bottom(), c, ' ', w.text_attr);
}

// Moves the cursor to the first column of the next row, scrolling the interior
// when it would leave the last row.
void new_line(Window& w) {
    w.cursor_col = w.inner_left();
    // On the last row the text moves up and the cursor row stays.
    if (w.cursor_row >= w.inner_bottom()) {
        scroll_up(w);
        w.cursor_row = w.inner_bottom();
    } else {
        ++w.cursor_row;
    }
}

// Gives back what the window covered. The shadow lies on what was there before
// the window, so it goes back first.
void give_back(const Window& w) {
    Screen& s = screen();
    for (const SavedCell& sc : w.shadow_saved) s.put(sc.row, sc.col, sc.cell);
    // Runs through saved in the order open_window filled it, row by row.
    std::size_t i = 0;
    for (int r = w.top; r <= w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) s.put(r, c, w.saved[i++]);
}

// Compares with the listed parts alone: for type 0 and strokes_down, 0xb3 (a side) matches and
// 0xc4 (the top line) does not.
bool part_of(std::uint8_t ch, const BorderChars& b, const std::array<int, 8>& parts) {
    for (int p : parts)
        if (b[p] == ch) return true;
    return false;
}

}  // namespace

// On a monochrome display, reduces a colour to grey on black or black on grey and keeps blink:
// 0x1B becomes 0x0F and 0x2F becomes 0x70. A second pass changes nothing, which matters because
// pick_list converts its colours and print_at converts them again.
TextAttr display_attr(TextAttr attr) {
    if (!platform_monochrome()) return attr;
    const TextAttr blink = attr & 0x80;
    const int background = (attr >> 4) & 0x07;
    // These backgrounds turn into black on grey; the others turn black and keep the text's
    // intensity.
    if (background == 2 || background == 3 || background == 6 || background == 7)
        return static_cast<TextAttr>(0x70 | blink);
    TextAttr intensity = attr & 0x08;
    if ((attr & 0x0F) == 0x08) intensity = 0;  // dark grey would vanish on black
    return static_cast<TextAttr>(0x07 | intensity | blink);
}

// Takes the backend's row count if it is one of four known heights, otherwise 25.
void video_init() {
    const int rows = backend().display_rows();
    screen().rows = (rows == 25 || rows == 43 || rows == 50 || rows == 60) ? rows : 25;
}

// Clears in the colour of the cell under the cursor. The window stack is not touched, so closing a
// window later still puts back the cells it saved.
void clear_screen() {
    Screen& s = screen();
    const TextAttr attr = s.get(s.cursor_row, s.cursor_col).attr;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < screen_cols; ++c) s.put(r, c, Cell{' ', attr});
    s.cursor_row = 0;
    s.cursor_col = 0;
}

void hide_cursor() {
    Screen& s = screen();
    // Without this, a second call would save the hidden shape and show_cursor could not bring the
    // cursor back.
    if (s.cursor_shape == CursorShape::hidden) return;
    saved_cursor_shape = s.cursor_shape;
    s.cursor_shape = CursorShape::hidden;
}

void show_cursor() {
    Screen& s = screen();
    if (s.cursor_shape == CursorShape::hidden) s.cursor_shape = saved_cursor_shape;
}

// While the cursor is hidden the new shape is just remembered, and show_cursor brings it out.
void set_insert_cursor(bool insert) {
    const CursorShape shape = insert ? CursorShape::block : CursorShape::underline;
    Screen& s = screen();
    if (s.cursor_shape == CursorShape::hidden)
        saved_cursor_shape = shape;
    else
        s.cursor_shape = shape;
}

// Checks and allocates first, then saves the covered cells, draws, and pushes the window. A return
// of 0 therefore leaves the screen and the stack as they were.
std::uint16_t open_window(int top, int left, int bottom, int right, int border_type,
                          TextAttr border_attr, TextAttr text_attr) {
    if (border_type < 0 || border_type > 5) return 0;
    const int border = border_type != border_none ? 1 : 0;
    // With a border the window needs at least two rows and two columns; without one a single cell
    // will do.
    if (bottom - border < top || right - border < left) return 0;
    // The window record keeps its corners in a byte each.
    if (top < 0 || left < 0 || bottom > 255 || right > 255) return 0;

    std::unique_ptr<Window> w;
    try {
        w = std::make_unique<Window>();
        // Both reserves come before any drawing, so the push_backs below need no new memory and
        // cannot fail halfway.
        w->saved.reserve(static_cast<std::size_t>(bottom - top + 1) * (right - left + 1));
        windows.reserve(windows.size() + 1);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    w->top = top;
    w->left = left;
    w->bottom = bottom;
    w->right = right;
    w->border_type = border_type;
    w->border = border;
    w->border_attr = display_attr(border_attr);
    w->text_attr = display_attr(text_attr);
    w->current_attr = w->text_attr;
    w->cursor_row = w->inner_top();
    w->cursor_col = w->inner_left();

    // Must run before the border and the interior are drawn, or the window would save itself.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) w->saved.push_back(screen().get(r, c));

    if (border) draw_border(*w);
    fill_interior(*w, w->text_attr);

    // The 16-bit counter wraps after 65535 to 0, which is skipped, so 1 follows.
    if (++last_handle == 0) last_handle = 1;  // 0 means failure
    w->handle = last_handle;
    // A box smaller than the screen is read out when it opens; a screen's own frame
    // is not (its fields are, one by one).
    if (border && (right - left < screen_cols - 1 || bottom - top < 23))
        announce_box(last_handle, top, left, bottom, right);
    show_window_cursor(*w);
    windows.push_back(std::move(w));
    // w has been moved from by now, so the handle comes from the counter.
    return last_handle;
}

// The handle stays the same after that window closes.
std::uint16_t last_window_handle() {
    return last_handle;
}

// Closes the active window, the last one opened. What it saved is the screen as it stood over the
// windows below, so windows have to close in the reverse of their opening order.
void close_window() {
    Window* w = active();
    if (w == nullptr) return;
    announce_box_closed(w->handle);
    // Comes before pop_back, which destroys the saved cells.
    give_back(*w);
    windows.pop_back();

    // The window below gets the hardware cursor back, and its help category too unless that is 0.
    if (Window* below = active()) {
        show_window_cursor(*below);
        if (below->help != 0) make_help_category_current(below->help);
    }
}

bool window_open() {
    return !windows.empty();
}

// The colour is used for this fill alone: text_attr and current_attr stay, so later text and
// scrolled-in rows keep their colours.
void clear_window(TextAttr attr) {
    Window* w = active();
    if (w == nullptr) return;
    fill_interior(*w, display_attr(attr));
    w->cursor_row = w->inner_top();
    w->cursor_col = w->inner_left();
    show_window_cursor(*w);
}

// The colour as display_attr left it when the window was opened; 0 with no window.
TextAttr window_text_attr() {
    const Window* w = active();
    return w != nullptr ? w->text_attr : 0;
}

// Recolours two columns to the right and one row below, set in from the top and the left. For rows
// 5 to 10 and columns 10 to 30 that is columns 31 and 32 of rows 6 to 10, then row 11 from column
// 12 to 32. A window takes one shadow; a second call does nothing.
void shadow_window(TextAttr attr) {
    Window* w = active();
    if (w == nullptr || w->has_shadow) return;
    attr = display_attr(attr);
    std::vector<SavedCell> cells;
    try {
        // Exactly the cells shaded below: 2 * 5 + 21 = 31 in that example. With the room reserved,
        // no push_back can fail after the screen has begun to change.
        cells.reserve(2 * static_cast<std::size_t>(w->bottom - w->top) +
                      static_cast<std::size_t>(w->right - w->left + 1));
    } catch (const std::bad_alloc&) {
        return;
    }
    Screen& s = screen();
    auto shade = [&](int r, int c) {
        const Cell old = s.get(r, c);
        cells.push_back(SavedCell{r, c, old});
        // The character and its blink bit stay, so what lies under the shadow still shows.
        s.put(r, c, Cell{old.ch, static_cast<TextAttr>(attr | (old.attr & 0x80))});
    };
    for (int r = w->top + 1; r <= w->bottom; ++r) {
        shade(r, w->right + 1);
        shade(r, w->right + 2);
    }
    for (int c = w->left + 2; c <= w->right + 2; ++c) shade(w->bottom + 1, c);
    // From here on give_back can undo the shadow when the window closes.
    w->shadow_saved = std::move(cells);
    w->shadow_attr = attr;
    w->has_shadow = true;
}

void add_shadow() {
    // Grey on black.
    shadow_window(7);
}

// Writes at interior coordinates without moving the cursor or using current_attr. A start outside
// the interior prints nothing; a text too long is cut at the right edge, not wrapped.
void print_at(int row, int col, TextAttr attr, std::string_view text) {
    const Window* w = active();
    if (w == nullptr || !w->holds(row, col)) return;
    attr = display_attr(attr);
    const int r = w->inner_top() + row;
    int c = w->inner_left() + col;
    for (char ch : text) {
        if (c > w->inner_right()) break;
        put_cell(r, c++, static_cast<std::uint8_t>(ch), attr);
    }
}

// Takes screen coordinates and needs no window. What it overwrites is not saved.
void print_on_screen(int row, int col, TextAttr attr, std::string_view text) {
    if (row < 0 || row >= screen().rows || col < 0) return;
    attr = display_attr(attr);
    for (char ch : text) {
        if (col >= screen_cols) break;
        put_cell(row, col++, static_cast<std::uint8_t>(ch), attr);
    }
}

void print_centered(int row, TextAttr attr, std::string_view text) {
    const Window* w = active();
    if (w == nullptr) return;
    const int inner_width = w->inner_right() - w->inner_left() + 1;
    // A text wider than the interior is left out whole, not cut.
    if (static_cast<long>(text.size()) > inner_width || !w->holds(row, 0)) return;
    // Both halves round down: 5 characters in 20 columns start at 10 - 2 = 8.
    print_at(row, inner_width / 2 - static_cast<int>(text.size()) / 2, attr, text);
}

// Draws from left to right and picks a joining character wherever a line of the same type meets
// the row from above or below.
void draw_hline(int row, int col, int length, int line_type, TextAttr attr) {
    const Window* w = active();
    if (w == nullptr || line_type < 0 || line_type > 5 || length <= 0) return;
    if (!w->holds(row, col)) return;
    attr = display_attr(attr);
    const BorderChars& b = border_chars[line_type];
    Screen& s = screen();
    const int r = w->inner_top() + row;
    int last_col = -1;
    for (int i = 0; i < length; ++i) {
        if (!w->holds(row, col + i)) break;
        const int c = w->inner_left() + col + i;
        std::uint8_t ch = b[top_line];
        if (line_type != border_none) {
            // Reads the neighbours from the screen, so lines to be joined must be drawn already.
            // For type 0, a 0xb3 above and below gives the cross 0xc5 in mid-line; above alone
            // gives the tee 0xc1.
            const bool up = part_of(s.get(r - 1, c).ch, b, strokes_down);
            const bool down = part_of(s.get(r + 1, c).ch, b, strokes_up);
            const bool first = i == 0;
            // A line cut off by the interior's edge ends there with an end piece, as a complete
            // one does.
            const bool last = i == length - 1 || !w->holds(row, col + i + 1);
            if (up && down)
                ch = b[first ? left_tee : last ? right_tee : cross];
            else if (up)
                ch = b[first ? bottom_left : last ? bottom_right : bottom_tee];
            else if (down)
                ch = b[first ? top_left : last ? top_right : top_tee];
        }
        put_cell(r, c, ch, attr);
        last_col = c;
    }
    // A line drawn up to a border of the same sides joins it with a tee.
    if (w->border && line_type != border_none &&
        border_chars[w->border_type][left_side] == b[left_side]) {
        // Changes the border's character and keeps its colour. The tee is the line's own: a type 3
        // line in a type 0 box has the same sides and puts 0xc6 on the left.
        if (col == 0) s.put(r, w->left, Cell{b[left_tee], s.get(r, w->left).attr});
        if (last_col == w->inner_right())
            s.put(r, w->right, Cell{b[right_tee], s.get(r, w->right).attr});
    }
}

// Writes at the window's cursor in current_attr, wrapping and scrolling as needed and obeying the
// control codes below. The hardware cursor follows once, at the end.
void print_text(std::string_view text) {
    Window* w = active();
    if (w == nullptr) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<std::uint8_t>(text[i]);
        switch (ch) {
            case 7:
                console_putc(7);
                break;
            // Steps back without erasing, from the first column to the end of the row above; at
            // the top left cell it stays.
            case 8:
                if (w->cursor_col > w->inner_left()) {
                    --w->cursor_col;
                } else if (w->cursor_row > w->inner_top()) {
                    --w->cursor_row;
                    w->cursor_col = w->inner_right();
                }
                break;
            case 9: {
                // Stops lie 8 columns apart, counted from the interior's left edge: column 3 goes
                // to 8, and column 8 to 16. The cells passed over are not blanked, and a stop
                // beyond the right edge becomes a new line.
                const int tab = ((w->cursor_col - w->inner_left()) / 8 + 1) * 8;
                if (w->inner_left() + tab > w->inner_right())
                    new_line(*w);
                else
                    w->cursor_col = w->inner_left() + tab;
                break;
            }
            case 10:
                // A line feed returns to the first column as well, so a carriage return before it
                // adds nothing.
                new_line(*w);
                break;
            case 13:
                w->cursor_col = w->inner_left();
                break;
            case 27:
                // ESC 'A' and one byte switch the colour for the text that follows.
                if (i + 1 < text.size() && text[i + 1] == 'A') {
                    // If the text ends before the colour byte, the colour stays as it was.
                    if (i + 2 < text.size())
                        w->current_attr = display_attr(static_cast<TextAttr>(text[i + 2]));
                    // With the loop's own step this passes over all three bytes.
                    i += 2;
                    break;
                }
                // An ESC without the 'A' is printed as a character.
                [[fallthrough]];
            default:
                put_cell(w->cursor_row, w->cursor_col, ch, w->current_attr);
                // Wraps as soon as the last column is filled. Filling the last row therefore
                // scrolls at once, and a line feed after a full row leaves an empty one.
                if (++w->cursor_col > w->inner_right()) new_line(*w);
                break;
        }
    }
    show_window_cursor(*w);
}

// Formats into at most 255 characters and drops the rest; on a formatting error it prints nothing.
void print_format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // n would be the uncut length, possibly beyond the buffer, so the length is measured instead.
    print_text(std::string_view(buffer, strnlen(buffer, sizeof buffer - 1)));
}

// Writes over the top border (which 0) or the bottom one (which 1), with col counted from the
// window's left corner, not from the interior.
void print_on_border(std::string_view text, int which, int col, TextAttr attr) {
    const Window* w = active();
    if (w == nullptr || !w->border || col < 0 || (which != 0 && which != 1)) return;
    const long end = static_cast<long>(w->left) + col + static_cast<long>(text.size()) - 1;
    // A text that would pass the right corner is not printed at all: from left 10 and col 2, five
    // characters end at column 16.
    if (end > w->right) return;
    attr = display_attr(attr);
    const int r = which == 0 ? w->top : w->bottom;
    int c = w->left + col;
    for (char ch : text) put_cell(r, c++, static_cast<std::uint8_t>(ch), attr);
}

// A place outside the interior is ignored and the cursor stays where it was.
void goto_rc(int row, int col) {
    Window* w = active();
    if (w == nullptr || !w->holds(row, col)) return;
    w->cursor_row = w->inner_top() + row;
    w->cursor_col = w->inner_left() + col;
    show_window_cursor(*w);
}

// Fills info with screen coordinates, the cursor's included; with no window it returns false and
// leaves info as it was.
bool active_window(WindowInfo& info) {
    const Window* w = active();
    if (w == nullptr) return false;
    info = WindowInfo{w->top,        w->left,       w->bottom,    w->right,        w->border,
                      w->cursor_row, w->cursor_col, w->text_attr, w->current_attr, w->handle};
    return true;
}

// For rows 5 to 10 with a border this is 4; with no window, 0.
int window_inner_rows() {
    const Window* w = active();
    return w != nullptr ? w->inner_bottom() - w->inner_top() + 1 : 0;
}

int window_inner_cols() {
    const Window* w = active();
    return w != nullptr ? w->inner_right() - w->inner_left() + 1 : 0;
}

// Affects what print_text writes next; text_attr, which scrolling uses, stays.
void set_window_attr(TextAttr attr) {
    if (Window* w = active()) w->current_attr = display_attr(attr);
}

InputForm* window_form() {
    const Window* w = active();
    return w != nullptr ? w->form : nullptr;
}

// The window keeps the bare pointer and does not free the form on closing, so the form must live
// as long as it is set here.
void set_window_form(InputForm* form) {
    if (Window* w = active()) w->form = form;
}

HelpCategory window_help_category() {
    const Window* w = active();
    return w != nullptr ? w->help : 0;
}

// Just stores the category; close_window makes it current when this window becomes active again.
void set_window_help_category(HelpCategory c) {
    if (Window* w = active()) w->help = c;
}

// Gives back the windows from the top down, so that the screen ends as it was before the first.
// Unlike close_window it restores neither a cursor position nor a help category.
void reset_windows() {
    while (!windows.empty()) {
        give_back(*windows.back());
        windows.pop_back();
    }
    // The next window gets handle 1 again, so handles kept from before must not be used.
    last_handle = 0;
    saved_cursor_shape = CursorShape::underline;
    reset_announcements();
}
