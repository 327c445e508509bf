// SPDX-License-Identifier: MIT
// Screen 6: the high school, the admission tests with their score forms, and the
// English section of the college-preparatory grid.
#pragma once

#include "forms/field_engine.h"
#include "platform/keycodes.h"

// The screen procedure.
void high_school_screen();

// Before-entry hook of the school name: a school in the home state is chosen from
// the directory's schools of its city, so the directory is searched first.
void hs_name_hook();

// Validation functions of the screen's fields.
int check_hs_state(const FieldDef& field, char* text);
int check_hs_city(const FieldDef& field, char* text);
int check_hs_name(const FieldDef& field, char* text);
// The test dates, one per test: a valid date opens the test's score form.
int check_act_date(const FieldDef& field, char* text);
int check_sat_date(const FieldDef& field, char* text);
int check_toefl_date(const FieldDef& field, char* text);
int check_toefl_essay_date(const FieldDef& field, char* text);
// A score: blank, or within the range of its test.
int check_score(const FieldDef& field, char* text);

// The range a score of this category must lie in; false for a category that is
// not a score.
struct ScoreRange {
    int low, high;
};
bool score_range(HelpCategory help, ScoreRange& range);
