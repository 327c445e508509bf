// SPDX-License-Identifier: MIT
// Screen 6: the high school (state, city, name), the graduation date and grade point
// average, the months of the admission tests with a score form for each, and the
// English courses.
#include "screens/screen06_high_school.h"

#include <charconv>
#include <span>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/choose_from_table.h"
#include "screens/dates.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/prep_courses.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/hs_directory.h"
#include "tables/tables.h"

namespace {

// Lays out the screen as tables of fields, each carrying its buffer in app, its mask, its check
// and its help category. The school checks depend on one another: the state decides whether city
// and name are taken from lists or may be free text. A test date that passes its check opens that
// test's ScoreForm, a nested form whose fields all go through check_score. The help category links
// the two ends, since check_score uses it to find the permitted range in score_ranges.
constexpr TextAttr box_attr = palette::dialog;
// The mask restricts single characters, not the month as a whole: it lets 00 or 19 through as a
// month, so it does not replace check_date.
constexpr const char* month_year_mask = "<01>#'/'<123456789>#";

// A question mark anywhere in the text counts as a request for the list, even beside other
// letters.
bool has_question_mark(const char* text) {
    return count_char(text, '?') > 0;
}

// A school in the home state (or a state not given yet).
bool home_state_school() {
    return answers[category::hs_state] == 1;
}

// --- The score forms ---

struct ScoreField {
    // Row and col count from inside the form's window: row 3 of a form whose top is 5 would
    // otherwise lie above it.
    int row;
    const char* label;
    // Refers to storage inside app and owns nothing.
    std::span<char> buffer;
    int col;
    const char* mask;
    // Also the key into score_ranges: with a number that has no row there, check_score accepts
    // whatever is typed.
    HelpCategory help;
};

struct ScoreForm {
    int top, left, bottom, right;
    const char* title;
    const char* subtitle;
    // The number of entries of fields in use; the rest stay empty and must not be defined as
    // fields, so loops run to count and not to the array's size.
    int count;
    ScoreField fields[5];
};

// The first position takes a blank or 0 to 3, so a score of 7 is entered as " 7" or "07". The mask
// still admits 39, which the range check then refuses.
constexpr const char* act_mask = "< 0123>< 0123456789>";
constexpr const char* section_mask = "< 01234567>< 0123456789>";
constexpr const char* total_mask = "< 0123456789>< 0123456789>< 0123456789>";

const ScoreForm act_form{5,
                         10,
                         19,
                         37,
                         "ACT Scores",
                         "(leave blank if unknown)",
                         5,
                         {{3, "English (1-36):", app.act_english, 20, act_mask, 406},
                          {5, "Math (1-36):", app.act_math, 20, act_mask, 407},
                          {7, "Reading (1-36):", app.act_reading, 20, act_mask, 408},
                          {9, "Science (1-36):", app.act_science, 20, act_mask, 409},
                          {11, "Composite (1-36):", app.act_composite, 20, act_mask, 410}}};

const ScoreForm sat_form{5,
                         20,
                         15,
                         50,
                         "SAT Scores",
                         "(leave blank if unknown)",
                         3,
                         {{3, "Verbal (200-800):", app.sat_verbal, 23, "###", 412},
                          {5, "Math (200-800):", app.sat_math, 23, "###", 413},
                          {7, "TSWE (20-60):", app.sat_tswe, 23, "##", 414}}};

const ScoreForm toefl_form{5,
                           30,
                           11,
                           59,
                           "TOEFL Score",
                           "(leave blank if unknown)",
                           1,
                           {{3, "Score (200-700):", app.toefl_score, 23, "###", 416}}};

const ScoreForm toefl_essay_form{
    5,
    30,
    19,
    70,
    "TOEFL w/Essay Scores",
    "(leave blank if unknown)",
    5,
    {{3, "Section 1 (1-70):", app.toefl_section1, 30, section_mask, 418},
     {5, "Section 2 (1-70):", app.toefl_section2, 30, section_mask, 419},
     {7, "Section 3 (1-70):", app.toefl_section3, 30, section_mask, 420},
     {9, "Total (0-800):", app.toefl_total, 30, total_mask, 421},
     {11, "Test Written English (1-6):", app.toefl_twe, 30, "#", 422}}};

// A score form's fields move on by themselves when full, and Enter on the last one
// closes the form: its hint says so rather than the test date's.
void score_hint() {
    show_hint_text_under_box("Scores of this test; Enter on the last one closes the box");
}

// The scores are entered in a form of their own over the screen; Esc leaves them
// as they were when it opened.
void run_score_form(const ScoreForm& s) {
    open_window(s.top, s.left, s.bottom, s.right, border_single, box_attr, box_attr);
    add_shadow();
    require_done(form_begin(palette::field_inactive, palette::field_active));
    print_centered(0, box_attr, s.title);
    print_centered(1, box_attr, s.subtitle);
    for (int i = 0; i < s.count; ++i) {
        const ScoreField& f = s.fields[i];
        define_field(
            {f.row, 2, f.label, f.col, f.buffer, f.mask, 0, check_score, f.help, score_hint},
            box_attr);
    }
    static_cast<void>(form_read());  // Esc leaves the scores as they were
    close_window();
    show_help_line();  // the test date's own hint again
}

// A test date: blank, or a valid date not before the graduation date less four
// years, which then opens the test's score form.
int check_test_date(const FieldDef& field, char* text, const ScoreForm& scores) {
    if (navigating()) return 0;
    application_changed = true;
    if (all_blank(text)) return 0;
    if (check_date(field, text) != 0) return 1;
    run_score_form(scores);
    return 0;
}

struct ScoreRangeRow {
    HelpCategory first, last;
    ScoreRange range;
};
// Both ends of a row are inclusive: 408 falls in 406 to 410 and gets 1 to 36. The gaps at 411, 415
// and 417 are the categories of test dates.
constexpr ScoreRangeRow score_ranges[] = {
    {406, 410, {1, 36}},     // ACT English, math, reading, science, composite
    {412, 413, {200, 800}},  // SAT verbal, math
    {414, 414, {20, 60}},    // SAT TSWE
    {416, 416, {200, 700}},  // TOEFL
    {418, 420, {1, 70}},     // TOEFL sections 1 to 3
    {421, 421, {0, 800}},    // TOEFL total
    {422, 422, {1, 6}},      // Test of Written English
};

// The score as a decimal number: leading blanks skipped, reading up to the first
// character that is not a digit (0 when there is none).
int score_value(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Stays 0 when from_chars finds no digit. That is below the low end of each range except the
    // TOEFL total, where 0 is a valid score.
    int value = 0;
    // from_chars does not skip blanks itself, hence the loop above: " 28" becomes "28" and gives
    // 28.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void draw_screen6() {
    print_at(2, 2, palette::label, "[High School Information]");
    const ScreenField school[] = {
        {4, 4, "School State:", 18, app.hs_state, "?????????????????", 'U', check_hs_state, 400,
         show_help_line, nullptr, &rules::hs_state},
        {5, 5, "School City:", 18, app.hs_city, "????????????????????", 'U', check_hs_city, 401,
         show_help_line, nullptr, &rules::hs_city},
        {6, 5, "School Name:", 18, app.hs_name, "??????????????????????????????", 'U',
         check_hs_name, 402, hs_name_hook, nullptr, &rules::hs_name},
        {4, 57, "Graduation Date:", 74, app.hs_grad_date, month_year_mask, 0, check_date, 403,
         show_help_line},
        {6, 53, "Grade Point Average:", 74, app.hs_gpa, "#'.'#?", 0, check_gpa, 404,
         show_help_line},
    };
    define_fields(school, palette::label);

    draw_hline(8, 0, 80, 0, palette::label);
    print_at(8, 2, palette::label, "[Admission Test]");
    print_centered(
        9, palette::label,
        "Enter the month and year you took any of the following tests (blank if unknown)");
    const ScreenField tests[] = {
        {10, 4, "ACT:", 9, app.act_date, month_year_mask, 0, check_act_date, 405, show_help_line},
        {10, 21, "SAT:", 26, app.sat_date, month_year_mask, 0, check_sat_date, 411, show_help_line},
        {10, 36, "TOEFL:", 43, app.toefl_date, month_year_mask, 0, check_toefl_date, 415,
         show_help_line},
        {10, 53, "TOEFL with Essay:", 71, app.toefl_essay_date, month_year_mask, 0,
         check_toefl_essay_date, 417, show_help_line},
    };
    define_fields(tests, palette::label);

    define_english_grid();
}

}  // namespace

