// SPDX-License-Identifier: MIT
// The console's virtual keys and typed characters to PC keys.
#include "platform/console_keys.h"

namespace {

// The console's virtual-key codes of the keys the program reads.
namespace vk {
constexpr std::uint16_t back = 0x08, tab = 0x09, enter = 0x0D, escape = 0x1B;
constexpr std::uint16_t page_up = 0x21, page_down = 0x22, end = 0x23, home = 0x24;
constexpr std::uint16_t left = 0x25, up = 0x26, right = 0x27, down = 0x28;
constexpr std::uint16_t insert = 0x2D, del = 0x2E, f1 = 0x70, f2 = 0x71;
}  // namespace vk

struct VirtualKey {
    std::uint16_t vk;
    KeyCode plain, shifted, ctrl;
};

// Keys that are not characters, each as the PC keyboard gives it plain, with Shift
// and with Ctrl. F3 and above are absent on purpose: the program reads only F1 and
// F2, and F7's PC code is the number the screens use for the menu.
constexpr VirtualKey virtual_keys[] = {
    {vk::f1, key::f1, key::f1, key::f1},
    {vk::f2, key::f2, key::f2, key::f2},
    {vk::up, key::up, key::up, key::up},
    {vk::down, key::down, key::down, key::down},
    {vk::left, key::left, key::left, key::ctrl_left},
    {vk::right, key::right, key::right, key::ctrl_right},
    {vk::home, key::home, key::home, key::ctrl_home},
    {vk::end, key::end, key::end, key::ctrl_end},
    {vk::page_up, key::pgup, key::pgup, key::pgup},
    {vk::page_down, key::pgdn, key::pgdn, key::pgdn},
    {vk::insert, key::ins, key::ins, key::ins},
    {vk::del, key::del, key::del, key::del},
    {vk::escape, key::esc, key::esc, key::esc},
    {vk::tab, key::tab, key::shift_tab, key::tab},
    {vk::back, key::backspace, key::backspace, key::ctrl_backspace},
    {vk::enter, key::enter, key::enter, key::ctrl_enter},
};

ConsoleKeyResult one_key(KeyCode code) {
    ConsoleKeyResult r;
    if (code != 0) {
        r.keys.keys[0] = code;
        r.keys.count = 1;
    }
    return r;
}

}  // namespace

ConsoleKeyResult ConsoleKeyDecoder::decode(const ConsoleKey& k) {
    for (const VirtualKey& v : virtual_keys) {
        if (v.vk != k.virtual_key) continue;
        high_surrogate_ = 0;
        return one_key(k.ctrl ? v.ctrl : k.shift ? v.shifted : v.plain);
    }
    const char16_t u = k.unit;
    if (u == 0) return {};  // Shift, Ctrl, Alt pressed alone; a key without a character
    // Alt with a letter is a menu shortcut elsewhere; the program gives it no meaning.
    // Ctrl and Alt together are AltGr on many keyboards: the character it typed.
    if (k.alt && !k.ctrl) return {};
    if (u >= 0xD800 && u <= 0xDBFF) {
        high_surrogate_ = u;
        return {};
    }
    char32_t ch = u;
    if (u >= 0xDC00 && u <= 0xDFFF) {
        if (high_surrogate_ == 0) return {};  // half a character: nothing was typed
        ch = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) +
             (static_cast<char32_t>(u) - 0xDC00);
    }
    high_surrogate_ = 0;
    ConsoleKeyResult r;
    r.keys = keys_for_typed_char(ch);
    r.refused = r.keys.count == 0;
    return r;
}
