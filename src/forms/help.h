// SPDX-License-Identifier: MIT
// The current help category and its stack, and the help viewer bound to F1.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"

using HelpOpened = void (*)();

extern HelpCategory current_help_category;

// Returns false when the stack was full and nothing happened.
bool set_help_category(HelpCategory n);
void restore_help_category();
// Makes c current without pushing (what the field engine and window closing do).
void make_help_category_current(HelpCategory c);

void help_init(char* file_name, KeyCode help_key, TextAttr frame_attr, TextAttr text_attr,
               TextAttr link_attr, TextAttr selected_attr, HelpOpened opened);
void help_window(int top, int left, int bottom, int right, int border_type, int title);
void help_viewer();

// The category looked up in the help file for a field's category (grid rows share
// their column's text).
HelpCategory remap_help_category(HelpCategory c);

// The nearest nonzero category saved on the stack (0 when none).
HelpCategory nearest_stacked_help_category();

// Empties the stack and clears the current category.
void reset_help_categories();
// Forgets the viewer settings and the categories (a fresh run).
void reset_help();
