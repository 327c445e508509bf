// SPDX-License-Identifier: MIT
// Screen 10: one course in each of the four general education areas (oral and
// written communication, critical thinking, quantitative reasoning), for upper
// division transfer students.
#pragma once

#include "forms/field_engine.h"

// The screen procedure: runs screen 10 until it is left; last_key tells how.
void ge_courses_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses with the cursor on
// input position n. A row whose institution is blank takes blanks everywhere.
int check_ge_term(const FieldDef& field, char* text);
int check_ge_grade(const FieldDef& field, char* text);
