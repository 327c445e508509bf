// SPDX-License-Identifier: MIT
// Screen 6: the high school, the admission tests with their score forms, and the
// English section of the college-preparatory grid.
#pragma once

#include "platform/keycodes.h"

// The screen procedure.
void high_school_screen();

// Before-entry hook of the school name: a school in the home state is chosen from
// the directory's schools of its city, so the directory is searched first.
void hs_name_hook();

// Validation functions of the screen's fields.
int check_hs_state(char* text);
int check_hs_city(char* text);
int check_hs_name(char* text);
// The test dates, one per test: a valid date opens the test's score form.
int check_act_date(char* text);
int check_sat_date(char* text);
int check_toefl_date(char* text);
int check_toefl_essay_date(char* text);
// A score: blank, or within the range of its test.
int check_score(char* text);

// The range a score of this category must lie in; false for a category that is
// not a score.
struct ScoreRange {
    int low, high;
};
bool score_range(HelpCategory help, ScoreRange& range);
