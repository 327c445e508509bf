// SPDX-License-Identifier: MIT
// Screen 5, income and family: its layout, the income chosen from the table of the
// student's dependency, and the parents' education from its table.
#include "screens/screen05_income.h"

#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

constexpr const char* education_mask = "?????????????????";  // 17

constexpr const char* explanation[] = {
    "Gross Annual Income and family size (optional).  Under federal",
    "regulations, you are considered a dependent student if you are under",
    "24 years old UNLESS you are a graduate student, married or have",
    "dependents other than a spouse, an orphan/ward of the court, or a",
    "veteran of the U.S. armed services.",
    "",
    "If DEPENDENT, estimate parents' 1994 gross annual income and indicate",
    "family size including your parents, yourself, and other dependents.",
    "",
    "If INDEPENDENT, estimate your income and spouse's income if married,",
    "and indicate your family size including yourself, spouse, and other",
    "dependents.",
};

void draw_income_screen() {
    int row = 4;
    for (const char* line : explanation) print_at(row++, 4, palette::label, line);

    print_at(17, 40, palette::label, "Annual Income          Family Size");
    const ScreenField dependency[] = {
        {17, 4, "Are you a dependent student?", 33, app.dependent_student, "<YNyn>", 'U',
         check_dependency, 313, show_help_line},
        {18, 0, nullptr, 40, app.income, "????????????????????", 'U', check_income, 314, skip_hook,
         nullptr, &rules::income},
        {18, 0, nullptr, 67, app.family_size, "??", 0, check_required, 315, skip_hook},
    };
    define_fields(dependency, palette::label);
    draw_hline(19, 0, 80, 0, palette::label);

    constexpr std::string_view question =
        "What is your parents' highest level of formal education (optional):";
    print_at(20, (80 - static_cast<int>(question.size())) / 2, palette::label, question);
    print_at(21, 10, palette::label, "Mother:                    Father:");
    const ScreenField education[] = {
        {21, 0, nullptr, 18, app.mother_education, education_mask, 'U', check_parent_education, 316,
         show_help_line, nullptr, &rules::mother_education},
        {21, 0, nullptr, 45, app.father_education, education_mask, 'U', check_parent_education, 317,
         show_help_line, nullptr, &rules::father_education},
    };
    define_fields(education);
}

// Without a dependency answer the income and family size are passed over: an
// income of either table and a family size given with an earlier answer must not
// stay behind to reach the submission record.
bool drop_income() {
    const bool income = blank_answer(app.income);
    return blank_answer(app.family_size) || income;
}

// The income ranges of the student's dependency.
CodeTable& income_table() {
    return app.dependent_student[0] == 'Y' ? incomed_table : incomei_table;
}

}  // namespace

void income_screen() {
    run_screen(5, draw_income_screen);
}

int check_dependency(const FieldDef& field, char* text) {
    const bool unanswered = all_blank(text);
    if (navigating()) {
        // A blank answer stands however the field is left.
        if (unanswered && drop_income()) application_changed = true;
        return 0;
    }
    const int result = check_yes_no(field, text);
    if (result == 0 && unanswered) drop_income();
    return result;
}

int check_income(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // A blank income stands while the dependency question is unanswered.
    if (all_blank(text) && answers[category::dependent_student] == 1) return 0;
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, income_table()))
        return choose_from_table(field, text);
    return 0;
}

int check_parent_education(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (all_blank(text)) return 0;
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, parents_table))
        return choose_from_table(field, text);
    return 0;
}
