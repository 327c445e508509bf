// SPDX-License-Identifier: MIT
// The answer flags, record_answer, the skip table and skip_hook and the grid
// before-hook (a grid row's deletion is row_deletion.cpp).
#include "screens/answer_flags.h"

#include <charconv>
#include <string>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "screens/categories.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "storage/application_record.h"

// Indexed by help category. record_answer writes the flags as questions are answered, and
// skip_hook reads them to decide whether a later field applies. What 1 means depends on the
// question: "yes" for some, "left blank" for others.
GuardedFlags<10001, 1> answers;
// Indexed by grid row, unlike answers, which has one flag for a whole grid. grid_row_hook uses it
// to open a row only after the one above it is filled.
GuardedFlags<grid_rows> row_filled;
GuardedFlags<grid_rows> no_degree;
// The grid row last entered or answered; set by grid_row_hook and record_answer.
std::int16_t current_row = 0;
// First and last row, both inclusive, of the section the cursor is in, or -1 when the row belongs
// to no section.
std::int16_t section_first_row = 0;
std::int16_t section_last_row = 0;

// Zero is not a neutral state for every question. A yes question at 0 reads as "no", while a
// question flagged for being blank reads as answered, so the skips that follow a reset depend on
// which kind controls them.
void reset_answer_flags() {
    answers.clear();
    row_filled.clear();
    no_degree.clear();
    current_row = 0;
    section_first_row = 0;
    section_last_row = 0;
}

namespace {

bool is_blank(std::string_view s) {
    return trimmed_white_view(s).empty();
}

// An answer matches a text when, its trailing blanks cut, it is empty or a
// beginning of the text.
bool matches(std::string_view answer, std::string_view d) {
    // "U.S." matches "U.S. CITIZEN", and so does an empty answer, since it begins every text.
    // "U.S. CITIZENS" does not: it is longer than the text, and substr then yields only the 12
    // characters there are.
    answer = trimmed_white_view(answer);
    return d.substr(0, answer.size()) == answer;
}

// A grade level is filled when it reads as a number other than 0, or is C or S.
bool grade_level_filled(std::string_view level) {
    // from_chars does not skip blanks itself, so leading ones are removed first; otherwise " 9"
    // would read as no number.
    std::string_view s = level;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    // Stays 0 when no number can be read, so text and a plain 0 both fall through to the letter
    // test. "10" gives 10 and counts as filled, and so does "9A", because reading stops after the
    // 9.
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    if (value != 0) return true;
    // Only the capital letters standing alone count.
    std::string_view word = stripped_view(trimmed_white_view(level));
    return word == "C" || word == "S";
}

// Categories whose flag is 1 unless the answer begins with N, n or a blank.
constexpr HelpCategory yes_questions[] = {category::state_resident,     category::us_resident,
                                          category::in_high_school,     category::has_license,
                                          category::registered_to_vote, category::military,
                                          category::eop_apply};
// Categories whose flag is 1 when the answer is blank.
constexpr HelpCategory blank_questions[] = {category::fw_household_size,
                                            category::fw_applicant_income,
                                            category::fw_family_household_size,
                                            category::fw_parents_agi,
                                            category::prior1_from,
                                            category::prior2_from,
                                            category::vehicle1_state,
                                            category::vehicle2_state,
                                            category::tax1_state,
                                            category::tax2_state,
                                            category::tax3_state,
                                            category::prev_app_term,
                                            category::last_term_attended,
                                            category::dependent_student,
                                            category::ge_oral_institution,
                                            category::ge_written_institution,
                                            category::ge_critical_institution,
                                            category::ge_quantitative_institution};
// Categories whose flag is 1 when the answer matches a text.
struct MatchQuestion {
    HelpCategory help;
    const char* text;
};
// Because matches() accepts an empty answer, leaving one of these questions blank also sets its
// flag to 1.
constexpr MatchQuestion match_questions[] = {
    {category::citizenship, "U.S. CITIZEN"},
    {category::student_level, "FIRST-TIME FRESHMAN"},
    {category::credential_interest, "NOT INTERESTED IN A CREDENTIAL PROGRAM"},
    {category::hs_state, "LORVANE"},
};

template <std::size_t N>
bool listed(const HelpCategory (&list)[N], HelpCategory h) {
    for (HelpCategory c : list)
        if (c == h) return true;
    return false;
}

}  // namespace

