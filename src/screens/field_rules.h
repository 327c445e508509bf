// SPDX-License-Identifier: MIT
// The rules a screen's answer field carries beyond its entry, which its check is
// given with the field: for a coded answer, the code table it is chosen from and
// what a choice writes. A screen's field row points at its rules; the coded answers'
// rules are named here, one for each answer (or grid column) chosen from a table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "forms/field_engine.h"
#include "tables/code_table.h"
#include "tables/table_choice.h"

struct FieldRules {
    // The code table the answer is chosen from; nullptr: the answer is typed and F2
    // has no list to open. The table itself may be nullptr while none is chosen.
    CodeTable* (*table)() = nullptr;
    // The answer buffer a choice writes, and its size with the terminator.
    char* (*answer)() = nullptr;
    std::size_t answer_size = 0;
    int width = 0;    // the answer is cut or blank padded to this
    int bottom = 15;  // the bottom row of the list window
    int left = 35;    // its left column
    ChoiceHelp help = ChoiceHelp::plain;
    // The free-entry row ("? ..."): the word of its question and the positions of its
    // entry field; nullptr where nothing may be typed.
    const char* free_entry_word = nullptr;
    int free_entry_positions = 0;
    // The not-listed flag a name typed on the free-entry row sets (nullptr: none).
    std::uint16_t* (*not_listed)() = nullptr;
    // Clears the flags a row taken from the list clears; nullptr: the not_listed flag.
    void (*listed)() = nullptr;
    // A grid row's college: examined even when the student leaves the screen, and its
    // row's institution mark set. With by_prefix a text that begins with a row of the
    // table counts as listed (the course grids).
    bool grid_college = false;
    bool by_prefix = false;
    // False where the list opens only through the check (screen 10's institutions,
    // after "a home-state college?"): F2 has no list to open there and only rings.
    bool list_on_request = true;
};

// The rules of the coded answers.
namespace rules {
extern const FieldRules campus, alt_campus, term;
extern const FieldRules ethnicity;
extern const FieldRules county, residence_state, residence_country, citizenship,
    citizenship_country;
extern const FieldRules student_level, major, alt_major, credential_interest, credential;
extern const FieldRules prev_app_term, last_term_attended, eop_prev_campus, eops_prev_college;
extern const FieldRules income, mother_education, father_education;
extern const FieldRules hs_state, hs_city, hs_name;
// The general-education institutions and every quarter-term column.
extern const FieldRules ge_college, quarter_term;
// The grids: the degree and college columns of the colleges attended, and the college
// column of both course grids.
extern const FieldRules college_degree, college_name, course_college;
}  // namespace rules
