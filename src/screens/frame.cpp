// SPDX-License-Identifier: MIT
// The screen frame, its run loop and the screens' key filter.
#include "screens/frame.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/windows.h"
#include "platform/screen.h"
#include "screens/answer_flags.h"
#include "screens/row_deletion.h"
#include "screens/run_state.h"
#include "shell/completeness.h"
#include "shell/dialogs.h"
#include "shell/main_menu.h"

std::int16_t cursor_up = 0;
bool cursor_left = false;
bool list_key = false;
bool application_changed = false;
char last_institution[31] = {};

namespace {
// The handle of the window screen 13 left open when it ended forward, 0 when none.
std::uint16_t screen13_window = 0;
}  // namespace

void reset_frame() {
    cursor_up = 0;
    cursor_left = false;
    list_key = false;
    application_changed = false;
    std::memset(last_institution, 0, sizeof last_institution);
    screen13_window = 0;
}

namespace {

// Why a key did nothing visible, for the hint row until the next key.
std::string_view refusal_reason(QuietRefusal r) {
    switch (r) {
        case QuietRefusal::unfinished:
            return "Finish this answer, or erase it with Home, then Ctrl-U";
        case QuietRefusal::blank:
            return "This answer is required: please type it before you move on";
        case QuietRefusal::refused:
            return "This answer is not accepted here: correct it (F1 for help)";
        case QuietRefusal::none:
            break;
    }
    return {};
}

// The screens' hint row: the bottom row of the full-screen window they run in.
constexpr int hint_row = 24;

bool hint_row_shown() {
    WindowInfo info{};
    return !help_line_off && active_window(info) && info.top == 0 && info.left == 0 &&
           info.right == 79 && info.bottom >= hint_row && info.border == 0;
}

// Reads the next key; when the key before was refused with nothing shown, the
// reason stands on the hint row until this key comes, and the row then shows what
// it showed before (the field's own hint).
KeyCode key_with_refusal_reason() {
    const std::string_view reason = refusal_reason(form_quiet_refusal());
    if (reason.empty() || !hint_row_shown()) return get_key();
    std::array<Cell, screen_cols> hint{};
    for (int c = 0; c < screen_cols; ++c)
        hint[static_cast<std::size_t>(c)] = screen().get(hint_row, c);
    show_hint_text(reason);
    const KeyCode k = get_key();
    for (int c = 0; c < screen_cols; ++c)
        screen().put(hint_row, c, hint[static_cast<std::size_t>(c)]);
    return k;
}

}  // namespace

KeyCode screen_key_filter(int* done) {
    const KeyCode k = key_with_refusal_reason();
    cursor_up = 0;
    list_key = false;
    last_key = 0;
    switch (k) {
        case key::esc:
            *done = 1;
            return key::menu;
        case key::f2:
            list_key = true;
            cursor_left = false;
            return k;
        case key::up:
            cursor_up = 1;
            return k;
        case key::pgup:
        case key::pgdn:
            *done = 1;
            return k;
        case key::left:
            cursor_left = true;
            return k;
        case key::down:
            cursor_left = false;
            return key::enter;
        case key::ctrl_home:
            last_key = key::ctrl_home;
            return k;
        case key::shift_tab:
            return k;
        default:
            // A Left lets a field pass unchecked only while the cursor goes on
            // backwards (the Shift-Tab and Ctrl-Home the hooks queue keep it): a
            // field left forwards after a Left inside it is checked as ever.
            cursor_left = false;
            return k;
    }
}

namespace {

void draw_frame(int n) {
    print_at(0, 1, palette::label,
             "Press ENTER after input / F1 for help / ESC for menu / DEL to erase characters");
    print_centered(1, palette::label,
                   n == 13 ? "Press PgUp for previous screen / PgDn to end app."
                           : "Press PgUp for previous screen / PgDn for next screen");
    draw_hline(2, 0, 80, 1, palette::label);
    char label[16];
    std::snprintf(label, sizeof label, " SCREEN %d ", n);
    print_at(2, 64, palette::label, label);
    draw_hline(23, 0, 80, 1, palette::label);
}

// The window screen 13 left open on its last forward end is closed before the
// screen opens a new one, so that passes over screen 13 do not pile up windows.
void close_left_open_window() {
    if (screen13_window == 0) return;
    WindowInfo info{};
    if (active_window(info) && info.handle == screen13_window) close_window();
    screen13_window = 0;
}

}  // namespace

void run_screen(int n, ScreenDraw draw) {
    if (n == 13) close_left_open_window();
    const std::uint16_t window =
        open_window(0, 0, 25, 79, border_none, palette::screen, palette::screen);
    for (;;) {
        require_done(form_begin(palette::field_inactive, palette::field_active));
        draw_frame(n);
        if (draw != nullptr) draw();
        require_done(form_key_filter(screen_key_filter, &last_key));
        static_cast<void>(form_read());  // last_key says how the screen was left

        if (last_key == key::menu && row_delete_request && is_grid_screen(n)) {
            delete_grid_row(n);
            row_delete_request = 0;
            continue;
        }
        if (last_key == key::menu && main_menu() == 0) continue;

        if (n == 13) {
            if (last_key == key::pgup) break;
            if (last_key == key::pgdn || screen_complete(13)) {
                screen13_window = window;
                return;  // the window stays open: the save runs on it
            }
            mandatory_fields_notice();
            continue;
        }
        if (last_key == key::menu || last_key == key::pgup || screen_complete(n)) break;
        mandatory_fields_notice();
    }
    close_window();
}
