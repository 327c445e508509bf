// SPDX-License-Identifier: MIT
// Screen 0: the campus applied to, the alternate campus and the term of entry, with
// the Major Information block below them; and the screen on which the same answers
// are given again for a further campus.
#pragma once

#include <string_view>

#include "forms/field_engine.h"
#include "tables/campus.h"

// --- Run-wide values (start values as written; the campus the campus-dependent
// answers were given for, last_campus, is kept in the record, since a loaded
// application brings its own) ---

// The campus "ALTCAMP.TXT" was last built for (trailing blanks cut); empty at first.
extern char altcamp_campus[41];
// True while the campus fields of screen 0 are defined, false on the further-campus
// screen: it tells the campus check where the term field stands.
extern bool on_campus_screen;

// Puts the values above back to their start values.
void reset_campus_screen();

// Validation functions of the three campus fields: 0 accepts, 1 refuses.
int check_campus(const FieldDef& field, char* text);
int check_alt_campus(const FieldDef& field, char* text);
int check_term(const FieldDef& field, char* text);

// Screen 0: runs until the screen is complete, then returns.
void campus_screen();

// The further-campus screen the main menu opens: 1 when the student confirmed the
// new campus answers, 0 when the screen was left with Esc.
int another_campus_screen();
