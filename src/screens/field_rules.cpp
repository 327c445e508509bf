// SPDX-License-Identifier: MIT
// The rules of the coded answers: the table each is chosen from, the answer a choice
// writes, the list window's place and boxes, the free-entry row and its flag.
#include "screens/field_rules.h"

#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

// Helpers that name a table or an answer buffer.
#define PICK_TABLE(expr) []() -> CodeTable* { return expr; }
// Gives two initializers at once, so it has to stand between .table and .width: designated
// initializers must follow the order in which FieldRules declares its fields. The member must be a
// char array and not a pointer, because sizeof is taken from it and has to count the whole buffer
// with its terminator.
#define PICK_ANSWER(member) \
    .answer = []() -> char* { return member; }, .answer_size = sizeof(member)

// Decides anew on each call, so a changed dependent-student answer switches the income list
// without any other step.
CodeTable* income_table() {
    // Only 'Y' selects incomed_table; a blank or any other answer gets incomei_table.
    return app.dependent_student[0] == 'Y' ? &incomed_table : &incomei_table;
}

// A state, city or school chosen from its list is a listed one, and the city and
// school below a state, or the school below a city, are to be chosen again.
void hs_state_listed() {
    // Only the three flags are cleared here; the city and school texts in the record stay as they
    // are.
    app.hs_state_not_listed = 0;
    app.hs_city_not_listed = 0;
    app.hs_name_not_listed = 0;
}
// The state's flag is left alone, since a city taken from the list says nothing about how the
// state was entered.
void hs_city_listed() {
    app.hs_city_not_listed = 0;
    app.hs_name_not_listed = 0;
}

// The not-listed flag of the grid row being entered (nullptr outside the grids whose
// key field names a college).
std::uint16_t* grid_row_not_listed() {
    // The section test also guards the index: current_row is used on the array only when the
    // section holds it. Callers therefore have to expect nullptr from this function, besides a
    // rule whose not_listed is itself nullptr.
    if (institution_section.holds(current_row)) return &app.institution_not_listed[current_row];
    return nullptr;
}

}  // namespace

