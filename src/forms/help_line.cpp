// SPDX-License-Identifier: MIT
// The field hints: the table read from "helpline.txt" (13 groups of 47, one group
// per hundred of categories), the before-entry hook that shows a field's hint on
// the bottom row, and the decoration of the help window.
#include "forms/help_line.h"

#include <array>
#include <string>

#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"

bool help_line_off = false;

namespace {

// The hint row blanked before each hint: a constant, so a field move allocates nothing.
constexpr std::string_view blank_hint_row =
    "                                                                                ";

constexpr int help_line_groups = 13;
constexpr int help_line_entries = 47;
constexpr std::size_t help_line_read = 511;  // characters of a line that are kept
constexpr int hint_row = 24;
constexpr TextAttr hint_row_attr = 0x1F;
constexpr TextAttr hint_attr = 0x4F;

using HelpLineTable = std::array<std::array<std::string, help_line_entries>, help_line_groups>;
HelpLineTable help_lines;

}  // namespace

// "NULL" at the start of a line ends a group; every other line, an empty one too,
// is the next entry of the group. Lines past the 47th of a group, or after the
// 13th group, have no category and are passed over; a line longer than a read
// keeps its first 511 characters and stays one entry.
void load_help_lines_from(std::string_view text) {
    int group = 0;
    int entry = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.substr(0, 4) == "NULL") {
            ++group;
            entry = 0;
            continue;
        }
        if (group < help_line_groups && entry < help_line_entries)
            help_lines[group][entry] = std::string(line.substr(0, help_line_read));
        ++entry;
    }
}

void load_help_lines() {
    const auto text = read_text_file("helpline.txt");
    if (!text) {
        console_write("Cannot load help file.. hope that's okay.\n");
        return;
    }
    load_help_lines_from(*text);
}

// The hints cover only the 45 rows of the course grid (10000 to 10044); the other
// grids map as the help texts do.
HelpCategory hint_category(HelpCategory c) {
    if (c >= 10000 && c <= 19999) return c <= 10044 ? 500 : c;
    return remap_help_category(c);
}

std::string_view help_line_text(HelpCategory c) {
    const int group = c / 100;
    const int entry = c % 100;
    if (group >= help_line_groups || entry >= help_line_entries) return {};
    return help_lines[group][entry];
}

void show_help_line() {
    if (help_line_off) return;
    const FieldDef* field = current_field();
    if (field == nullptr) {
        print_at(hint_row, 0, hint_row_attr, blank_hint_row);
        return;
    }
    show_hint_text(help_line_text(hint_category(field->help)));
}

void show_hint_text(std::string_view text) {
    if (help_line_off) return;
    print_at(hint_row, 0, hint_row_attr, blank_hint_row);
    print_at(hint_row, 0, hint_attr, text);
}

void show_hint_text_under_box(std::string_view text) {
    if (help_line_off) return;
    print_on_screen(hint_row, 0, hint_row_attr, blank_hint_row);
    print_on_screen(hint_row, 0, hint_attr, text);
}

void help_window_opened() {
    add_shadow();
    print_on_border("[ Press <ESC> to exit help ]", 1, 13, 0x21);
}

void reset_help_lines() {
    for (auto& group : help_lines)
        for (std::string& e : group) e.clear();
    help_line_off = false;
}