// --- Grid rows ---

int grid_row_of_category(HelpCategory h) {
    // Each row of a grid has its own key category, in row order, so the distance from the first
    // category is the distance from the first row: prep_course_first + 3 is the fourth row of its
    // section.
    if (h >= category::prep_course_first && h <= category::prep_course_last)
        return h - category::prep_course_first + prep_course_section.first;
    if (h >= category::college_name_first && h <= category::college_name_last)
        return h - category::college_name_first + college_section.first;
    // Current and planned courses are converted as one run. This holds only while both their
    // categories and their rows follow each other without a gap.
    if (h >= category::current_course_first && h <= category::planned_course_last)
        return h - category::current_course_first + current_course_section.first;
    // Tells the callers that the field is not the key column of a grid.
    return -1;
}

// The reverse of grid_row_of_category. grid_row_hook uses it to put a field's own category back.
HelpCategory grid_key_category(int row) {
    if (prep_course_section.holds(row))
        return static_cast<HelpCategory>(category::prep_course_first +
                                         prep_course_section.index(row));
    if (college_section.holds(row))
        return static_cast<HelpCategory>(category::college_name_first + college_section.index(row));
    // A planned row is also counted from the first current course, matching the single run used in
    // the other direction.
    if (current_course_section.holds(row) || planned_course_section.holds(row))
        return static_cast<HelpCategory>(category::current_course_first +
                                         current_course_section.index(row));
    return 0;
}

// One category for the key column of a whole grid, whatever the row. It is what the skip table and
// the help line see while grid_row_hook runs.
HelpCategory grid_base_category(int row) {
    if (prep_course_section.holds(row)) return category::prep_columns;
    if (college_section.holds(row)) return category::college_name_first;
    if (current_course_section.holds(row)) return category::current_course_first;
    if (planned_course_section.holds(row)) return category::planned_course_first;
    return 0;
}

// The category whose flag in answers stands for the grid. It differs from the base category only
// for the preparatory courses, whose columns are controlled by prep_course_first in the skip
// table. A row outside the grids gives 0.
HelpCategory grid_answer_category(int row) {
    HelpCategory base = grid_base_category(row);
    return base == category::prep_columns ? category::prep_course_first : base;
}

namespace {
struct Section {
    int first, last;
};
// English, mathematics, U.S. history and government, laboratory science, foreign
// language, visual and performing arts, electives; then the other three grids.
constexpr Section sections[] = {{0, 5},
                                {6, 12},
                                {13, 17},
                                {18, 23},
                                {24, 29},
                                {30, 34},
                                {35, prep_course_section.last},
                                {college_section.first, college_section.last},
                                {current_course_section.first, current_course_section.last},
                                {planned_course_section.first, planned_course_section.last}};
}  // namespace

// Row 8, for example, lies in {6, 12}, so the bounds become 6 and 12.
void set_section_bounds(int row) {
    for (const Section& s : sections) {
        if (row >= s.first && row <= s.last) {
            section_first_row = static_cast<std::int16_t>(s.first);
            section_last_row = static_cast<std::int16_t>(s.last);
            return;
        }
    }
    // No row is -1, so the first-row and last-row tests in grid_row_hook cannot hold by a bound
    // left over from an earlier section.
    section_first_row = -1;
    section_last_row = -1;
}

// --- record_answer ---

