// SPDX-License-Identifier: MIT
// Screen 12: the college courses the student is taking now and those planned before
// entry, two grids of six rows; a new row is offered the college named last.
#pragma once

#include <cstdint>

#include "forms/field_engine.h"

// Counts the course fields of the current section passed moving up, so that a
// long climb ends at the first field of the form.
extern std::int16_t up_count;

// The home-state marks of the college last accepted on a grid row (colleges
// attended or courses), kept with its name: a section's first row, which has no row
// above to take them from, takes them when the student accepts that college again.
struct RememberedCollege {
    char name[31] = {};
    char institution_checked[2] = {};
    std::uint16_t institution_confirmed = 0;
    std::uint16_t not_listed = 0;
};
extern RememberedCollege remembered_college;
// After-entry hook of the college names of screens 11 and 12: once the name is
// accepted, records its row's marks under it.
void remember_college_marks();

// Puts up_count and remembered_college back to their start values.
void reset_courses_screen();

// The screen procedure: runs screen 12 until it is left; last_key tells how.
void courses_screen();

// Before-entry hooks: the college names of the two sections, the other columns of
// the current courses, and the year of the planned courses.
void current_row_hook();
void planned_row_hook();
void course_field_hook();
void planned_year_hook();

// Asks whether the student takes another course at last_institution; true for Y.
// On N the remembered college is forgotten, so the question does not come back
// until another college name is accepted.
bool ask_another_course();

// Validation functions of the course columns: 0 accepts, n > 0 refuses with the
// cursor on input position n.
int check_course_year(const FieldDef& field, char* text);
int check_course_term(const FieldDef& field, char* text);
int check_course_title(const FieldDef& field, char* text);
int check_course_units(const FieldDef& field, char* text);
