// SPDX-License-Identifier: MIT
// Colour pairs set up on first use.
#include "platform/colour_pairs.h"

#include <curses.h>

// Keeps the mode's colours in a table indexed by pair number and calls init_pair only when a pair
// is first used; prepare fills that table, so it must run before use.
void ColourPairs::prepare(ColourMode mode) {
    colours_ = {};
    for (const auto& p : colour_pairs(mode))
        if (p.pair >= 0 && p.pair < max_pairs) colours_[static_cast<std::size_t>(p.pair)] = p;
    ready_.fill(false);
    ready_[0] = true;
}

void ColourPairs::use(short pair) {
    if (pair <= 0 || pair >= max_pairs) return;
    const auto i = static_cast<std::size_t>(pair);
    if (ready_[i]) return;
    init_pair(pair, colours_[i].foreground, colours_[i].background);
    ready_[i] = true;
}
