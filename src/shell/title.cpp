// SPDX-License-Identifier: MIT
// The title page, and the instructions and main menu shown before the first
// screen 0.
#include "shell/title.h"

#include "forms/palette.h"
#include "forms/windows.h"
#include "screens/run_state.h"
#include "shell/document_viewer.h"
#include "shell/main_menu.h"

namespace {
constexpr TextAttr screen_attr = palette::screen;
constexpr TextAttr title_attr = palette::label;
}  // namespace

void title_step() {
    open_window(0, 0, 25, 79, border_none, screen_attr, screen_attr);
    print_centered(0, title_attr, "T H E  L O R V A N E  S T A T E  U N I V E R S I T Y");
    draw_hline(2, 0, 80, border_double, title_attr);
    print_centered(2, title_attr, " APPLICATION FOR UNDERGRADUATE ADMISSION 1995-96 ");
    draw_hline(22, 0, 80, border_double, title_attr);
    if (first_display) {
        show_document("instruct.txt");
        main_menu();
        first_display = false;
    }
}
