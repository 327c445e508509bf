// SPDX-License-Identifier: MIT
// A dialog box: a bordered window with a drop shadow and, while it is open, its own
// help category; closed (and the category given back) when it goes out of scope.
#pragma once

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/keycodes.h"

class Dialog {
  public:
    // help 0: the category in force stays.
    Dialog(int top, int left, int bottom, int right, TextAttr attr, HelpCategory help)
        : pushed_(help != 0) {
        if (pushed_) set_help_category(help);
        open_window(top, left, bottom, right, border_single, attr, attr);
        add_shadow();
    }
    ~Dialog() {
        close_window();
        if (pushed_) restore_help_category();
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Y or N with the cursor on the printed default "N"; Enter gives N, Esc no.
    bool ask(int row, int col) {
        goto_rc(row, col);
        show_cursor();
        discard_pending_keys();
        return get_choice("YN", 'N') == 'Y';
    }
    // Any key; keys typed before the box appeared do not count.
    void wait() {
        discard_pending_keys();
        wait_key();
    }

  private:
    bool pushed_;
};
