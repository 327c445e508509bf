// SPDX-License-Identifier: MIT
// Keys for the fuzz targets that drive a screen: input bytes chosen from the keys
// the pagers and viewers know, and a headless backend whose last key ends the run
// with an exception instead of ending the process.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/keycodes.h"
#include "platform/screen.h"

struct KeysEnded {};

inline KeyCode fuzz_key(std::uint8_t b) {
    static constexpr KeyCode keys[] = {
        key::enter, key::esc,  key::tab,       key::shift_tab, key::pgup,      key::pgdn,
        key::up,    key::down, key::left,      key::right,     key::home,      key::end,
        key::f1,    key::f2,   key::ctrl_home, key::ctrl_end,  0x1E61 /* a */, 0x3920 /* space */};
    return b < 2 * std::size(keys) ? keys[b % std::size(keys)] : static_cast<KeyCode>(b);
}

// A fresh screen, window stack, keyboard and help with exactly these keys.
inline void fuzz_fresh_run(std::span<const std::uint8_t> key_bytes) {
    reset_windows();
    reset_keyboard();
    reset_help();
    screen() = Screen{};
    std::vector<KeyCode> keys;
    for (std::uint8_t b : key_bytes) keys.push_back(fuzz_key(b));
    install_backend(std::make_unique<HeadlessBackend>(std::move(keys), std::string()));
    set_input_end_handler([] { throw KeysEnded{}; });
}