int record_answer(const char* text) {
    // Set before any test, so the application counts as changed even when the answer controls no
    // flag.
    application_changed = true;
    FieldDef* f = current_field();
    if (f == nullptr) return 0;
    // For a grid field this is the row's own category, which grid_row_hook puts back before it
    // returns; the row could not be found from the shared base category.
    HelpCategory h = f->help;
    std::string_view answer = text_view(text);

    int row = grid_row_of_category(h);
    if (row >= 0) {
        // Rows up to 44 are keyed by a grade level, which must be a number or C or S. Later rows
        // are filled by any text that is not blank.
        bool filled = row <= 44 ? grade_level_filled(answer) : !is_blank(answer);
        current_row = static_cast<std::int16_t>(row);
        // Two flags are kept: the one in answers is shared by the grid and shows the row answered
        // last, while row_filled remembers each row by itself.
        answers[grid_answer_category(row)] = filled ? 1 : 0;
        row_filled[row] = filled ? 1 : 0;
        return 0;
    }
    if (listed(yes_questions, h)) {
        // The first character is taken untrimmed, and an empty answer is treated as a blank: "Y"
        // gives 1, while "NO", "" and " Y" give 0.
        char first = answer.empty() ? ' ' : answer.front();
        answers[h] = (first != 'N' && first != 'n' && first != ' ') ? 1 : 0;
        return 0;
    }
    if (listed(blank_questions, h)) {
        // Here 1 means nothing was entered, which is why the skip table rows controlled by these
        // questions have a skipon of 1.
        answers[h] = is_blank(answer) ? 1 : 0;
        return 0;
    }
    for (const MatchQuestion& q : match_questions) {
        if (q.help == h) {
            answers[h] = matches(answer, q.text) ? 1 : 0;
            return 0;
        }
    }
    // The sense is turned round: "", "NO" and "NONE" give 0, while "BA" gives 1. The skip table
    // passes over the degree date on 0.
    if (h == category::college_degree) {
        // A blank degree counts as "NONE".
        answers[h] = matches(answer, "NONE") ? 0 : 1;
        return 0;
    }
    // Other questions control nothing here and leave the flags alone.
    return 0;
}

// --- skip_hook ---

