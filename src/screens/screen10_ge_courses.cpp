// SPDX-License-Identifier: MIT
// Screen 10, general education courses: the four area rows (institution, term,
// year, course, units, grade), the term taken from the quarter terms and the grade
// from a short list.
#include "screens/screen10_ge_courses.h"

#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"

namespace {

// The categories of an area run institution, term, year, course, units, grade:
// the institution of a field's row lies `offset` categories before it.
bool own_institution_blank(const FieldDef& field, int offset) {
    return answers[field.help - offset] == 1;
}

// Also lets the field pass when the student leaves it with Left.
bool passes_unchecked() {
    if (cursor_left) {
        cursor_left = false;
        return true;
    }
    if (navigating()) return true;
    application_changed = true;
    return false;
}

struct Area {
    int title_row;
    const char* title;
    GeCourse* course;
    HelpCategory first;  // the institution's category; the others follow it
};

void define_area(const Area& a) {
    print_at(a.title_row, 0, palette::label, a.title);
    const int row = a.title_row + 1;
    GeCourse& c = *a.course;
    const HelpCategory h = a.first;
    const ScreenField fields[] = {
        {row, 0, nullptr, 6, c.institution, "??????????????????????????", 'U', check_institution, h,
         show_help_line, nullptr, &rules::ge_college},
        {row, 0, nullptr, 33, c.term, "??????", 'U', check_ge_term,
         static_cast<HelpCategory>(h + 1), skip_hook, nullptr, &rules::quarter_term},
        {row, 0, nullptr, 42, c.year, "<6789><0123456789>", 'U', check_required,
         static_cast<HelpCategory>(h + 2), skip_hook},
        {row, 0, nullptr, 46, c.course, "????????????????????", 'U', check_required,
         static_cast<HelpCategory>(h + 3), skip_hook},
        {row, 0, nullptr, 68, c.units, "<12345>", 'U', check_required,
         static_cast<HelpCategory>(h + 4), skip_hook},
        {row, 0, nullptr, 75, c.grade, "??", 'U', check_ge_grade, static_cast<HelpCategory>(h + 5),
         skip_hook},
    };
    define_fields(fields);
}

void draw_ge_courses_screen() {
    print_at(4, 2, palette::label,
             "For upper division transfers with 56 or more transferable semester");
    print_at(5, 2, palette::label,
             "(84 quarter) units, please list courses completed or in progress");
    print_at(6, 2, palette::label,
             "which meet the OVK General Education Courses in Oral Communications,");
    print_at(7, 2, palette::label,
             "Written Communication, Critical Thinking and Quantitative Reasoning.");
    print_at(9, 6, palette::label,
             "Institution                Term    Year Course No./Title     Units  Grade");
    const Area areas[] = {
        {11, "Oral Communications:", &app.ge_oral, 505},
        {14, "Written Communications:", &app.ge_written, 511},
        {17, "Critical Thinking", &app.ge_critical, 517},
        {20, "Quantitative Reasoning", &app.ge_quantitative, 523},
    };
    for (const Area& a : areas) define_area(a);
}

}  // namespace

void ge_courses_screen() {
    run_screen(10, draw_ge_courses_screen);
}

int check_ge_term(const FieldDef& field, char* text) {
    if (passes_unchecked()) return 0;
    if (all_blank(text) && own_institution_blank(field, 1)) return 0;
    return choose_from_table(field, text);
}

int check_ge_grade(const FieldDef& field, char* text) {
    if (passes_unchecked()) return 0;
    const std::string_view grade = trimmed_view(text);
    if (grade.empty() && own_institution_blank(field, 5)) return 0;
    for (std::string_view g : {"A", "B", "C", "D", "F", "IP"})
        if (grade == g) return 0;
    console_putc('\a');
    return 1;
}
