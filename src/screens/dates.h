// SPDX-License-Identifier: MIT
// The date rules: the form and calendar of a typed date, the application year, and
// the earlier date (date of birth, graduation, a From date) a date must not precede.
#pragma once

#include <string_view>

#include "forms/field_engine.h"
#include "platform/keycodes.h"

// Dates carry two-digit years; this is the year of the application.
constexpr int application_year = 95;

// The From dates later dates of the same group are compared with: MMYY and a
// terminator. The prior-residence From-date check writes prior_from_date, the
// colleges-attended date check writes college_from_date.
extern char prior_from_date[5];
extern char college_from_date[5];

// Validation function of every date field: 0 accepts; 1 refuses on the month (or a
// blank date), 3 on the day, 5 on the year. An accepted date that is not blank is
// copied into the current field's answer buffer at once.
int check_date(const FieldDef& field, char* text);

// The "Incorrect date format:" box with the message; waits for a key.
void date_error_box(std::string_view message);

// 1 when the date text lies before the base date moved by the given number of
// years, else 0. Both are MMYY or MMDDYY with trailing blanks ignored.
int date_before(std::string_view base, std::string_view text, int years);

// The rules of check_date alone, without the navigation test, the recording of the
// answer or the box: what to answer and what to tell the student.
struct DateVerdict {
    int result = 0;         // as check_date returns
    char message[48] = {};  // shown in the date error box when not empty
    bool store = false;     // an accepted date that is copied into the answer buffer
};
// The answer flag of a controlling question (0 for a category it does not know).
using AnswerFlagFn = int (*)(HelpCategory category);
DateVerdict judge_date(HelpCategory help, std::string_view text, AnswerFlagFn answer_flag);

// Empties the stored From dates (for tests and a fresh run).
void reset_dates();
