// SPDX-License-Identifier: MIT
// Compares what a tmux pane shows (capture-pane -p -e -N) with the screen model
// the program meant to show (the headless screen format), cell by cell: the glyph,
// the colours and the video attributes the display mode calls for, and the cursor.
//
//   capture_check MODE MODEL_FILE CAPTURE_FILE [CURSOR [PANE_ROWS]]
//
// MODE is colours16, colours8, monochrome or narrow (a non-UTF-8 locale on a
// 16-colour terminal); CURSOR is tmux's "#{cursor_x},#{cursor_y},#{cursor_flag}".
// With PANE_ROWS 24 the pane shows the 25-row screen with the row the backend's
// row fold leaves out (printed as "folded N"), every row below it one row higher.
// Exit status 0 when everything matches, 1 with the differences listed.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/glyph_map.h"
#include "platform/row_fold.h"

namespace {

constexpr int rows = 25;
constexpr int cols = 80;

struct Shown {
    char32_t ch = ' ';
    bool line_set = false;  // drawn in the terminal's line-drawing set
    int fg = -1, bg = -1;   // terminal colour numbers; -1 is the default colour
    bool bold = false, blink = false, reverse = false;
};

struct Expected {
    char32_t ch;
    bool line_set;
    int fg, bg;
    bool bold, blink, reverse;
};

std::vector<char32_t> utf8_chars(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Parses the capture: SGR sequences change the state, SO and SI switch the line set.
std::vector<std::vector<Shown>> parse_capture(const std::string& text) {
    std::vector<std::vector<Shown>> grid;
    Shown state;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<Shown> row;
        auto chars = utf8_chars(line);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            char32_t c = chars[i];
            if (c == 0x0E) {
                state.line_set = true;
                continue;
            }
            if (c == 0x0F) {
                state.line_set = false;
                continue;
            }
            if (c == 0x1B && i + 1 < chars.size() && chars[i + 1] == '[') {
                std::size_t j = i + 2;
                std::vector<int> params{0};
                while (j < chars.size() &&
                       (chars[j] == ';' || (chars[j] >= '0' && chars[j] <= '9'))) {
                    if (chars[j] == ';')
                        params.push_back(0);
                    else
                        params.back() = params.back() * 10 + static_cast<int>(chars[j] - '0');
                    ++j;
                }
                if (j < chars.size() && chars[j] == 'm') {
                    for (std::size_t p = 0; p < params.size(); ++p) {
                        int v = params[p];
                        if (v == 0) {
                            bool ls = state.line_set;
                            state = Shown{};
                            state.line_set = ls;
                        } else if (v == 1) {
                            state.bold = true;
                        } else if (v == 5) {
                            state.blink = true;
                        } else if (v == 7) {
                            state.reverse = true;
                        } else if (v >= 30 && v <= 37) {
                            state.fg = v - 30;
                        } else if (v >= 90 && v <= 97) {
                            state.fg = v - 90 + 8;
                        } else if (v == 39) {
                            state.fg = -1;
                        } else if (v >= 40 && v <= 47) {
                            state.bg = v - 40;
                        } else if (v >= 100 && v <= 107) {
                            state.bg = v - 100 + 8;
                        } else if (v == 49) {
                            state.bg = -1;
                        } else if ((v == 38 || v == 48) && p + 2 < params.size() &&
                                   params[p + 1] == 5) {
                            (v == 38 ? state.fg : state.bg) = params[p + 2];
                            p += 2;
                        }
                    }
                }
                i = j;
                continue;
            }
            Shown cell = state;
            cell.ch = c;
            row.push_back(cell);
        }
        grid.push_back(row);
    }
    return grid;
}

