// SPDX-License-Identifier: MIT
// Choosing a row of a code table: the pick list beside its explanation boxes, and
// the small form in which a value the table lacks is typed. What was chosen is
// returned; the screens decide which answer it goes into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/code_table.h"

// The explanation boxes shown beside the list.
enum class ChoiceHelp {
    plain,       // how to move and choose
    free_entry,  // that, and how to type a choice the list lacks ('?' then Enter)
    majors,      // the majors' own box, and the campus that offers them under the list
};

// How one category's list is shown.
struct ChoiceLook {
    int left = 35;    // the left column of the list window
    int bottom = 15;  // its bottom row
    ChoiceHelp help = ChoiceHelp::plain;
    std::string_view campus;  // the campus named under a list of majors
    // The free-entry row ("? ..."): the word of "Please enter the %s name" and the
    // positions of the entry field; nullptr where nothing may be typed.
    const char* free_entry_word = nullptr;
    int free_entry_positions = 0;
    std::size_t answer_size = 1;  // the answer's size, its terminator included
};

// What the student did with the list.
struct TableChoice {
    int row = -1;             // the row chosen; -1: the list was left with Esc
    bool free_entry = false;  // the row was the free-entry row and text was typed for it
    // The row's text cut or blank padded to answer_size - 1, or what was typed into
    // the free-entry form (blank when it was left with Esc).
    std::string text;
};

// Shows the table's rows as a pick list (the help category is the caller's) and,
// for a free-entry row where look allows it, the form for the value. Every window
// it opens is closed again when it returns.
TableChoice choose_table_row(const CodeTable& table, const ChoiceLook& look);