namespace {

// How a row of the skip table decides its controlling question and fill text.
enum class SkipRule {
    plain,
    residence_state,    // 204: the flag that skips depends on answers[category::state_resident]
    residence_country,  // 205: runs on into the citizenship for a student born here
    citizenship_place,  // 207: runs on into the prior residences for the same student
    eop_college,        // 311, 312: the opportunity program or first-time freshmen
};

// A field is passed over when answers[skipans] equals skipon. The category range includes both
// ends, so neighbouring fields can share a row when the same question and fill suit them.
struct SkipRow {
    HelpCategory first, last;  // the fields' categories
    HelpCategory skipans;      // the controlling question
    std::uint16_t skipon;      // the flag value for which the field does not apply
    const char* fill;          // typed into the field, padded with blanks to fill_width
    int fill_width;            // 0: no fill text, Enter passes the field over
    SkipRule rule;
};

// Searched from the top, and the first row whose range holds the category decides. An empty fill
// with a width is not the same as none: width 4 types four blanks over the field, while width 0
// only presses Enter.
constexpr SkipRow skip_table[] = {
    {category::stay_began, category::stay_began, category::state_resident, 0, "", 6,
     SkipRule::plain},
    {category::county, category::county, category::state_resident, 0, "N/A", 15, SkipRule::plain},
    {category::us_resident, category::us_resident, category::state_resident, 1, "Y", 1,
     SkipRule::plain},
    {category::residence_state, category::residence_state, category::us_resident, 0, "N/A", 15,
     SkipRule::residence_state},
    {category::residence_country, category::residence_country, category::us_resident, 1, "N/A", 28,
     SkipRule::residence_country},
    {category::citizenship_country, category::citizenship_country, category::citizenship, 1, "N/A",
     28, SkipRule::citizenship_place},
    {category::student_level, category::student_level, category::in_high_school, 1,
     "FIRST-TIME FRESHMAN", 28, SkipRule::plain},
    {category::credential, category::credential, category::credential_interest, 1,
     "NO CREDENTIAL SELECTED", 37, SkipRule::plain},
    {category::prior1_to, category::prior2_from, category::prior1_from, 1, "", 0, SkipRule::plain},
    {category::prior2_to, category::prior2_with, category::prior2_from, 1, "", 0, SkipRule::plain},
    {category::license_state, category::license_state, category::has_license, 0, "", 2,
     SkipRule::plain},
    {category::license_date, category::license_date, category::has_license, 0, "", 4,
     SkipRule::plain},
    {category::license_number, category::license_number, category::has_license, 0, "", 10,
     SkipRule::plain},
    {category::vote_state, category::vote_state, category::registered_to_vote, 0, "", 2,
     SkipRule::plain},
    {category::vote_registered, category::vote_last_voted, category::registered_to_vote, 0, "", 4,
     SkipRule::plain},
    {category::military_joined, category::military_joined, category::military, 0, "", 4,
     SkipRule::plain},
    {category::military_state, category::military_state, category::military, 0, "", 2,
     SkipRule::plain},
    {category::military_separated, category::military_separated, category::military, 0, "", 4,
     SkipRule::plain},
    {category::vehicle1_date, category::vehicle1_date, category::vehicle1_state, 1, "", 4,
     SkipRule::plain},
    {category::vehicle2_state, category::vehicle2_state, category::vehicle1_state, 1, "", 2,
     SkipRule::plain},
    {category::vehicle2_date, category::vehicle2_date, category::vehicle2_state, 1, "", 4,
     SkipRule::plain},
    {category::tax1_year, category::tax2_state, category::tax1_state, 1, "", 2, SkipRule::plain},
    {category::tax2_year, category::tax3_state, category::tax2_state, 1, "", 2, SkipRule::plain},
    {category::tax3_year, category::tax3_year, category::tax3_state, 1, "", 0, SkipRule::plain},
    {category::last_term_attended, category::last_term_attended, category::prev_app_term, 1, "", 0,
     SkipRule::plain},
    {category::prev_app_year, category::prev_app_year, category::prev_app_term, 1, "", 2,
     SkipRule::plain},
    {category::last_term_year, category::last_term_year, category::last_term_attended, 1, "", 0,
     SkipRule::plain},
    {category::eop_family_income, category::single_parent, category::eop_apply, 0, "", 0,
     SkipRule::plain},
    {category::eop_prev_campus, category::eops_prev_college, category::eop_apply, 0, "", 0,
     SkipRule::eop_college},
    {category::income, category::family_size, category::dependent_student, 1, "", 0,
     SkipRule::plain},
    {category::prep_columns + 1, category::prep_columns + 4, category::prep_course_first, 0, "", 0,
     SkipRule::plain},
    {category::ge_oral_institution + 1, category::ge_oral_institution + 5,
     category::ge_oral_institution, 1, "", 0, SkipRule::plain},
    {category::ge_written_institution + 1, category::ge_written_institution + 5,
     category::ge_written_institution, 1, "", 0, SkipRule::plain},
    {category::ge_critical_institution + 1, category::ge_critical_institution + 5,
     category::ge_critical_institution, 1, "", 0, SkipRule::plain},
    {category::ge_quantitative_institution + 1, category::ge_quantitative_institution + 5,
     category::ge_quantitative_institution, 1, "", 0, SkipRule::plain},
    {category::college_columns + 1, category::college_degree, category::college_name_first, 0, "",
     0, SkipRule::plain},
    {category::college_name_first, category::college_name_first, category::college_name_first, 0,
     "", 0, SkipRule::plain},
    {category::college_degree_date, category::college_degree_date, category::college_degree, 0, "",
     0, SkipRule::plain},
    {category::current_course_columns + 1, category::current_course_columns + 5,
     category::current_course_first, 0, "", 0, SkipRule::plain},
    {category::current_course_first, category::current_course_first, category::current_course_first,
     0, "", 0, SkipRule::plain},
    {category::planned_course_columns + 1, category::planned_course_columns + 5,
     category::planned_course_first, 0, "", 0, SkipRule::plain},
    {category::planned_course_first, category::planned_course_first, category::planned_course_first,
     0, "", 0, SkipRule::plain},
};

// Cuts or extends to exactly width characters: "N/A" at 15 is followed by 12 blanks, and at width
// 0 the result is empty.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

struct SkipDecision {
    HelpCategory skipans = 0;
    std::uint16_t skipon = 0;
    std::string fill;
};

// For category::county the result is the state_resident question, a skipon of 0 and "N/A" padded
// to 15, so the county is filled in for a student who is not a resident.
SkipDecision skip_decision(HelpCategory h) {
    SkipDecision d;
    for (const SkipRow& r : skip_table) {
        if (h < r.first || h > r.last) continue;
        d.skipans = r.skipans;
        d.skipon = r.skipon;
        // A fill width of 0 leaves this empty, which skip_hook takes as the sign to press Enter.
        d.fill = padded(r.fill, static_cast<std::size_t>(r.fill_width));
        switch (r.rule) {
            case SkipRule::plain:
                break;
            case SkipRule::residence_state:
                // The value compared with the us_resident flag follows the state answer. A student
                // not resident in the state skips this field when us_resident is 0; a state
                // resident skips it when us_resident is 1.
                d.skipon = answers[category::state_resident] == 0 ? 0 : 1;
                break;
            case SkipRule::residence_country:
                // Makes 47 characters: 28 for the country of residency and 19 that carry on into
                // the citizenship field.
                if (lived_in_home_state_since_birth(app)) d.fill += padded("U.S. CITIZEN", 19);
                break;
            case SkipRule::citizenship_place:
                // Replaces the 28 characters from the table with 32; the four extra blanks carry
                // on past this field.
                if (lived_in_home_state_since_birth(app)) d.fill = padded("N/A", 32);
                break;
            case SkipRule::eop_college:
                // With eop_apply at 0 the table's own values stand and the field is skipped.
                // Otherwise the decision passes to another question, and the field is skipped only
                // when that flag is 1.
                if (answers[category::eop_apply] != 0) {
                    d.skipans = 209;
                    d.skipon = 1;
                }
                break;
        }
        return d;
    }
    return d;  // not listed: answers[0] is always 0, so the field is passed over
}

}  // namespace

