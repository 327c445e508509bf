// SPDX-License-Identifier: MIT
// The marks of what to tell a screen reader, and their words read from the screen.
#include "platform/announce.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace {

struct Box {
    std::uint16_t handle;
    int top, left, bottom, right;
};

struct Area {
    bool set = false;
    int row = 0, first = 0, last = 0;
};

std::vector<Box> boxes;
Area field;
Area list_row;

// Lines, corners, shades and blocks (code page 437 0xB0 to 0xDF) are drawing, not words.
bool is_drawing(std::uint8_t ch) {
    return ch >= 0xB0 && ch <= 0xDF;
}

// The text of cells first..last of a row, as UTF-8, with drawing characters as
// blanks, runs of blanks as one and no blank at either end.
std::string cells_text(const Screen& s, int row, int first, int last) {
    std::string out;
    bool blank = false;
    for (int c = std::max(first, 0); c <= std::min(last, screen_cols - 1); ++c) {
        const std::uint8_t ch = s.get(row, c).ch;
        if (ch == ' ' || ch == 0 || is_drawing(ch)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += cp437_to_utf8(ch);
    }
    return out;
}

void append_sentence(std::string& out, const std::string& text) {
    if (text.empty()) return;
    if (!out.empty()) out += ' ';
    out += text;
    const char last = out.back();
    if (last != '.' && last != '?' && last != '!' && last != ':') out += '.';
}

// A field's label: the words left of it on its row, back to a gap of two blanks,
// a line of a frame or the edge of the screen, without trailing dots or colons.
std::string label_left_of(const Screen& s, int row, int col) {
    int end = col - 1;
    while (end >= 0 && s.get(row, end).ch == ' ') --end;
    int start = end;
    while (start > 0) {
        const std::uint8_t before = s.get(row, start - 1).ch;
        if (is_drawing(before)) break;
        if (before == ' ' && start >= 2 && s.get(row, start - 2).ch == ' ') break;
        --start;
    }
    std::string label = end >= 0 ? cells_text(s, row, start, end) : std::string();
    while (!label.empty() && (label.back() == '.' || label.back() == ':')) label.pop_back();
    return label;
}

}  // namespace

void announce_field(int row, int col, int width) {
    field = {true, row, col, col + std::max(width, 1) - 1};
}

void announce_box(std::uint16_t handle, int top, int left, int bottom, int right) {
    boxes.push_back({handle, top, left, bottom, right});
}

void announce_box_closed(std::uint16_t handle) {
    std::erase_if(boxes, [handle](const Box& b) { return b.handle == handle; });
}

void announce_row(int row, int left, int right) {
    list_row = {true, row, left, right};
}

std::string take_announcement(const Screen& s) {
    std::string out;
    for (const Box& b : boxes) {
        std::string text;
        for (int r = b.top; r <= b.bottom; ++r) {
            const std::string line = cells_text(s, r, b.left, b.right);
            if (line.empty()) continue;
            if (!text.empty()) text += ' ';
            text += line;
        }
        append_sentence(out, text);
    }
    if (list_row.set)
        append_sentence(out, cells_text(s, list_row.row, list_row.first, list_row.last));
    if (field.set) {
        std::string label = label_left_of(s, field.row, field.first);
        std::string value = cells_text(s, field.row, field.first, field.last);
        std::string said = label.empty() ? std::string("Field") : label;
        said += ": ";
        said += value.empty() ? std::string("blank") : value;
        append_sentence(out, said);
        append_sentence(out, cells_text(s, s.rows - 1, 0, screen_cols - 1));
    }
    reset_announcements();
    return out;
}

void reset_announcements() {
    boxes.clear();
    field = {};
    list_row = {};
}
