// SPDX-License-Identifier: MIT
// The browser page's key events as PC key codes. The page hands over what a
// KeyboardEvent says (its `key` and `code` texts and the modifier keys held) and
// nothing else: every rule of which key is which lives here, in one table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

// Modifier bits as the page sends them.
namespace browser_mod {
constexpr unsigned shift = 1;
constexpr unsigned ctrl = 2;
constexpr unsigned alt = 4;
constexpr unsigned meta = 8;
}  // namespace browser_mod

// A browser keeps some Ctrl keys for itself (Ctrl-T opens a tab, Ctrl-W closes
// one, Ctrl-N opens a window, Ctrl-R reloads): each Ctrl key of the program
// also works with Alt (Option on a Mac) in a browser tab.
struct BrowserSecondKey {
    std::string_view typed;     // what the student types in a browser
    std::string_view replaces;  // the program's key
};
const std::vector<BrowserSecondKey>& browser_second_keys();

// Appends the PC keys of one key event to `out` (none for a key the program has
// no use for, such as a lone Shift, a dead key or F5; two for a letter typed as
// two base letters). False when the event typed a character the PC keyboard has
// no key for (an emoji, another script): the bell rings for it, as in a terminal.
bool browser_keys(std::string_view key, std::string_view code, unsigned modifiers,
                  std::vector<KeyCode>& out);