// The letter a tmux capture shows for each line-drawing character.
char line_letter(LineGlyph g) {
    switch (g) {
        case LineGlyph::hline:
            return 'q';
        case LineGlyph::vline:
            return 'x';
        case LineGlyph::ulcorner:
            return 'l';
        case LineGlyph::urcorner:
            return 'k';
        case LineGlyph::llcorner:
            return 'm';
        case LineGlyph::lrcorner:
            return 'j';
        case LineGlyph::ltee:
            return 't';
        case LineGlyph::rtee:
            return 'u';
        case LineGlyph::ttee:
            return 'w';
        case LineGlyph::btee:
            return 'v';
        case LineGlyph::plus:
            return 'n';
        case LineGlyph::ckboard:
            return 'a';
        case LineGlyph::block:
            return '0';
        case LineGlyph::none:
            break;
    }
    return '?';
}

// The box character a letter of the line-drawing set draws with a single line,
// or 0 for the letters that draw something else.
char32_t single_line_of(char32_t letter) {
    switch (letter) {
        case 'q':
            return U'\u2500';
        case 'x':
            return U'\u2502';
        case 'l':
            return U'\u250C';
        case 'k':
            return U'\u2510';
        case 'm':
            return U'\u2514';
        case 'j':
            return U'\u2518';
        case 't':
            return U'\u251C';
        case 'u':
            return U'\u2524';
        case 'w':
            return U'\u252C';
        case 'v':
            return U'\u2534';
        case 'n':
            return U'\u253C';
        default:
            return 0;
    }
}

// PC colour to terminal colour: blue and red change places.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Expected expect(const std::string& mode, char32_t model_char, int attr) {
    Expected e{model_char, false, -1, -1, false, (attr & 0x80) != 0, false};
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    if (mode == "colours16" || mode == "narrow") {
        e.fg = ansi[fg & 7] + (fg & 8);
        e.bg = ansi[bg];
    } else if (mode == "colours8") {
        e.fg = ansi[fg & 7];
        e.bg = ansi[bg];
        e.bold = (fg & 8) != 0;
    } else {
        e.reverse = bg == 2 || bg == 3 || bg == 6 || bg == 7;
        e.bold = !e.reverse && (fg & 8) != 0 && fg != 8;
    }
    if (mode == "narrow") {
        const NarrowGlyph g = narrow_glyph(unicode_to_cp437(model_char));
        e.line_set = g.line != LineGlyph::none;
        e.ch = e.line_set ? static_cast<char32_t>(line_letter(g.line))
                          : static_cast<char32_t>(g.ascii);
    }
    return e;
}

std::string describe(char32_t ch, bool ls, int fg, int bg, bool bold, bool blink, bool rev) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "U+%04X%s fg %d bg %d%s%s%s", static_cast<unsigned>(ch),
                  ls ? " (line set)" : "", fg, bg, bold ? " bold" : "", blink ? " blink" : "",
                  rev ? " reverse" : "");
    return buf;
}

