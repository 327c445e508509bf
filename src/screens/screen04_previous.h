// SPDX-License-Identifier: MIT
// Screen 4: earlier applications to the campus, attendance at another college, the
// athletics, special services and armed forces questions, and the Educational
// Opportunity Program block.
#pragma once

#include "forms/field_engine.h"

// The screen procedure: runs screen 4 until it is left; last_key tells how.
void previous_applications_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses with the cursor on
// input position n. check_first_application and check_prev_term also serve the
// further-campus screen.
// Empties the answers about a previous application to the campus: its term and
// year and the last term attended with its year. They belong to one campus.
void forget_previous_application();
int check_first_application(const FieldDef& field, char* text);
int check_prev_term(const FieldDef& field, char* text);
int check_prev_app_year(const FieldDef& field, char* text);
int check_last_term_year(const FieldDef& field, char* text);
int check_eop_apply(const FieldDef& field, char* text);
int check_eop_income(const FieldDef& field, char* text);
int check_eop_family_size(const FieldDef& field, char* text);
int check_single_parent(const FieldDef& field, char* text);
int check_eop_college(const FieldDef& field, char* text);
