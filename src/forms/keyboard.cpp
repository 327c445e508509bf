// SPDX-License-Identifier: MIT
// The one key reader: pending keys first, then the keyboard with its hot-key
// bindings run inside the reader; echoing reads, choices and the console.
#include "forms/keyboard.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace {

// Keys queued by the program, served before anything typed.
std::deque<KeyCode> pending_keys;
// Newest binding first, one per key.
std::vector<HotKey> hot_keys;

constexpr std::uint8_t char_enter = 13;
constexpr std::uint8_t char_esc = 27;

std::uint8_t upper(std::uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 32) : ch;
}

void echo(std::uint8_t ch) {
    const char c = static_cast<char>(ch);
    print_text(std::string_view(&c, 1));
}

// The key a US keyboard gives for a character typed with Ctrl: the control
// characters 1 to 26 come from Ctrl and a letter (13 is Ctrl-M, 0x320D), the rest
// from the key that carries them.
KeyCode typed_key(std::uint8_t ch) {
    if (ch >= 1 && ch <= 26)
        return static_cast<KeyCode>((key_scan(key_for_char('a' + ch - 1)) << 8) | ch);
    return key_for_char(ch);
}

}  // namespace

bool esc_enabled = true;

KeyCode get_key() {
    for (;;) {
        if (!pending_keys.empty()) {
            const KeyCode k = pending_keys.front();
            pending_keys.pop_front();
            return k;
        }
        const KeyCode k = platform_read_key();
        const HotKey* binding = nullptr;
        for (const HotKey& h : hot_keys) {
            if (h.key == k) {
                binding = &h;
                break;
            }
        }
        if (binding == nullptr) return k;

        // The handler may change the bindings (its own included).
        const HotKeyHandler handler = binding->handler;
        const KeyCode pass_key = binding->pass_key;
        Screen& s = screen();
        const int row = s.cursor_row;
        const int col = s.cursor_col;
        const CursorShape shape = s.cursor_shape;
        handler();
        s.cursor_row = row;
        s.cursor_col = col;
        s.cursor_shape = shape;
        if (pass_key != 0) return pass_key;
    }
}

std::uint8_t wait_key() {
    if (!window_open()) return 0;
    const std::uint8_t ch = key_char(get_key());
    if (ch >= 0x20 && ch <= 0x7E) echo(ch);
    return ch;
}

std::uint8_t get_choice(std::string_view allowed, char default_choice) {
    for (;;) {
        const std::uint8_t ch = upper(key_char(get_key()));
        if (ch == char_esc) {
            if (esc_enabled) return 0;
            continue;
        }
        if (ch == char_enter) {
            if (default_choice == 0) continue;
            const std::uint8_t d = upper(static_cast<std::uint8_t>(default_choice));
            echo(d);
            return d;
        }
        if (ch == 0) continue;
        for (char a : allowed) {
            if (upper(static_cast<std::uint8_t>(a)) == ch) {
                echo(ch);
                return ch;
            }
        }
    }
}

int push_key(KeyCode key) {
    try {
        pending_keys.push_back(key);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int push_keys(std::string_view text) {
    for (char ch : text)
        if (push_key(typed_key(static_cast<std::uint8_t>(ch))) != 0) return 1;
    return 0;
}

int set_hot_key(KeyCode key, HotKeyHandler handler, KeyCode pass_key) {
    for (auto it = hot_keys.begin(); it != hot_keys.end(); ++it) {
        if (it->key != key) continue;
        if (handler == nullptr)
            hot_keys.erase(it);
        else
            it->handler = handler;  // a rebound key keeps what it passes on
        return 0;
    }
    if (handler == nullptr) return 2;
    try {
        hot_keys.insert(hot_keys.begin(), HotKey{key, handler, pass_key});
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

void console_putc(char ch) {
    if (ch == 7) {
        platform_bell();
        return;
    }
    console_write(std::string_view(&ch, 1));
}

void discard_pending_keys() {
    pending_keys.clear();
    platform_discard_typeahead();
}

HotKeysSetAside::HotKeysSetAside() : saved_(std::move(hot_keys)) {
    hot_keys.clear();
}

HotKeysSetAside::~HotKeysSetAside() {
    hot_keys = std::move(saved_);
}

void reset_keyboard() {
    pending_keys.clear();
    hot_keys.clear();
    esc_enabled = true;
}
