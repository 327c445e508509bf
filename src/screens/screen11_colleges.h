// SPDX-License-Identifier: MIT
// Screen 11: the colleges the student has attended, the last one first (a grid of
// six rows), whether the student may re-enrol everywhere and the transferable GPA.
#pragma once

#include <cstdint>

#include "forms/field_engine.h"

// The year digits of the last From date accepted on the grid, and a terminator.
extern char college_from_year[3];
// Puts college_from_year back to its start value (empty).
void reset_colleges_screen();

// The screen procedure: runs screen 11 until it is left; last_key tells how.
void colleges_screen();

// Before-entry hooks: the names (the grid's row hook), the From dates and the
// degree dates.
void colleges_row_hook();
void college_from_hook();
void degree_date_hook();

// Validation functions of the grid's columns: 0 accepts, n > 0 refuses with the
// cursor on input position n.
int check_college_date(const FieldDef& field, char* text);
int check_college_units(const FieldDef& field, char* text);
int check_term_system(const FieldDef& field, char* text);
int check_degree(const FieldDef& field, char* text);
int check_degree_date(const FieldDef& field, char* text);

// The navigation test of the validators of the college grids (colleges attended,
// courses): true when the field is to pass unchecked. Moving up, it queues
// `shift_tabs` Shift-Tab keys so that the cursor lands on the key field of the row
// above; leaving with Left, it clears cursor_left. Past it, application_changed is set.
bool college_grid_navigation(int shift_tabs);

// True when the row of the field being entered (found as below) is filled in.
bool college_grid_row_filled();

// The units column of a college grid row, after the navigation test (with its
// `shift_tabs`): a filled row needs its units, in digits only.
int check_grid_units(char* text, int shift_tabs);

// The before-entry test of a grid column after the college: a stored value on a
// row whose college (`named`: the row has one) has not been accepted in this run, as
// after loading a saved application, sends the cursor back to the college with the
// bell; a row whose college was blanked is passed over like any empty row, so that
// it cannot hold the cursor.
void grid_value_hook(bool named);

// The grid row number (45 to 62) of the row the field being entered belongs to,
// found from its answer buffer; -1 for a field outside the college grids.
int college_grid_row_of_field();
