// SPDX-License-Identifier: MIT
// PC key codes: the program's whole key vocabulary (scan code in the high byte,
// character in the low byte), and the US-keyboard scan code of each character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

using KeyCode = std::uint16_t;
using TextAttr = std::uint8_t;
using HelpCategory = std::uint16_t;

namespace key {
constexpr KeyCode esc = 0x011B;
constexpr KeyCode enter = 0x1C0D;
constexpr KeyCode ctrl_enter = 0x1C0A;
constexpr KeyCode backspace = 0x0E08;
constexpr KeyCode ctrl_backspace = 0x0E7F;
constexpr KeyCode tab = 0x0F09;
constexpr KeyCode shift_tab = 0x0F00;
constexpr KeyCode f1 = 0x3B00;
constexpr KeyCode f2 = 0x3C00;
constexpr KeyCode ctrl_k = 0x250B;
constexpr KeyCode ctrl_r = 0x1312;
constexpr KeyCode ctrl_t = 0x1414;
constexpr KeyCode ctrl_u = 0x1615;
constexpr KeyCode ctrl_y = 0x1519;
constexpr KeyCode home = 0x4700;
constexpr KeyCode up = 0x4800;
constexpr KeyCode pgup = 0x4900;
constexpr KeyCode left = 0x4B00;
constexpr KeyCode right = 0x4D00;
constexpr KeyCode end = 0x4F00;
constexpr KeyCode down = 0x5000;
constexpr KeyCode pgdn = 0x5100;
constexpr KeyCode ins = 0x5200;
constexpr KeyCode del = 0x5300;
constexpr KeyCode ctrl_left = 0x7300;
constexpr KeyCode ctrl_right = 0x7400;
constexpr KeyCode ctrl_end = 0x7500;
constexpr KeyCode ctrl_home = 0x7700;
// A character the PC keyboard cannot type, in a key script: the headless backend
// rings the bell for it, as a terminal does, and reads on.
constexpr KeyCode untypable = 0x0000;
// Not produced by any key: the screens' key filter turns Esc into it.
constexpr KeyCode menu = 0x4100;
}  // namespace key

// The character byte and the scan code of a key.
constexpr std::uint8_t key_char(KeyCode k) {
    return static_cast<std::uint8_t>(k & 0xFF);
}
constexpr std::uint8_t key_scan(KeyCode k) {
    return static_cast<std::uint8_t>(k >> 8);
}

// The KeyCode a US-layout keyboard produces for a character: the scan code of the
// key that carries it (control characters take their Ctrl+letter key, characters
// above 127 scan code 0) in the high byte, the character in the low byte.
KeyCode key_for_char(std::uint8_t ch);

// The PC key code of a character typed at the keyboard (Unicode), or 0 when the
// character has no place on the PC keyboard: the first of keys_for_typed_char
// (platform/typed_char.h), which every backend's typed characters go through, so
// that they follow the same rules everywhere.
KeyCode key_for_typed_char(char32_t ch);

// Key names as the key scripts and the documentation write them ("Enter", "C-Home",
// "F1"...). Returns nothing for an unknown name.
std::optional<KeyCode> key_from_name(std::string_view name);
