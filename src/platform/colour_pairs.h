// SPDX-License-Identifier: MIT
// The library's colour pairs of a colour mode, each set up the first time a cell
// uses it: a screen uses a handful of the 128.
#pragma once

#include <array>

#include "platform/colour_map.h"

class ColourPairs {
  public:
    static constexpr short max_pairs = 1 + 8 * 16;

    // Learns the pairs of `mode`; none is set up yet but pair 0, the library's own.
    void prepare(ColourMode mode);
    // Sets up `pair` with the library, once.
    void use(short pair);

  private:
    std::array<PairColours, max_pairs> colours_{};
    std::array<bool, max_pairs> ready_{};
};
