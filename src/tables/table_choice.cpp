// SPDX-License-Identifier: MIT
// The pick list of a code table with its explanation boxes, and the free-entry form.
#include "tables/table_choice.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "forms/field_engine.h"
#include "forms/palette.h"
#include "forms/pick_list.h"
#include "forms/text.h"
#include "forms/windows.h"

namespace {

// The windows beside the list. Returns how many were opened.
int open_explanation_windows(const ChoiceLook& look) {
    int opened = 0;
    auto open = [&](int top, int left, int bottom, int right, int border) {
        if (open_window(top, left, bottom, right, border, 47, 47) == 0) return false;
        ++opened;
        add_shadow();
        return true;
    };
    if (look.help == ChoiceHelp::majors) {
        if (open(18, 15, 21, 60, border_double)) {
            print_centered(0, 47, "The above majors are offered by");
            print_centered(1, 47, trimmed_view(look.campus));
        }
        if (open(3, 3, 10, 24, border_none)) {
            print_text(
                "  Use the arrow keys\n"
                "  to move selection\n"
                "  bar, <ENTER> to\n"
                "  choose selection.\n"
                "  PgDn/PgUp to see\n"
                "  next/prev Page.\n"
                "  First letter of\n"
                "  choice selects it.");
        }
        return opened;
    }
    if (look.help == ChoiceHelp::free_entry && open(12, 1, 16, 32, border_none)) {
        print_text(
            "  If the selection you want\n"
            "  is not in this list, hit\n"
            "  '?' followed by <ENTER>\n"
            "  and you will be asked to\n"
            "  enter your choice.");
    }
    if (open(3, 1, 9, 31, border_none)) {
        print_text(
            "  Use the arrow keys to move\n"
            "  selection bar, <ENTER> to\n"
            "  choose selection.\n"
            "  PgDn/PgUp to see next/prev\n"
            "  Page.\n"
            "  Press first letter of choice\n"
            "  for faster access.");
    }
    return opened;
}

// The small window in which a name the table lacks is typed into the answer. False
// when it was left with Esc: the student goes back to the list.
bool free_entry_form(const char* word, int positions, std::span<char> answer) {
    const OpenedWindow window(9, 20, 15, 60, border_double, 47, 47);
    if (!window) return false;
    add_shadow();
    char question[48];
    std::snprintf(question, sizeof question, "Please enter the %s name", word);
    print_at(1, 2, 47, question);
    const std::string mask(static_cast<std::size_t>(positions), '?');
    require_done(form_begin(palette::field_inactive, palette::field_active));
    require_done(form_field(3, 2, answer, mask.c_str(), 'U', 0, nullptr, 78), mask.c_str());
    return form_read() != FormResult::cancelled;
}

}  // namespace

TableChoice choose_table_row(const CodeTable& table, const ChoiceLook& look) {
    const int windows = open_explanation_windows(look);

    // The table keeps its rows' pointers and longest row from its load.
    const char* const* items = table.pick_items();
    const int rows = static_cast<int>(table.pick_count());
    TableChoice choice;
    int initial = 0;
    for (;;) {
        const int chosen = pick_list(3, look.left, look.bottom, -1, border_single,
                                     palette::list_frame, palette::list_text, palette::list_bar,
                                     items, rows, table.longest_row(), initial, add_shadow);
        if (chosen < 0 || chosen >= rows) break;
        const std::size_t size = look.answer_size == 0 ? 1 : look.answer_size;
        std::vector<char> answer(size, 0);
        fit_text(answer.data(), size, items[chosen], size - 1);
        if (answer[0] == '?' && look.free_entry_word != nullptr) {
            // The form starts from the row's text, as the answer buffer holds it; Esc
            // there goes back to the list, on the same row, and nothing is chosen.
            if (!free_entry_form(look.free_entry_word, look.free_entry_positions, answer)) {
                initial = chosen;
                continue;
            }
            choice.free_entry = true;
        }
        choice.row = chosen;
        choice.text.assign(answer.data(), strnlen(answer.data(), size));
        break;
    }
    for (int i = 0; i < windows; ++i) close_window();
    return choice;
}
