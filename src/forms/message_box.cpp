// SPDX-License-Identifier: MIT
// Modal message boxes.
#include "forms/message_box.h"

#include "forms/keyboard.h"
#include "forms/windows.h"

// Draws the box as a new top window, and drops typed-ahead keys only after the lines are drawn, so
// an earlier key cannot close it unread.
void message_box(int top, int left, int bottom, int right, TextAttr attr,
                 std::initializer_list<std::string_view> lines) {
    open_window(top, left, bottom, right, border_single, attr, attr);
    add_shadow();
    console_putc(7);
    int row = 0;
    for (std::string_view line : lines) print_centered(row++, attr, line);
    discard_pending_keys();
    wait_key();
    close_window();
}
