// SPDX-License-Identifier: MIT
// The current help category and the stack of saved categories.
#include <array>

#include "forms/help.h"
#include "forms/windows.h"

HelpCategory current_help_category = 0;

namespace {
constexpr int help_stack_size = 20;
std::array<HelpCategory, help_stack_size> help_stack{};
int help_top = -1;
}  // namespace

bool set_help_category(HelpCategory n) {
    if (help_top + 1 >= help_stack_size) return false;
    help_stack[++help_top] = current_help_category;
    current_help_category = n;
    set_window_help_category(n);
    return true;
}

void restore_help_category() {
    if (help_top < 0) return;
    current_help_category = help_stack[help_top--];
}

void make_help_category_current(HelpCategory c) {
    current_help_category = c;
}

HelpCategory remap_help_category(HelpCategory c) {
    if (c >= 10000 && c <= 19999) return 500;
    if (c >= 8000 && c <= 8005) return 800;
    if (c >= 9000 && c <= 9005) return 900;
    if (c >= 9006 && c <= 9011) return 906;
    return c;
}

// The stack as the viewer searches it when no category is current.
HelpCategory nearest_stacked_help_category() {
    for (int i = help_top; i >= 0; --i)
        if (help_stack[i] != 0) return help_stack[i];
    return 0;
}

void reset_help_categories() {
    current_help_category = 0;
    help_top = -1;
}
