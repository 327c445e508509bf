// SPDX-License-Identifier: MIT
// Typed characters to PC keys, through code page 437 and the base-letter table.
#include "platform/typed_char.h"

#include <algorithm>

#include "platform/cp437.h"

namespace {

struct BaseLetters {
    char32_t ch;
    char base[3];
};

// Generated from the Unicode decomposition data by tools/foldgen; a test builds it
// again and compares.
constexpr BaseLetters base_table[] = {
#include "platform/fold_table.inc"
};

struct ControlChar {
    char32_t ch;
    KeyCode code;
};

// Control characters whose PC key is not their Ctrl+letter.
constexpr ControlChar control_chars[] = {
    {0x1B, key::esc},             // Esc (every terminal)
    {0x0D, key::enter},           // Enter (with nonl(), every terminal)
    {0x0A, key::ctrl_enter},      // Ctrl-J: no terminal tells Ctrl-Enter from Enter
    {0x09, key::tab},             // Tab
    {0x7F, key::backspace},       // Backspace (xterm, tmux, linux console)
    {0x08, key::ctrl_backspace},  // Ctrl-Backspace (xterm, tmux C-h)
    {0x00, 0x0300},               // Ctrl-Space / Ctrl-@
    {0x1C, 0x2B1C},               // Ctrl-Backslash (arrives as a character in raw mode)
    {0x1D, 0x1B1D},               // Ctrl-]
    {0x1E, 0x071E},               // Ctrl-^
    {0x1F, 0x0C1F},               // Ctrl-_
};

}  // namespace

std::string_view base_letters(char32_t ch) {
    const auto* end = std::end(base_table);
    const auto* it = std::lower_bound(std::begin(base_table), end, ch,
                                      [](const BaseLetters& b, char32_t c) { return b.ch < c; });
    if (it == end || it->ch != ch) return {};
    return it->base;
}

TypedKeys keys_for_typed_char(char32_t ch) {
    TypedKeys out;
    for (const auto& c : control_chars) {
        if (c.ch == ch) {
            out.keys[0] = c.code;
            out.count = 1;
            return out;
        }
    }
    if (ch < 0x80) {
        out.keys[0] = key_for_char(static_cast<std::uint8_t>(ch));
        out.count = 1;
        return out;
    }
    // Characters above ASCII arrive as the PC's code page 437 byte, scan code 0.
    if (const std::uint8_t b = unicode_to_cp437(ch); b != 0) {
        out.keys[0] = b;
        out.count = 1;
        return out;
    }
    for (const char c : base_letters(ch)) {
        if (out.count == out.keys.size()) break;
        out.keys[out.count++] = key_for_char(static_cast<std::uint8_t>(c));
    }
    return out;
}

KeyCode key_for_typed_char(char32_t ch) {
    const TypedKeys k = keys_for_typed_char(ch);
    return k.count == 0 ? KeyCode{0} : k.keys[0];
}

std::size_t decode_utf8(std::string_view bytes, char32_t& cp) {
    if (bytes.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t n = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        value = b0 & 0x1F;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        value = b0 & 0x0F;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        value = b0 & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return 0;
        value = value << 6 | (b & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    cp = value;
    return n;
}
