// SPDX-License-Identifier: MIT
// A fixed screen shown through the terminal backend, for the tmux tests: boxes of
// every border style, all 256 characters, every colour combination, and a key
// log. Each key it reads is appended to KEYS_FILE as four hexadecimal digits; before
// each wait for a key it writes the screen it is about to show to MODEL_FILE (the
// headless screen format, then "frame N" with N the keys read so far, then "pid P").
//
//   backend_demo MODEL_FILE KEYS_FILE [--monochrome]
//
// Keys: "Q" ends the run (status 0, with a line on the console); "U", "B" and "H"
// make the cursor an underline, a block or hidden; every key goes into the log.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/terminal_backend.h"

namespace {

void put_text(int row, int col, TextAttr attr, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        screen().put(row, col + static_cast<int>(i), {static_cast<std::uint8_t>(text[i]), attr});
}

// A box drawn with one border style: corners, sides and a line with tees.
void put_box(int top, int left, int bottom, int right, const unsigned char* b, TextAttr attr) {
    for (int c = left + 1; c < right; ++c) {
        screen().put(top, c, {b[1], attr});
        screen().put(bottom, c, {b[6], attr});
    }
    for (int r = top + 1; r < bottom; ++r) {
        screen().put(r, left, {b[3], attr});
        screen().put(r, right, {b[4], attr});
        for (int c = left + 1; c < right; ++c) screen().put(r, c, {' ', attr});
    }
    screen().put(top, left, {b[0], attr});
    screen().put(top, right, {b[2], attr});
    screen().put(bottom, left, {b[5], attr});
    screen().put(bottom, right, {b[7], attr});
    const int mid = (top + bottom) / 2;
    screen().put(mid, left, {b[9], attr});
    screen().put(mid, right, {b[10], attr});
    for (int c = left + 1; c < right; ++c) screen().put(mid, c, {b[1], attr});
    screen().put(mid, (left + right) / 2, {b[8], attr});
    screen().put(top, (left + right) / 2, {b[11], attr});
    screen().put(bottom, (left + right) / 2, {b[12], attr});
}

void draw_fixed_screen() {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < screen_cols; ++c) screen().put(r, c, {' ', 0x1F});
    put_text(0, 0, 0x1F, " Terminal backend check");
    static const unsigned char borders[5][13] = {
        {0xda, 0xc4, 0xbf, 0xb3, 0xb3, 0xc0, 0xc4, 0xd9, 0xc5, 0xc3, 0xb4, 0xc2, 0xc1},
        {0xc9, 0xcd, 0xbb, 0xba, 0xba, 0xc8, 0xcd, 0xbc, 0xce, 0xcc, 0xb9, 0xcb, 0xca},
        {0xd6, 0xc4, 0xb7, 0xba, 0xba, 0xd3, 0xc4, 0xbd, 0xd7, 0xc7, 0xb6, 0xd2, 0xd0},
        {0xd5, 0xcd, 0xb8, 0xb3, 0xb3, 0xd4, 0xcd, 0xbe, 0xd8, 0xc6, 0xb5, 0xd1, 0xcf},
        {0xdc, 0xdc, 0xdc, 0xdd, 0xde, 0xdf, 0xdf, 0xdf, 0xdd, 0xdd, 0xdd, 0xdd, 0xdd},
    };
    const TextAttr box_attrs[5] = {0x4F, 0x2E, 0x30, 0x5B, 0x71};
    for (int i = 0; i < 5; ++i) put_box(2, 2 + i * 15, 6, 13 + i * 15, borders[i], box_attrs[i]);
    // Every character, controls included: each must show as its glyph.
    for (int ch = 0; ch < 256; ++ch)
        screen().put(8 + ch / 32, 2 + ch % 32, {static_cast<std::uint8_t>(ch), 0x07});
    // Every attribute: 16 foregrounds on 8 backgrounds, then with the blink bit.
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            const auto attr = static_cast<TextAttr>(bg << 4 | fg);
            screen().put(8 + bg, 38 + fg, {'A', attr});
            screen().put(8 + bg, 56 + fg, {'b', static_cast<TextAttr>(attr | 0x80)});
        }
    put_text(17, 2, 0x1E, "keys:");
    put_text(24, 0, 0x30,
             " Q ends   U B H: cursor underline, block, hidden" + std::string(32, ' '));
}

std::string hex4(KeyCode k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", k);
    return buf;
}

void write_model(const std::string& path, int frame) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return;
    const std::string text = dump_screen(screen()) + "frame " + std::to_string(frame) + "\npid " +
                             std::to_string(::getpid()) + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const bool monochrome = argc == 4 && std::string(argv[3]) == "--monochrome";
    if (argc != 3 && !monochrome) {
        std::fputs("usage: backend_demo MODEL_FILE KEYS_FILE [--monochrome]\n", stderr);
        return 2;
    }
    const std::string model_file = argv[1];
    std::FILE* keys = std::fopen(argv[2], "w");
    if (keys == nullptr) return 2;
    install_backend(make_terminal_backend(monochrome));
    draw_fixed_screen();
    screen().cursor_row = 17;
    screen().cursor_col = 8;
    std::string log;
    for (int frame = 0;; ++frame) {
        write_model(model_file, frame);
        const KeyCode k = platform_read_key();
        std::fprintf(keys, "%s\n", hex4(k).c_str());
        std::fflush(keys);
        if (k == 0x1051) {  // Q
            console_write("backend demo: ended by Q\n");
            platform_exit(0);
        }
        if (k == 0x1655) screen().cursor_shape = CursorShape::underline;
        if (k == 0x3042) screen().cursor_shape = CursorShape::block;
        if (k == 0x2348) screen().cursor_shape = CursorShape::hidden;
        log += hex4(k) + " ";
        if (log.size() > 70) log.erase(0, log.size() - 70);
        put_text(17, 8, 0x1E, log + std::string(70 - log.size(), ' '));
        screen().cursor_col = 8 + static_cast<int>(log.size());
    }
}
