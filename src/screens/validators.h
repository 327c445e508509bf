// SPDX-License-Identifier: MIT
// The validation functions more than one screen uses, and the navigation test every
// screen validator begins with.
//
// A validation function receives the field's edit buffer (exactly the field's width,
// blank padded) and returns 0 to accept it, or n > 0 to refuse it with the cursor on
// input position n.
#pragma once

#include "forms/field_engine.h"
#include "platform/keycodes.h"

// The navigation test: true while the student is moving backwards (cursor_up) or
// leaving the screen (last_key is the menu code, PgUp or PgDn). A validator that
// finds it true accepts at once; one that goes past it sets application_changed.
bool navigating();

// A required answer. Names (100 to 102) typed all in capitals are refused with the
// mixed-case box; a blank is accepted only where the controlling question makes the
// field optional. Left also lets the field pass, and the navigation case clears
// cursor_up and cursor_left.
int check_required(const FieldDef& field, char* text);

// A two-letter state code from state_codes; a blank only where the field is optional.
int check_state_code(const FieldDef& field, char* text);

// A Y or N answer to a controlling question (a blank only for 313).
int check_yes_no(const FieldDef& field, char* text);

// A coded answer asked only under a condition: taken from its table when the field
// applies, accepted unseen otherwise.
int pick_if_applicable(const FieldDef& field, char* text);

// A grade point average 1.00 to 4.50 (mask "#'.'#?": three characters).
int check_gpa(const FieldDef& field, char* text);

// A college name: one in the home state is taken from the community-college table
// unless the student typed it as not listed.
int check_institution(const FieldDef& field, char* text);

// Asks whether the college is in the home state ('Y' or 'N'), unless the row's
// earlier answer stands for an unchanged name.
char ask_home_state_college(const FieldDef& field, const char* text);
