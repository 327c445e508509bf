// SPDX-License-Identifier: MIT
// Screen 4, previous applications and the opportunity program: its layout (the
// first question moves down for a student with college units), the pop-up that asks
// for the previous application, and the checks of the program's block.
#include "screens/screen04_previous.h"

#include <charconv>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/campus.h"
#include "tables/tables.h"

namespace {

constexpr const char* yes_no_mask = "<YNyn>";
constexpr const char* year_mask = "<123456789><0123456789>";
constexpr const char* college_mask = "??????????????????????????????";  // 30

int length_of(std::string_view s) {
    return static_cast<int>(s.size());
}

// A centred line: at (80 - length) / 2, one column further left when the answer
// follows it; the answer then stands one blank after the label.
int centred(std::string_view label) {
    return (80 - length_of(label)) / 2;
}

void centred_label(int row, std::string_view label) {
    print_at(row, centred(label), palette::label, label);
}

// A question whose answer follows its centred label.
void centred_question(int row, const char* label, std::span<char> buffer, ValidateFn check,
                      HelpCategory help) {
    const std::string_view text = label;
    define_field({row, centred(text) - 1, label, centred(text) + length_of(text), buffer,
                  yes_no_mask, 'U', check, help, show_help_line},
                 palette::label);
}

// A label that ends at column 65, its answer at column 67.
void right_label(int row, std::string_view label) {
    print_at(row, 66 - length_of(label), palette::label, label);
}

void draw_previous_applications_screen() {
    print_at(2, 2, palette::label, "[Previous Applications Information]");
    const bool freshman = transfer_units == 0;
    centred_question(freshman ? 3 : 5,
                     "Is this your first application to the OVK you are applying to now?:",
                     app.first_application, check_first_application, 304);
    if (freshman) {
        // Students with college units have this answer from their level.
        centred_label(5,
                      "Have you previously attended or plan to attend any college or university");
        centred_question(6, "prior to your enrollment at the OVK campus you are applying to now?:",
                         app.attended_other_college, check_required, 304);
    }
    draw_hline(8, 0, 80, 0, palette::label);
    centred_question(9, "Do you have the interest and ability to participate in NCAA athletics?",
                     app.ncaa_interest, check_required, 305);
    centred_label(11, "Do you need special services to accommodate a physical, perceptual,");
    centred_question(12, "or learning disability or want more information about these services?:",
                     app.special_services, check_required, 306);
    centred_question(14, "Have you ever served in the U.S. Armed Forces?", app.armed_forces,
                     check_required, 318);
    draw_hline(15, 0, 80, 0, palette::label);
    centred_question(
        16, "Do you wish to apply or reapply through the Educational Opportunity Program?:",
        app.eop_apply, check_eop_apply, 307);

    right_label(18, "Please list the following:    1994 Estimated Family Income:");
    right_label(19, "1994 Family Size:");
    right_label(20, "Do you live with only one parent?");
    const ScreenField block[] = {
        {18, 0, nullptr, 67, app.eop_family_income, "?????", 0, check_eop_income, 308, skip_hook},
        {19, 0, nullptr, 67, app.eop_family_size, "??", 0, check_eop_family_size, 309, skip_hook},
        {20, 0, nullptr, 67, app.single_parent, yes_no_mask, 'U', check_single_parent, 310,
         skip_hook},
        {21, 4, "OVK where previously enrolled in through EOP:", 49, app.eop_prev_campus,
         college_mask, 'U', check_eop_college, 311, skip_hook, nullptr, &rules::eop_prev_campus},
        {22, 0, "Community College where you participated in EOPS:", 49, app.eops_prev_college,
         college_mask, 'U', check_eop_college, 312, skip_hook, nullptr, &rules::eops_prev_college},
    };
    define_fields(block, palette::label);
}

// The term and year of the previous application and of the last term attended.
void ask_previous_application() {
    constexpr std::string_view title = "For the OVK of application, please indicate";
    const ScreenText texts[] = {{1, (70 - length_of(title)) / 2, title.data()}};
    const ScreenField fields[] = {
        {3, 7, "Term of previous application:", 37, app.prev_app_term, "??????", 'U',
         check_prev_term, 300, show_help_line, nullptr, &rules::prev_app_term},
        {3, 50, "Year:", 56, app.prev_app_year, year_mask, 0, check_prev_app_year, 302, skip_hook},
        {4, 7, "Last term attended:", 37, app.last_term_attended, "??????", 'U', check_prev_term,
         301, skip_hook, nullptr, &rules::last_term_attended},
        {4, 50, "Year:", 56, app.last_term_year, year_mask, 0, check_last_term_year, 303,
         skip_hook},
    };
    run_box_form({5, 4, 13, 75, palette::dialog}, texts, fields);
}

// The earlier-terms table of the campus's term system.
CodeTable* earlier_terms_of(const CampusRow& row) {
    const std::string_view system = row.term_table;
    if (system == "TERM_SEM") return &trm_sem_table;
    if (system == "TERM_QUA") return &trm_qua_table;
    if (system == "TERM_414") return &trm_414_table;
    return nullptr;
}

// The value of a text of digits (0 when it holds none).
int number_of(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A year of an earlier term: not blank, before the application year and not before
// the student was 14 (when the term it belongs to was given).
int check_earlier_year(const char* text, HelpCategory term) {
    if (navigating()) return 0;
    application_changed = true;
    if (answers[term] == 1) return 0;
    const std::string_view year = trimmed_view(text);
    if (year.empty()) return 1;
    const std::string_view birth = trimmed_view(text_of(app.birth_date));
    const int birth_year = birth.size() >= 2 ? number_of(birth.substr(birth.size() - 2)) : 0;
    const int value = number_of(year);
    if (value > 94 || value < birth_year + 14) return 1;
    return 0;
}

// A number of the opportunity program's block while the student applies through it:
// required, and digits only (the cursor goes to the first other character, with the
// bell). Trailing blanks are not part of the number. -1 when the number is good.
int check_eop_number(const char* text) {
    const std::string_view number = trimmed_view(text);
    if (number.empty()) return 1;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (!is_digit(number[i])) {
            console_putc('\a');
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// The earlier colleges of the program: they do not apply to a student who does
// not apply through it, nor to a first-time freshman.
bool drop_previous_enrolment() {
    bool dropped = blank_answer(app.eop_prev_campus);
    dropped = blank_answer(app.eops_prev_college) || dropped;
    dropped = dropped || app.eops_college_not_listed != 0;
    app.eops_college_not_listed = 0;
    return dropped;
}

// Not applying through the program: none of the block's answers may stay behind to
// reach the submission record.
bool drop_opportunity_block() {
    bool dropped = blank_answer(app.eop_family_income);
    dropped = blank_answer(app.eop_family_size) || dropped;
    dropped = blank_answer(app.single_parent) || dropped;
    return drop_previous_enrolment() || dropped;
}

}  // namespace

void previous_applications_screen() {
    run_screen(4, draw_previous_applications_screen);
}

void forget_previous_application() {
    set_text(app.prev_app_term, "");
    set_text(app.prev_app_year, "");
    set_text(app.last_term_attended, "");
    set_text(app.last_term_year, "");
}

int check_first_application(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    const std::string_view answer = text_view(text);
    if (answer.find('N') != std::string_view::npos || answer.find('n') != std::string_view::npos) {
        ask_previous_application();
    } else if (answer.starts_with('Y')) {
        // A first application has no previous one: what an earlier N gave is
        // dropped, so that the submission does not report it.
        forget_previous_application();
    }
    return check_required(field, text);
}

int check_prev_term(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (CodeTable* table = earlier_terms_of(find_campus_row(text_of(app.campus))))
        campus_trm_table = table;
    static CodeTable no_terms(1);  // no term system known: no term is listed
    CodeTable& terms = campus_trm_table != nullptr ? *campus_trm_table : no_terms;
    const bool empty = all_blank(text);
    // Without a previous application the last term attended is passed over, and
    // without a last term its year: what an earlier answer left there goes, or it
    // would stand unseen.
    if (empty && field.help == category::prev_app_term) blank_answer(app.last_term_attended);
    if (empty &&
        (field.help == category::prev_app_term || field.help == category::last_term_attended))
        blank_answer(app.last_term_year);
    if (empty || (count_char(text_view(text), '?') == 0 && !not_in_table(text, terms))) {
        record_answer(text);
        return 0;
    }
    const int result = choose_from_table(field, text);
    record_answer(text);
    return result;
}

int check_prev_app_year(const FieldDef&, char* text) {
    return check_earlier_year(text, 300);
}

int check_last_term_year(const FieldDef&, char* text) {
    return check_earlier_year(text, 301);
}

int check_eop_apply(const FieldDef& field, char* text) {
    const bool no = text != nullptr && (text[0] == 'N' || text[0] == 'n');
    if (navigating()) {
        // An N stands however the field is left, and takes its block with it.
        if (no && drop_opportunity_block()) application_changed = true;
        return 0;
    }
    application_changed = true;
    const int result = check_required(field, text);
    record_answer(text);
    if (result == 0 && answers[category::eop_apply] == 0)
        drop_opportunity_block();
    else if (result == 0 && answers[category::student_level] == 1)
        drop_previous_enrolment();
    return result;
}

int check_eop_income(const FieldDef&, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (answers[category::eop_apply] != 1) return 0;
    const int result = check_eop_number(text);
    return result < 0 ? 0 : result;
}

int check_eop_family_size(const FieldDef&, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (answers[category::eop_apply] != 1) return 0;
    const int result = check_eop_number(text);
    if (result >= 0) return result;
    return number_of(trimmed_view(text)) <= 0 ? 1 : 0;
}

int check_single_parent(const FieldDef&, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    return answers[category::eop_apply] == 1 && all_blank(text) ? 1 : 0;
}

int check_eop_college(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (all_blank(text)) return 0;
    return choose_from_table(field, text);
}
