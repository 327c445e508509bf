// SPDX-License-Identifier: MIT
// How PC text attributes look on a terminal: colour pairs for terminals with 16
// or 8 colours, and video attributes for terminals without colours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/keycodes.h"

enum class ColourMode : std::uint8_t {
    colours16,   // 16 foregrounds on 8 backgrounds, one pair for each
    colours8,    // 8 colours: bright foregrounds are shown bold
    monochrome,  // no colours (or NO_COLOR): reverse, bold and blink only
};

struct CellStyle {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The terminal colour number of a PC colour (0 to 15). The PC counts blue as
// bit 0 and red as bit 2, terminals the other way round; bright colours are 8 on.
short terminal_colour(int pc_colour);

// The look of an attribute: the blink bit becomes blink in every mode.
CellStyle cell_style(TextAttr attr, ColourMode mode);

struct PairColours {
    short pair;
    short foreground;
    short background;
};

// The colour pairs a mode needs. Pair 0 is white on black in the 8-colour mode
// (the backend makes it so), which lets 64 colour combinations fit in 64 pairs.
std::vector<PairColours> colour_pairs(ColourMode mode);

// The smallest number of pairs the mode needs.
int pairs_needed(ColourMode mode);
