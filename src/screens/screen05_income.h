// SPDX-License-Identifier: MIT
// Screen 5: the optional dependency question, the income and family size, and the
// education of the parents.
#pragma once

#include "forms/field_engine.h"

// The screen procedure: runs screen 5 until it is left; last_key tells how.
void income_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses.
// The dependency question: check_yes_no (a blank stands here); without an answer
// the income and family size it passes over are emptied.
int check_dependency(const FieldDef& field, char* text);
int check_income(const FieldDef& field, char* text);
int check_parent_education(const FieldDef& field, char* text);