std::string read_all(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: capture_check MODE MODEL_FILE CAPTURE_FILE [CURSOR]\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    std::istringstream model(read_all(argv[2]));
    std::vector<std::vector<char32_t>> text;
    std::vector<std::string> attrs;
    std::string line, cursor_line;
    for (int r = 0; r < rows && std::getline(model, line); ++r) text.push_back(utf8_chars(line));
    std::getline(model, line);  // "attributes"
    for (int r = 0; r < rows && std::getline(model, line); ++r) attrs.push_back(line);
    std::getline(model, cursor_line);
    if (static_cast<int>(text.size()) != rows || static_cast<int>(attrs.size()) != rows) {
        std::fputs("capture_check: the model file is incomplete\n", stderr);
        return 2;
    }
    auto grid = parse_capture(read_all(argv[3]));
    // The pane row of each model row, and how many rows the pane must show.
    RowFold fold;
    if (argc > 5) {
        Screen s;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols && c < static_cast<int>(text[r].size()); ++c)
                s.put(r, c,
                      {unicode_to_cp437(text[r][c]),
                       static_cast<TextAttr>(std::stoi(attrs[r].substr(c * 2, 2), nullptr, 16))});
        int row = 0, col = 0;
        std::sscanf(cursor_line.c_str(), "cursor %d %d", &row, &col);
        s.cursor_row = row;
        s.cursor_col = col;
        fold = choose_row_fold(s, std::stoi(argv[5]));
        std::printf("folded %d\n", fold.folded);
    }
    const int pane_rows = fold.folded < 0 ? rows : rows - 1;
    int differences = 0;
    auto report = [&](const std::string& what) {
        if (++differences <= 12) std::printf("%s\n", what.c_str());
    };
    if (static_cast<int>(grid.size()) < pane_rows)
        report("capture has " + std::to_string(grid.size()) + " rows");
    // A larger pane shows the screen at its top-left and nothing beside or below.
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = static_cast<int>(r) < pane_rows ? cols : 0; c < grid[r].size(); ++c)
            if (grid[r][c].ch != ' ')
                report("row " + std::to_string(r) + " col " + std::to_string(c) +
                       " outside the screen is not blank");
    for (int model_row = 0; model_row < rows; ++model_row) {
        const int r = fold.terminal_row(model_row);
        if (r < 0 || r >= static_cast<int>(grid.size())) continue;
        for (int c = 0; c < cols; ++c) {
            const int attr = std::stoi(attrs[model_row].substr(c * 2, 2), nullptr, 16);
            const Expected e = expect(mode, text[model_row][c], attr);
            if (c >= static_cast<int>(grid[r].size())) {
                // A capture leaves out the blanks a terminal erased rather than
                // wrote (clear to end of line); their colour cannot be seen here.
                if (e.ch != ' ')
                    report("row " + std::to_string(r) + " col " + std::to_string(c) +
                           ": expected " +
                           describe(e.ch, e.line_set, e.fg, e.bg, e.bold, e.blink, e.reverse) +
                           ", shown nothing");
                continue;
            }
            Shown s = grid[r][c];
            // In UTF-8 the single-line box characters may come from the line set,
            // which draws them alike.
            if (mode != "narrow" && s.line_set && single_line_of(s.ch) != 0 &&
                single_line_of(s.ch) == e.ch) {
                s.line_set = false;
                s.ch = e.ch;
            }
            bool same;
            if (e.ch == ' ' && s.ch == ' ' && !e.line_set) {
                // A blank shows only its background (the foreground's colour when
                // reversed); terminals may erase it rather than write it, or
                // write it in the line set, where a space is a space too.
                same = e.reverse == s.reverse && (e.reverse ? e.fg == s.fg : e.bg == s.bg);
            } else {
                same = s.ch == e.ch && s.line_set == e.line_set && s.fg == e.fg && s.bg == e.bg &&
                       s.bold == e.bold && s.blink == e.blink && s.reverse == e.reverse;
            }
            if (!same)
                report("row " + std::to_string(r) + " col " + std::to_string(c) + " attr " +
                       attrs[model_row].substr(c * 2, 2) + ": expected " +
                       describe(e.ch, e.line_set, e.fg, e.bg, e.bold, e.blink, e.reverse) +
                       ", shown " +
                       describe(s.ch, s.line_set, s.fg, s.bg, s.bold, s.blink, s.reverse));
        }
    }
    if (argc > 4) {
        int row = 0, col = 0;
        char shape[16] = {};
        std::sscanf(cursor_line.c_str(), "cursor %d %d %15s", &row, &col, shape);
        const bool hidden = std::string(shape) == "hidden";
        const int pane_row = fold.terminal_row(row);
        const std::string want = hidden || pane_row < 0
                                     ? std::string("hidden")
                                     : std::to_string(col) + "," + std::to_string(pane_row) + ",1";
        std::string got = argv[4];
        if (got.size() > 2 && got.substr(got.size() - 2) == ",0") got = "hidden";
        if (got != want) report("cursor: expected " + want + ", shown " + got);
    }
    if (differences > 12) std::printf("... %d differences in all\n", differences);
    return differences == 0 ? 0 : 1;
}
