// SPDX-License-Identifier: MIT
// PC attributes to terminal colour pairs and video attributes.
#include "platform/colour_map.h"

namespace {

constexpr int blink_bit = 0x80;
constexpr int intensity_bit = 0x08;

int foreground(TextAttr a) {
    return a & 0x0F;
}
int background(TextAttr a) {
    return (a >> 4) & 0x07;
}

// 16 colours: pair 1 + background * 16 + foreground, every pair defined.
short pair16(int fg, int bg) {
    return static_cast<short>(1 + bg * 16 + fg);
}
// 8 colours: the foreground's low bits are flipped so that white on black, the
// terminal's usual colours, is pair 0 and the 64 combinations fit 64 pairs.
short pair8(int fg, int bg) {
    return static_cast<short>(bg * 8 + ((fg & 7) ^ 7));
}

}  // namespace

short terminal_colour(int pc_colour) {
    const int c = pc_colour & 7;
    const int swapped = (c & 2) | ((c & 1) << 2) | ((c & 4) >> 2);
    return static_cast<short>(swapped + ((pc_colour & 8) != 0 ? 8 : 0));
}

CellStyle cell_style(TextAttr attr, ColourMode mode) {
    CellStyle s;
    s.blink = (attr & blink_bit) != 0;
    const int fg = foreground(attr);
    const int bg = background(attr);
    switch (mode) {
        case ColourMode::colours16:
            s.pair = pair16(fg, bg);
            break;
        case ColourMode::colours8:
            s.pair = pair8(fg, bg);
            s.bold = (fg & intensity_bit) != 0;
            break;
        case ColourMode::monochrome:
            // The light backgrounds (green, cyan, brown, white) read as reverse
            // video, everything else as normal video; dark grey is plain.
            if (bg == 2 || bg == 3 || bg == 6 || bg == 7)
                s.reverse = true;
            else
                s.bold = (fg & intensity_bit) != 0 && fg != 8;
            break;
    }
    return s;
}

std::vector<PairColours> colour_pairs(ColourMode mode) {
    std::vector<PairColours> pairs;
    if (mode == ColourMode::colours16) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                pairs.push_back({pair16(fg, bg), terminal_colour(fg), terminal_colour(bg)});
    } else if (mode == ColourMode::colours8) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (pair8(fg, bg) != 0)
                    pairs.push_back({pair8(fg, bg), terminal_colour(fg), terminal_colour(bg)});
    }
    return pairs;
}

int pairs_needed(ColourMode mode) {
    switch (mode) {
        case ColourMode::colours16:
            return 1 + 8 * 16;
        case ColourMode::colours8:
            return 8 * 8;
        case ColourMode::monochrome:
            break;
    }
    return 0;
}
