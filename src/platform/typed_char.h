// SPDX-License-Identifier: MIT
// What a character typed on a keyboard of today becomes on the PC keyboard the
// program reads: the same for every backend (terminal, browser, Windows console)
// and for the key scripts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/keycodes.h"

// The PC keys a typed Unicode character is entered as (at most two, for Œ → OE):
// its own key when the PC has it (control characters their Ctrl keys, code page 437
// characters their byte), else the base letters of a Latin letter with diacritics
// (Ł → L, ř → r, ễ → e). None (count 0) for anything else, which rings the bell:
// emoji, other scripts, a lone combining mark.
struct TypedKeys {
    std::array<KeyCode, 2> keys{};
    std::uint8_t count = 0;
};
TypedKeys keys_for_typed_char(char32_t ch);

// key_for_typed_char (platform/keycodes.h) is the first of those keys, or 0.

// The base letters of a Latin letter with diacritics, or empty when `ch` is none.
std::string_view base_letters(char32_t ch);

// One UTF-8 character at the start of `bytes`: the number of bytes it takes, with the
// code point in `cp`; 0 when the bytes there are not a whole, well-formed UTF-8
// character (a stray continuation byte, an overlong form, a surrogate, a cut-off end).
std::size_t decode_utf8(std::string_view bytes, char32_t& cp);
