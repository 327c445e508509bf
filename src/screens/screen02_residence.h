// SPDX-License-Identifier: MIT
// Screen 2: where the student was born, the residence in the home state and since
// when, the residence in or outside the United States, the citizenship and the
// places lived before the present stay.
#pragma once

#include "forms/field_engine.h"

// The screen procedure: runs screen 2 until it is left; last_key tells how.
void residence_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses.
int check_born_in_state(const FieldDef& field, char* text);
int check_prior_from(const FieldDef& field, char* text);
int check_citizenship(const FieldDef& field, char* text);
