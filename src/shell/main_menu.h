// SPDX-License-Identifier: MIT
// The main menu: starting over, the fee waiver, loading a saved application, a
// further campus, the student copy, the instructions, and leaving with a save.
#pragma once

#include "platform/keycodes.h"

// Shows the menu and acts on the choices until one returns to the screen; always
// 0 (the caller shows its screen again). Leaves the program itself for choice 7.
int main_menu();

// The key of menu choice 1 to 7 on the main keyboard (keypad digits differ).
constexpr KeyCode menu_choice_key(int choice) {
    return static_cast<KeyCode>(((choice + 1) << 8) | ('0' + choice));
}
