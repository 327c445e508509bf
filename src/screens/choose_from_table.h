// SPDX-License-Identifier: MIT
// Choosing a coded answer from its code table, as the field's rules name it
// (screens/field_rules.h), and what a choice writes: the answer, its not-listed flag,
// the field's text (the list itself is tables/table_choice.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "forms/field_engine.h"
#include "platform/keycodes.h"
#include "tables/code_table.h"

// Called by the check of every coded field with the field and the text being
// validated (the field's edit buffer). Accepts a text that is a row of the table the
// field's rules name (and any text of a field without one); otherwise, or when the text holds a
// '?', shows the table as a pick list and writes the chosen row into the answer buffer, the field's
// user buffer and the text. 0 accepts the field, 1 refuses it (the list was left with Esc, or a
// free-entry row was chosen where nothing may be typed).
int choose_from_table(const FieldDef& field, char* text);

// --- Run-wide values of the pick lists (start values as written) ---

// Where a grid cell's choice goes before it is copied into the cell.
extern char pick_scratch[31];
// The tables chosen while the program runs: the campus screen points
// campus_term_table at the term table of the campus's term system (the term's list),
// screen 4 points campus_trm_table at its previous-terms table (the two terms' lists). Until
// then both are empty (nullptr: every text is absent, the list has no rows).
extern CodeTable* campus_term_table;
extern CodeTable* campus_trm_table;
// The schools of the last high-school search (the high-school name's list).
constexpr std::size_t hs_results_capacity = 170;
extern CodeTable hs_results;

// Puts pick_scratch, the two table choices and the text kept for F2 back to their
// start values and empties hs_results. (The not-listed flags are answers: they live in the record.)
void reset_choose_from_table();

// True when the answer of the field is chosen from a code table, so that F2 has a
// list to open.
bool field_has_pick_list(const FieldDef* f);

// F2 types '?' at the cursor, over a character of the answer; the text the field
// held before is kept here, so that Esc in the list the '?' opens can put it back
// (for the current field only, until the next call of choose_from_table).
void remember_text_before_list(const FieldDef* f);

// Copies text into a field's user buffer, cut or blank padded to the field's width.
void copy_to_user_buffer(const FieldDef& f, std::string_view text);