void high_school_screen() {
    run_screen(6, draw_screen6);
}

void hs_name_hook() {
    // Must run before check_hs_name, which looks the name up in hs_results. Outside the home state
    // the search is skipped, and that check does not consult the results either.
    if (home_state_school()) find_high_school(hs_results, app.hs_city, app.hs_city_not_listed != 0);
    show_help_line();
}

int check_hs_state(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    int result = 0;
    if (has_question_mark(text) ||
        (not_in_table(text, state_table) && app.hs_state_not_listed == 0))
        result = choose_from_table(field, text);
    record_answer(text);
    return result;
}

int check_hs_city(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (home_state_school() && (app.hs_city_not_listed == 0 || has_question_mark(text)))
        return choose_from_table(field, text);
    return all_blank(text) ? 1 : 0;
}

int check_hs_name(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (home_state_school() && (has_question_mark(text) ||
                                (not_in_table(text, hs_results) && app.hs_name_not_listed == 0)))
        return choose_from_table(field, text);
    return all_blank(text) ? 1 : 0;
}

int check_act_date(const FieldDef& field, char* text) {
    return check_test_date(field, text, act_form);
}
int check_sat_date(const FieldDef& field, char* text) {
    return check_test_date(field, text, sat_form);
}
int check_toefl_date(const FieldDef& field, char* text) {
    return check_test_date(field, text, toefl_form);
}
int check_toefl_essay_date(const FieldDef& field, char* text) {
    return check_test_date(field, text, toefl_essay_form);
}

// Leaves range untouched when it returns false, so the result must be tested before range is used.
bool score_range(HelpCategory help, ScoreRange& range) {
    for (const ScoreRangeRow& r : score_ranges) {
        if (help >= r.first && help <= r.last) {
            range = r.range;
            return true;
        }
    }
    return false;
}

int check_score(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (all_blank(text)) return 0;
    ScoreRange range{};
    if (!score_range(field.help, range)) return 0;
    const int value = score_value(text);
    if (value < range.low || value > range.high) {
        platform_bell();
        return 1;
    }
    return 0;
}
