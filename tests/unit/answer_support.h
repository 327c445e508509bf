// SPDX-License-Identifier: MIT
// Setting an answer in a test as a screen leaves it. A test under tests/unit/DIR/
// includes it as "../answer_support.h".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/text.h"

// Sets a buffer as a screen leaves it: the text blank padded to the field's width
// (the buffer's capacity unless the field is narrower).
template <std::size_t N>
void answer(char (&buf)[N], std::string_view text, std::size_t width = N - 1) {
    std::string padded(text);
    padded.resize(width, ' ');
    set_text(buf, padded);
}
