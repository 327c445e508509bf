// SPDX-License-Identifier: MIT
// The Major Information block: high-school enrolment, student level, the two
// majors and the teaching credential. It is shown on screen 0 below the campus
// fields; the majors of the chosen campus are read when they are first needed.
#pragma once

#include <string>
#include <string_view>

#include "forms/field_engine.h"

// --- Run-wide values (start values as written) ---

// The campus (trailing blanks cut) whose majors file majors_table holds; empty at
// first, so the first major check reads the file.
extern char majors_campus[41];

// Empties majors_campus (the next major check reads the majors file again).
void reset_major_block();

// Defines the six fields of the block (rows 15 to 22) in the current form.
void define_major_block();

// Validation functions of the block: 0 accepts, n > 0 refuses.
int check_student_level(const FieldDef& field, char* text);
int check_major(const FieldDef& field, char* text);
int check_credential_interest(const FieldDef& field, char* text);

// The name of the majors file of a campus (trailing blanks ignored): the two-digit
// code of its campus table row and ".TXT".
std::string majors_file_name(std::string_view campus);
