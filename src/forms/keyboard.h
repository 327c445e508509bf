// SPDX-License-Identifier: MIT
// Keyboard input through one reader: a queue of pending keys first, then the
// keyboard, with hot-key bindings run inside the reader.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

using HotKeyHandler = void (*)();

extern bool esc_enabled;

KeyCode get_key();
std::uint8_t wait_key();
std::uint8_t get_choice(std::string_view allowed, char default_choice);
int push_key(KeyCode key);
int push_keys(std::string_view text);
// With a handler: binds the key. With nullptr: removes the binding (2 when unbound).
int set_hot_key(KeyCode key, HotKeyHandler handler, KeyCode pass_key);
void console_putc(char ch);
// Empties the pending-key queue and discards keys typed ahead.
void discard_pending_keys();

// One binding: the handler runs inside the reader when the key is read; a pass_key
// other than 0 is then returned in the key's place.
struct HotKey {
    KeyCode key;
    HotKeyHandler handler;
    KeyCode pass_key;
};

// Sets every hot-key binding aside for as long as it lives and puts them back when
// it ends, dropping any made meanwhile: the help viewer runs without them.
class HotKeysSetAside {
  public:
    HotKeysSetAside();
    ~HotKeysSetAside();
    HotKeysSetAside(const HotKeysSetAside&) = delete;
    HotKeysSetAside& operator=(const HotKeysSetAside&) = delete;

  private:
    std::vector<HotKey> saved_;
};

// Puts the queue, the bindings and esc_enabled back to their start values.
void reset_keyboard();
