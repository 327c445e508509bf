// SPDX-License-Identifier: MIT
// The Windows console's key events as PC keys: a table of the console's virtual keys
// that are not characters, and the typed characters (UTF-16, a pair of surrogates
// for one beyond the BMP) through the same rules as every backend's (typed_char.h).
// No console is touched here, so every translation is checked on any host.
#pragma once

#include <cstdint>

#include "platform/typed_char.h"

// One key-down event as the console reports it.
struct ConsoleKey {
    std::uint16_t virtual_key = 0;  // the console's virtual-key code
    char16_t unit = 0;              // the UTF-16 unit it typed (0: none)
    bool ctrl = false, alt = false, shift = false;
};

struct ConsoleKeyResult {
    TypedKeys keys;        // the PC keys (none for a Shift pressed alone, and the like)
    bool refused = false;  // a character the PC keyboard cannot type: the bell rings
};

class ConsoleKeyDecoder {
  public:
    ConsoleKeyResult decode(const ConsoleKey& k);

  private:
    char16_t high_surrogate_ = 0;  // the first half of a character beyond the BMP
};
