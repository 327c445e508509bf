// SPDX-License-Identifier: MIT
// The narrow (non-UTF-8) look of every code page 437 byte.
#include "platform/glyph_map.h"

#include <string_view>

namespace {

// ASCII stand-ins, sixteen bytes a row, for the rows that are not ASCII already:
// accented letters lose their accents, symbols take the nearest ASCII mark and
// line characters their rough shape (used only where no line character fits).
constexpr std::string_view ascii_rows[16] = {
    " oo*****ooooo***",  // 0x: blank, faces, suits, bullets, notes
    "><|!PS-|^v><L-^v",  // 1x: triangles, arrows
    "",
    "",
    "",
    "",
    "",
    "",
    "CueaaaaceeeiiiAA",  // 8x
    "EaAooouuyOUcLYPf",  // 9x
    "aiounNao?--%%!<>",  // Ax: halves and quarters as %
    "###|++++++|+++++",  // Bx: shades, lines
    "++++-+++++++++-+",  // Cx
    "++++++++++++####",  // Dx: lines, blocks
    "aBGpSsutFOOd8fen",  // Ex: Greek letters and symbols
    "=+><||/~o..vn2# ",  // Fx: maths, degree, square, no-break space
};

struct LineChar {
    std::uint8_t ch;
    LineGlyph glyph;
};

// Every box-drawing byte; single and double strokes take the same character.
constexpr LineChar line_chars[] = {
    {0xB0, LineGlyph::ckboard},  {0xB1, LineGlyph::ckboard},  {0xB2, LineGlyph::ckboard},
    {0xB3, LineGlyph::vline},    {0xB4, LineGlyph::rtee},     {0xB5, LineGlyph::rtee},
    {0xB6, LineGlyph::rtee},     {0xB7, LineGlyph::urcorner}, {0xB8, LineGlyph::urcorner},
    {0xB9, LineGlyph::rtee},     {0xBA, LineGlyph::vline},    {0xBB, LineGlyph::urcorner},
    {0xBC, LineGlyph::lrcorner}, {0xBD, LineGlyph::lrcorner}, {0xBE, LineGlyph::lrcorner},
    {0xBF, LineGlyph::urcorner}, {0xC0, LineGlyph::llcorner}, {0xC1, LineGlyph::btee},
    {0xC2, LineGlyph::ttee},     {0xC3, LineGlyph::ltee},     {0xC4, LineGlyph::hline},
    {0xC5, LineGlyph::plus},     {0xC6, LineGlyph::ltee},     {0xC7, LineGlyph::ltee},
    {0xC8, LineGlyph::llcorner}, {0xC9, LineGlyph::ulcorner}, {0xCA, LineGlyph::btee},
    {0xCB, LineGlyph::ttee},     {0xCC, LineGlyph::ltee},     {0xCD, LineGlyph::hline},
    {0xCE, LineGlyph::plus},     {0xCF, LineGlyph::btee},     {0xD0, LineGlyph::btee},
    {0xD1, LineGlyph::ttee},     {0xD2, LineGlyph::ttee},     {0xD3, LineGlyph::llcorner},
    {0xD4, LineGlyph::llcorner}, {0xD5, LineGlyph::ulcorner}, {0xD6, LineGlyph::ulcorner},
    {0xD7, LineGlyph::plus},     {0xD8, LineGlyph::plus},     {0xD9, LineGlyph::lrcorner},
    {0xDA, LineGlyph::ulcorner}, {0xDB, LineGlyph::block},    {0xDC, LineGlyph::block},
    {0xDD, LineGlyph::block},    {0xDE, LineGlyph::block},    {0xDF, LineGlyph::block},
};

}  // namespace

NarrowGlyph narrow_glyph(std::uint8_t ch) {
    NarrowGlyph g;
    if (ch >= 0x20 && ch < 0x7F) {
        g.ascii = static_cast<char>(ch);
        return g;
    }
    g.ascii = ch == 0x7F ? '^' : ascii_rows[ch >> 4][ch & 15];
    for (const auto& l : line_chars)
        if (l.ch == ch) g.line = l.glyph;
    return g;
}