namespace {

// True when some field of the form lies on a row above the field.
bool field_above(const FieldDef* f) {
    // The list is searched in both directions from the field, so the answer does not depend on
    // fields being linked in row order.
    for (const FieldDef* d = f->prev; d != nullptr; d = d->prev)
        if (d->row < f->row) return true;
    for (const FieldDef* d = f->next; d != nullptr; d = d->next)
        if (d->row < f->row) return true;
    return false;
}

}  // namespace

void skip_hook() {
    FieldDef* f = current_field();
    if (f == nullptr) return;
    SkipDecision d = skip_decision(f->help);
    // The field applies, so the cursor stays and no key is queued.
    if (answers[d.skipans] != d.skipon) {
        show_help_line();
        return;
    }
    // On the form's top row an Up would only bring the cursor back here (the field
    // is left and entered again), and this hook would queue it once more, for ever:
    // there the upward movement ends and the field is passed over forwards.
    if (cursor_up == 1 && !field_above(f)) cursor_up = 0;
    // Nothing is typed on the way back, so going up through skipped fields leaves their contents
    // alone. A cursor_up of 4 goes on as Ctrl-Home and other values as Up.
    if (cursor_up != 0) {
        // Arrived moving backwards: the movement goes on past this field.
        push_key(cursor_up == 4 ? key::ctrl_home : key::up);
        // The movement now lives in the queued key; clearing the flag keeps it from being counted
        // twice.
        cursor_up = 0;
        return;
    }
    // The fill is padded to its width, so typing it covers what the field held before.
    if (d.fill.empty())
        push_key(key::enter);
    else
        push_keys(d.fill);
}

// --- The grid before-hook ---

void grid_row_hook() {
    FieldDef* f = current_field();
    if (f == nullptr) return;
    // The row has to be worked out from the field's own category now, before f->help is replaced
    // by the base category below.
    const HelpCategory own = f->help;
    const int row = grid_row_of_category(own);
    // Not a key column of a grid, so no row state is touched.
    if (row < 0) {
        show_help_line();
        return;
    }
    current_row = static_cast<std::int16_t>(row);
    // Lent to the field for the length of this call, so that skip_hook and the help line work by
    // grid and not by row. Every path from here must reach the last line, which puts the row's
    // category back.
    f->help = grid_base_category(row);
    set_section_bounds(row);
    // An empty last row clears the flag shared by the grid, which may still be 1 from a filled row
    // above it.
    if (row == section_last_row && row_filled[row] == 0) answers[grid_answer_category(row)] = 0;
    // The first row of a section is always open, and any other only when the row above is filled:
    // in rows 6 to 12, row 6 opens at once and row 8 after row 7. The order of the tests also
    // keeps row 0 from reading row_filled[-1].
    if (row == section_first_row || row_filled[row - 1] == 1)
        show_help_line();
    else
        skip_hook();
    // record_answer finds the row again from this category when the field is answered.
    f->help = grid_key_category(current_row);
}
