// SPDX-License-Identifier: MIT
// Code page 437 glyphs as Unicode, for presenting the screen model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode code point shown for a code page 437 byte (0 is a blank; control
// bytes show their PC glyphs, so no control byte ever reaches a terminal).
char32_t cp437_to_unicode(std::uint8_t ch);

// The code page 437 byte for a Unicode code point, or 0 when it has none.
std::uint8_t unicode_to_cp437(char32_t cp);

// UTF-8 encoding of the glyph of a code page 437 byte.
std::string cp437_to_utf8(std::uint8_t ch);

// The same into `out`, without allocating: the number of bytes (1 to 3).
std::size_t cp437_to_utf8(std::uint8_t ch, char (&out)[3]);
