// SPDX-License-Identifier: MIT
// The browser key table: KeyboardEvent key names to PC key codes.
#include "platform/browser_keys.h"

#include "platform/typed_char.h"

namespace {

struct NamedBrowserKey {
    std::string_view key;  // KeyboardEvent.key
    unsigned modifiers;    // the modifiers that must be held (shift, ctrl), exactly
    KeyCode code;
};

using namespace browser_mod;

// Alt and Meta are never part of a row: a key held with them is not one of these.
constexpr NamedBrowserKey named_keys[] = {
    {"Escape", 0, key::esc},
    {"Enter", 0, key::enter},
    {"Enter", shift, key::enter},
    {"Enter", ctrl, key::ctrl_enter},
    {"Backspace", 0, key::backspace},
    {"Backspace", shift, key::backspace},
    {"Backspace", ctrl, key::ctrl_backspace},
    {"Tab", 0, key::tab},
    {"Tab", shift, key::shift_tab},
    {"F1", 0, key::f1},
    {"F2", 0, key::f2},
    {"Insert", 0, key::ins},
    {"Delete", 0, key::del},
    {"Home", 0, key::home},
    {"Home", ctrl, key::ctrl_home},
    {"End", 0, key::end},
    {"End", ctrl, key::ctrl_end},
    {"PageUp", 0, key::pgup},
    {"PageDown", 0, key::pgdn},
    {"ArrowUp", 0, key::up},
    {"ArrowDown", 0, key::down},
    {"ArrowLeft", 0, key::left},
    {"ArrowLeft", ctrl, key::ctrl_left},
    {"ArrowRight", 0, key::right},
    {"ArrowRight", ctrl, key::ctrl_right},
    // A numeric keypad without Num Lock sends the same names; "Clear" (keypad 5)
    // and the lone modifiers have no PC key here.
};

// The program's Ctrl keys (the editing keys of its fields).
constexpr std::string_view ctrl_letters = "kuyrt";

// The letter of a "KeyA" .. "KeyZ" code: the key's place on the keyboard, whatever
// character a layout or the Option key gives it.
char letter_of_code(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    return 0;
}

// The one code point of a key name that is a single character, else 0 ("F5",
// "Dead", "Shift" and the like are names of several).
char32_t single_code_point(std::string_view key) {
    char32_t cp = 0;
    const std::size_t length = decode_utf8(key, cp);
    return length != 0 && length == key.size() ? cp : 0;
}

KeyCode ctrl_letter(char letter) {
    return key_for_char(static_cast<std::uint8_t>(letter - 'a' + 1));
}

}  // namespace

const std::vector<BrowserSecondKey>& browser_second_keys() {
    static const std::vector<BrowserSecondKey> keys = {
        {"Alt-T", "Ctrl-T"}, {"Alt-R", "Ctrl-R"}, {"Alt-U", "Ctrl-U"},
        {"Alt-Y", "Ctrl-Y"}, {"Alt-K", "Ctrl-K"},
    };
    return keys;
}

bool browser_keys(std::string_view key, std::string_view code, unsigned modifiers,
                  std::vector<KeyCode>& out) {
    if ((modifiers & meta) != 0) return true;  // the system's own shortcuts
    const bool ctrl_held = (modifiers & ctrl) != 0;
    const bool alt_held = (modifiers & alt) != 0;
    // AltGr arrives as Ctrl and Alt together, with the character it typed.
    const bool alt_gr = ctrl_held && alt_held;
    if (!alt_held) {
        for (const auto& k : named_keys) {
            if (k.key == key && k.modifiers == (modifiers & (shift | ctrl))) {
                out.push_back(k.code);
                return true;
            }
        }
    }
    if (!alt_gr && (ctrl_held || alt_held)) {
        // Ctrl-letter, or the browser's second binding Alt-letter: the letter the
        // layout puts on the key, else (Option on a Mac types a symbol) its place.
        const char32_t cp = single_code_point(key);
        char letter = 0;
        if (cp >= 'a' && cp <= 'z') letter = static_cast<char>(cp);
        if (cp >= 'A' && cp <= 'Z') letter = static_cast<char>(cp - 'A' + 'a');
        if (letter == 0) letter = letter_of_code(code);
        if (letter == 0 || (modifiers & shift) != 0) return true;
        if (ctrl_held || ctrl_letters.find(letter) != std::string_view::npos)
            out.push_back(ctrl_letter(letter));
        return true;
    }
    const char32_t cp = single_code_point(key);
    // Only a single character is typed text, and never a control character.
    if (cp < 0x20 || cp == 0x7F) return true;
    // Typed text follows the terminal's rules exactly: its code page 437 key, else
    // its base letters, else none, and the bell rings.
    const TypedKeys typed = keys_for_typed_char(cp);
    out.insert(out.end(), typed.keys.begin(), typed.keys.begin() + typed.count);
    return typed.count != 0;
}
