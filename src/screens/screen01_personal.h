// SPDX-License-Identifier: MIT
// Screen 1: the student's names, social security number, sex, date of birth and
// ethnicity, and the mailing address and telephone numbers.
#pragma once

#include "forms/field_engine.h"

// The screen procedure: runs screen 1 until it is left; last_key tells how.
void personal_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses.
int check_zip(const FieldDef& field, char* text);
int check_zip4(const FieldDef& field, char* text);
int check_ethnicity(const FieldDef& field, char* text);
int check_ssn(const FieldDef& field, char* text);
