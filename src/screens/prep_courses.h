// SPDX-License-Identifier: MIT
// The college-preparatory course grids: the seven subject sections of the
// prep_courses rows, their hooks and validators, the English section at the foot of
// screen 6 and screens 7, 8 and 9.
#pragma once

#include <string_view>

#include "forms/field_engine.h"

// 1 until the explanation of college-preparatory courses ("collprep.txt") has been
// shown; it is shown once per run, the first time the English grid is reached.
extern bool collprep_pending;
// Puts collprep_pending back to its start value.
void reset_prep_courses();

// One subject section: its grid rows, the screen row of its first row, the mask
// of its semester grades and the lowest grade level it takes.
struct PrepSection {
    int first_row, last_row;
    int screen_row;
    const char* grades_mask;
    int lowest_grade;
};
// English, mathematics, U.S. history and government, laboratory science, foreign
// language, visual and performing arts, electives.
extern const PrepSection prep_sections[7];
// The section holding a grid row 0 to 44 (nullptr for any other row).
const PrepSection* prep_section_of(int row);

// Screen 6 defines the English section below its other sections (after form_begin).
void define_english_grid();

// The screen procedures of screens 7, 8 and 9.
void math_history_screen();
void science_language_screen();
void arts_electives_screen();

// Before-entry hooks of the grade levels: English rows, and every other row.
void english_row_hook();
void prep_row_hook();

// Validation functions of the columns.
int check_grade_level(const FieldDef& field, char* text);
int check_prep_title(const FieldDef& field, char* text);
int check_prep_grade(const FieldDef& field, char* text);
int check_honors(const FieldDef& field, char* text);
