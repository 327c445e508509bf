// SPDX-License-Identifier: MIT
// The reference for anything drawn through ncursesw: one full 80 x 25 screen in
// colour, a double-line box with a single-line box inside it, text in every row,
// drawn once; then each key typed is read as a minimal field would read it (a
// printable character is shown at the cursor, which moves on; any other key
// changes nothing), until the terminal hangs up.
#include <curses.h>

#include <clocale>
#include <cwchar>

namespace {

void put(int row, int col, wchar_t ch, short pair) {
    wchar_t text[2] = {ch, L'\0'};
    cchar_t cell;
    setcchar(&cell, text, A_NORMAL, pair, nullptr);
    mvadd_wch(row, col, &cell);
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_YELLOW, COLOR_BLUE);
    init_pair(3, COLOR_BLACK, COLOR_WHITE);
    const wchar_t* text = L"The quick brown fox jumps over the lazy dog 0123456789";
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            wchar_t ch = L' ';
            short pair = 1;
            if (r == 0 || r == 24) ch = L'\u2550';
            if (c == 0 || c == 79) ch = L'\u2551';
            if (r == 0 && c == 0) ch = L'\u2554';
            if (r == 0 && c == 79) ch = L'\u2557';
            if (r == 24 && c == 0) ch = L'\u255a';
            if (r == 24 && c == 79) ch = L'\u255d';
            if (r == 5 || r == 19) ch = (c > 10 && c < 69) ? L'\u2500' : ch;
            if ((c == 10 || c == 69) && r > 5 && r < 19) ch = L'\u2502';
            if (r > 1 && r < 23 && r != 5 && r != 19 && c > 11 && c < 68) {
                ch = text[(r + c) % 54];
                pair = (r % 3 == 0) ? 3 : 2;
            }
            put(r, c, ch, pair);
        }
    }
    int row = 12, col = 40;
    move(row, col);
    refresh();
    keypad(stdscr, TRUE);
    for (;;) {
        wint_t key = 0;
        const int r = get_wch(&key);
        if (r == ERR) break;
        if (r == OK && key >= 0x20 && key != 0x7F) {
            put(row, col, static_cast<wchar_t>(key), 3);
            if (col < 67) ++col;
            move(row, col);
        }
        refresh();
    }
    endwin();
    return 0;
}