namespace rules {

// These constants are visible to other sources only because the header declares them extern first;
// a new rule without that declaration would stay private to this source. Fields left out keep the
// FieldRules defaults, here a list window with bottom row 15 and left column 35, and no free-entry
// row.
const FieldRules campus{.table = PICK_TABLE(&campus_table), PICK_ANSWER(app.campus), .width = 40};
const FieldRules alt_campus{
    .table = PICK_TABLE(&altcamp_table), PICK_ANSWER(app.alt_campus), .width = 40};
// Without an & the lambda reads the pointer each time it is called, so the rule follows the table
// picked for the campus and yields nullptr until there is one.
const FieldRules term{
    .table = PICK_TABLE(campus_term_table), PICK_ANSWER(app.term), .width = 23, .bottom = 8};
const FieldRules ethnicity{
    .table = PICK_TABLE(&ethnic_table), PICK_ANSWER(app.ethnicity), .width = 38};
const FieldRules county{.table = PICK_TABLE(&county_table), PICK_ANSWER(app.county), .width = 15};
// With no listed function, a row taken from the list clears just this answer's own flag.
const FieldRules residence_state{.table = PICK_TABLE(&state_table),
                                 PICK_ANSWER(app.residence_state),
                                 .width = 15,
                                 .free_entry_word = "state",
                                 .free_entry_positions = 15,
                                 .not_listed = [] { return &app.residence_state_not_listed; }};
const FieldRules residence_country{
    .table = PICK_TABLE(&country_table), PICK_ANSWER(app.residence_country), .width = 28};
const FieldRules citizenship{
    .table = PICK_TABLE(&citizen_table), PICK_ANSWER(app.citizenship), .width = 17};
const FieldRules citizenship_country{
    .table = PICK_TABLE(&country_table), PICK_ANSWER(app.citizenship_country), .width = 28};
const FieldRules student_level{
    .table = PICK_TABLE(&stulevel_table), PICK_ANSWER(app.student_level), .width = 28};
// The list starts further left because of its width: 45 characters from the default column 35
// would run to column 79, the last on the screen, while from column 29 they end at 73.
const FieldRules major{.table = PICK_TABLE(&majors_table),
                       PICK_ANSWER(app.major),
                       .width = 45,
                       .left = 29,
                       .help = ChoiceHelp::majors};
const FieldRules alt_major{.table = PICK_TABLE(&majors_table),
                           PICK_ANSWER(app.alt_major),
                           .width = 45,
                           .left = 29,
                           .help = ChoiceHelp::majors};
const FieldRules credential_interest{
    .table = PICK_TABLE(&cred_table), PICK_ANSWER(app.credential_interest), .width = 40};
const FieldRules credential{
    .table = PICK_TABLE(&cred_cd_table), PICK_ANSWER(app.credential), .width = 37};
// Shares campus_trm_table with last_term_attended, so pointing it at another table changes both
// lists.
const FieldRules prev_app_term{
    .table = PICK_TABLE(campus_trm_table), PICK_ANSWER(app.prev_app_term), .width = 6, .bottom = 8};
const FieldRules last_term_attended{.table = PICK_TABLE(campus_trm_table),
                                    PICK_ANSWER(app.last_term_attended),
                                    .width = 6,
                                    .bottom = 8};
const FieldRules eop_prev_campus{
    .table = PICK_TABLE(&eop_ovk_table), PICK_ANSWER(app.eop_prev_campus), .width = 30};
const FieldRules eops_prev_college{.table = PICK_TABLE(&eop_cc_table),
                                   PICK_ANSWER(app.eops_prev_college),
                                   .width = 30,
                                   .help = ChoiceHelp::free_entry,
                                   .free_entry_word = "college",
                                   .free_entry_positions = 30,
                                   .not_listed = [] { return &app.eops_college_not_listed; }};
// Names a function directly instead of using PICK_TABLE, as the table depends on another answer.
const FieldRules income{.table = income_table, PICK_ANSWER(app.income), .width = 20};
const FieldRules mother_education{
    .table = PICK_TABLE(&parents_table), PICK_ANSWER(app.mother_education), .width = 17};
const FieldRules father_education{
    .table = PICK_TABLE(&parents_table), PICK_ANSWER(app.father_education), .width = 17};
// Needs its own listed function because a listed state also resets the flags of the city and
// school below it.
const FieldRules hs_state{.table = PICK_TABLE(&state_table),
                          PICK_ANSWER(app.hs_state),
                          .width = 17,
                          .help = ChoiceHelp::free_entry,
                          .free_entry_word = "country",
                          .free_entry_positions = 17,
                          .not_listed = [] { return &app.hs_state_not_listed; },
                          .listed = hs_state_listed};
const FieldRules hs_city{.table = PICK_TABLE(&city_table),
                         PICK_ANSWER(app.hs_city),
                         .width = 20,
                         .help = ChoiceHelp::free_entry,
                         .free_entry_word = "city",
                         .free_entry_positions = 20,
                         .not_listed = [] { return &app.hs_city_not_listed; },
                         .listed = hs_city_listed};
// The rows are those of the last school search, so the list changes with each search and is empty
// after reset_choose_from_table.
const FieldRules hs_name{.table = PICK_TABLE(&hs_results),
                         PICK_ANSWER(app.hs_name),
                         .width = 30,
                         .help = ChoiceHelp::free_entry,
                         .free_entry_word = "high school",
                         .free_entry_positions = 30,
                         .not_listed = [] { return &app.hs_name_not_listed; }};
// The choice lands in pick_scratch, which all the grid rules share, so it must be copied into its
// cell before the next choice overwrites it. The answer size is that of the buffer, 31, not the
// width of 25 plus one.
const FieldRules ge_college{.table = PICK_TABLE(&cc_table),
                            PICK_ANSWER(pick_scratch),
                            .width = 25,
                            .list_on_request = false};
const FieldRules quarter_term{
    .table = PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), .width = 6, .bottom = 8};
const FieldRules college_degree{
    .table = PICK_TABLE(&sdegree_table), PICK_ANSWER(pick_scratch), .width = 4, .bottom = 9};
// A width of 30 and the terminator fill the 31 bytes of pick_scratch exactly; a wider column needs
// a larger buffer.
const FieldRules college_name{.table = PICK_TABLE(&cc_table),
                              PICK_ANSWER(pick_scratch),
                              .width = 30,
                              .help = ChoiceHelp::free_entry,
                              .free_entry_word = "college",
                              .free_entry_positions = 30,
                              .not_listed = grid_row_not_listed,
                              .grid_college = true};
// Same table as college_name, but names are cut to 25 characters instead of 30. By the prefix
// rule, a row "ABC" makes the text "ABC D" count as listed.
const FieldRules course_college{.table = PICK_TABLE(&cc_table),
                                PICK_ANSWER(pick_scratch),
                                .width = 25,
                                .help = ChoiceHelp::free_entry,
                                .free_entry_word = "college",
                                .free_entry_positions = 25,
                                .not_listed = grid_row_not_listed,
                                .grid_college = true,
                                .by_prefix = true};

}  // namespace rules

#undef PICK_TABLE
#undef PICK_ANSWER
