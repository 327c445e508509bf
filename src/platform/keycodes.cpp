// SPDX-License-Identifier: MIT
// US keyboard scan codes and the key names of the key scripts.
#include "platform/keycodes.h"

#include <array>
#include <cctype>

namespace {

// Scan code of the key that carries each ASCII character on a US keyboard
// (shifted symbols use their key's code).
constexpr std::array<std::uint8_t, 128> make_scan_table() {
    // Characters not assigned below keep scan code 0, so key_for_char(0x1C) gives 0x001C.
    std::array<std::uint8_t, 128> t{};
    const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan code of each row's first key; the rest of the row counts up from it, so 'e', third
    // in its row, gets 0x10 + 2 = 0x12.
    const std::uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2C};
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; rows[r][i] != 0; ++i) {
            auto c = static_cast<unsigned char>(rows[r][i]);
            t[c] = static_cast<std::uint8_t>(starts[r] + i);
            if (c >= 'a' && c <= 'z') t[c - 32] = t[c];
        }
    }
    // Must stay in the order of the digit row: ')' at index 9 gets 0x0B, the same as '0'.
    const char* shifted = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i)
        t[static_cast<unsigned char>(shifted[i])] = static_cast<unsigned char>(0x02 + i);
    struct Pair {
        char a, b;
        std::uint8_t scan;
    };
    const Pair pairs[] = {{'-', '_', 0x0C}, {'=', '+', 0x0D},  {'[', '{', 0x1A}, {']', '}', 0x1B},
                          {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
                          {',', '<', 0x33}, {'.', '>', 0x34},  {'/', '?', 0x35}};
    for (const auto& p : pairs) {
        t[static_cast<unsigned char>(p.a)] = p.scan;
        t[static_cast<unsigned char>(p.b)] = p.scan;
    }
    t[' '] = 0x39;
    t[0x1B] = 0x01;
    t[0x0D] = 0x1C;
    t[0x0A] = 0x1C;
    t[0x09] = 0x0F;
    t[0x08] = 0x0E;
    // With this entry key_for_char(0x7F) gives 0x0E7F, which is key::ctrl_backspace.
    t[0x7F] = 0x0E;
    return t;
}

constexpr auto scan_table = make_scan_table();

struct NamedKey {
    std::string_view name;
    KeyCode code;
};

constexpr NamedKey named_keys[] = {
    {"Esc", key::esc},
    {"Enter", key::enter},
    {"C-Enter", key::ctrl_enter},
    {"BSpace", key::backspace},
    {"C-BSpace", key::ctrl_backspace},
    {"Tab", key::tab},
    {"BTab", key::shift_tab},
    {"F1", key::f1},
    {"F2", key::f2},
    {"Home", key::home},
    {"End", key::end},
    {"Up", key::up},
    {"Down", key::down},
    {"Left", key::left},
    {"Right", key::right},
    {"PgUp", key::pgup},
    {"PgDn", key::pgdn},
    {"Ins", key::ins},
    {"Del", key::del},
    {"C-Left", key::ctrl_left},
    {"C-Right", key::ctrl_right},
    {"C-Home", key::ctrl_home},
    {"C-End", key::ctrl_end},
    {"Space", 0x3920},
};

}  // namespace

KeyCode key_for_char(std::uint8_t ch) {
    // The table has only 128 entries, so higher bytes must leave before the lookup.
    if (ch >= 128) return ch;
    std::uint8_t scan = scan_table[ch];
    // Maps a control character to its letter's key: 0x0B is 'a' + 10 = 'k', scan code 0x25, giving
    // 0x250B (key::ctrl_k). The four exceptions keep the scan codes of Backspace, Tab and Enter.
    if (ch >= 1 && ch <= 26 && ch != 0x08 && ch != 0x09 && ch != 0x0A && ch != 0x0D)
        scan = scan_table['a' + ch - 1];
    return static_cast<KeyCode>((scan << 8) | ch);
}

std::optional<KeyCode> key_from_name(std::string_view name) {
    // Table names match exactly, including case; only the letter after C- may be in either case.
    for (const auto& k : named_keys)
        if (k.name == name) return k.code;
    // C-A .. C-Z: the control character with its letter's scan code.
    if (name.size() == 3 && name[0] == 'C' && name[1] == '-' &&
        std::isalpha(static_cast<unsigned char>(name[2]))) {
        auto letter = static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(name[2])));
        // Unlike key_for_char, this has no exceptions: C-H gives 0x2308, not the 0x0E08 of
        // Backspace.
        return static_cast<KeyCode>((scan_table[letter] << 8) | (letter - 'a' + 1));
    }
    return std::nullopt;
}
