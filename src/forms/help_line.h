// SPDX-License-Identifier: MIT
// The one-line hint of the field being entered, on the bottom row of the screen.
#pragma once

#include <string_view>

#include "platform/keycodes.h"

// While set, entering a field leaves the hint row as it is.
extern bool help_line_off;

// Before-entry hook: shows the hint of the current field's category on row 24.
void show_help_line();

// Shows a text on the hint row in the hints' colours, as show_help_line shows a
// hint (nothing while help_line_off is set).
void show_hint_text(std::string_view text);

// The same on the screen's own hint row while a box is open over the screen (the
// box's fields have no room of their own for a hint).
void show_hint_text_under_box(std::string_view text);

// Reads the hints of "helpline.txt" in the current directory, once at start-up.
// Without the file the hints stay blank (a line on the console says so).
void load_help_lines();
// Reads the hints from the text of such a file (what load_help_lines does with it).
void load_help_lines_from(std::string_view text);
// The hint of a category (after the grid rows are mapped to their column); empty
// when there is none.
std::string_view help_line_text(HelpCategory category);
// The category whose hint a field of this category shows: every row of a grid
// column shares the column's hint.
HelpCategory hint_category(HelpCategory category);

// The help viewer's opened callback: shadows the help window and shows how to
// leave it on its bottom border.
void help_window_opened();

// Empties the hint table and clears help_line_off (a fresh run).
void reset_help_lines();
