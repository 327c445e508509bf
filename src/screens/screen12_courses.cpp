// SPDX-License-Identifier: MIT
// Screen 12, current and planned college courses: the two grids of courses, the
// question that offers the college named last for a new row, the hooks of the
// course columns and their validators.
#include "screens/screen12_courses.h"

#include <cstdio>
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
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "screens/screen11_colleges.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"

std::int16_t up_count = 0;
RememberedCollege remembered_college;

void reset_courses_screen() {
    up_count = 0;
    remembered_college = RememberedCollege{};
}

namespace {

// The marks every college grid row carries.
struct RowMarks {
    char* checked = nullptr;  // institution_checked, two bytes
    std::uint16_t* confirmed = nullptr;
    const char* name = nullptr;  // the row's college name
};

RowMarks marks_of_row(int row) {
    RowMarks m;
    const GridRow r = grid_row(row);
    if (CollegeAttended* c = r.college)
        m = {c->institution_checked, &c->institution_confirmed, c->name};
    else if (CollegeCourse* k = r.course)
        m = {k->institution_checked, &k->institution_confirmed, k->college};
    return m;
}

// The grid before-hook of a section's college names, offering the college named
// last for a row that may be filled in and is still blank.
void course_row_hook() {
    FieldDef* f = current_field();
    if (f == nullptr) return;
    grid_row_hook();  // shows the hint, or passes the row over
    const int row = grid_row_of_category(f->help);
    if (row < 0) return;
    set_section_bounds(row);
    const bool offered = row == section_first_row || row_filled[row - 1] == 1;
    if (!offered || last_institution[0] == 0 || !all_blank(f->user_buffer)) return;
    if (!ask_another_course()) return;

    // The row takes the home-state marks the college carried where it was accepted
    // last; without them, those of the row above, which held it in turn.
    const std::string_view name = text_of(last_institution);
    RowMarks here = marks_of_row(row);
    char checked = ' ';
    std::uint16_t confirmed = 0;
    std::uint16_t not_listed = 0;
    if (text_of(remembered_college.name) == name) {
        checked = remembered_college.institution_checked[0] == 'Y' ? 'Y' : ' ';
        confirmed = remembered_college.institution_confirmed;
        not_listed = remembered_college.not_listed;
    } else if (row != section_first_row) {
        RowMarks above = marks_of_row(row - 1);
        checked = above.checked[0] == 'Y' ? 'Y' : ' ';
        confirmed = *above.confirmed;
        not_listed = app.institution_not_listed[row - 1];
    }
    here.checked[0] = checked;
    here.checked[1] = 0;
    *here.confirmed = confirmed;
    app.institution_not_listed[row] = not_listed;
    // Typed in for the student, never past the field into the next one.
    push_keys(name.substr(0, f->width));
}

// A stored course value on a named row whose college has not been accepted in this
// run sends the cursor back to the college.
void course_value_check() {
    const RowMarks m = marks_of_row(college_grid_row_of_field());
    grid_value_hook(m.name != nullptr && !all_blank(m.name));
}

void define_section(CollegeCourse* rows, int first_screen_row, HelpCategory key_base,
                    HelpCategory column_base, bool planned) {
    for (int i = 0; i < static_cast<int>(course_rows); ++i) {
        CollegeCourse& c = rows[i];
        const int r = first_screen_row + i;
        const ScreenField fields[] = {
            {r, 0, nullptr, 2, c.college, "?????????????????????????", 'U', check_institution,
             static_cast<HelpCategory>(key_base + i), planned ? planned_row_hook : current_row_hook,
             remember_college_marks, &rules::course_college},
            {r, 0, nullptr, 29, c.year, "<9><456>", 0, check_course_year,
             static_cast<HelpCategory>(column_base + 3),
             planned ? planned_year_hook : course_field_hook},
            {r, 0, nullptr, 34, c.term, "??????", 'U', check_course_term,
             static_cast<HelpCategory>(column_base + 2), planned ? skip_hook : course_field_hook,
             nullptr, &rules::quarter_term},
            {r, 0, nullptr, 46, c.title, "????????????????????????", 'U', check_course_title,
             static_cast<HelpCategory>(column_base + 4), planned ? skip_hook : course_field_hook},
            {r, 0, nullptr, 74, c.units, "??", 0, check_course_units,
             static_cast<HelpCategory>(column_base + 5), planned ? skip_hook : course_field_hook},
        };
        define_fields(fields);
    }
}

constexpr const char* column_heading =
    "College Name              Year  Term        Course Title               Units";

void draw_courses_screen() {
    print_at(3, 2, palette::section, "College courses in which you are currently enrolled");
    print_at(3, 55, palette::label, "(Use CTRL-K to delete)");
    print_at(4, 2, palette::label, column_heading);
    define_section(app.current_courses, 6, 9000, 900, false);
    print_at(13, 2, palette::section, "College courses planned");
    print_at(14, 2, palette::label, column_heading);
    define_section(app.planned_courses, 16, 9006, 906, true);
}

}  // namespace

void remember_college_marks() {
    const int row = college_grid_row_of_field();
    RowMarks m = marks_of_row(row);
    if (m.name == nullptr) return;
    // Only a name that was accepted (it is the remembered college) is recorded.
    if (last_institution[0] == 0 || trimmed_view(m.name) != text_of(last_institution)) return;
    set_text(remembered_college.name, text_of(last_institution));
    set_text(remembered_college.institution_checked, m.checked[0] == 'Y' ? "Y" : " ");
    remembered_college.institution_confirmed = *m.confirmed;
    remembered_college.not_listed = app.institution_not_listed[row];
}

void courses_screen() {
    run_screen(12, draw_courses_screen);
}

void current_row_hook() {
    course_row_hook();
}

void planned_row_hook() {
    course_row_hook();
}

void course_field_hook() {
    if (cursor_up != 0) {
        if (up_count > 4) {
            cursor_up = 4;
            cursor_left = true;
            up_count = 0;
        } else {
            ++up_count;
        }
    }
    course_value_check();
}

void planned_year_hook() {
    course_value_check();
}

bool ask_another_course() {
    const std::string_view name = text_of(last_institution);
    char question[48];
    std::snprintf(question, sizeof question, "%.*s? Y", static_cast<int>(name.size()), name.data());
    open_window(9, 10, 14, 70, border_single, palette::dialog, palette::dialog);
    add_shadow();
    show_cursor();
    print_centered(1, palette::dialog, "Are (will) you be taking another course at");
    print_centered(2, palette::dialog, question);
    discard_pending_keys();
    // On the default answer, the last character of the centred line.
    const int length = static_cast<int>(std::string_view(question).size());
    goto_rc(2, window_inner_cols() / 2 - length / 2 + length - 1);
    const char answer = static_cast<char>(get_choice("YN", 'Y'));
    close_window();
    if (answer == 'N') set_text(last_institution, "");
    return answer == 'Y';
}

int check_course_year(const FieldDef&, char* text) {
    if (college_grid_navigation(1)) return 0;
    if (!college_grid_row_filled()) return 0;
    const std::string_view year = trimmed_view(text);
    if (year.empty() || year == "00" || year == "0") {
        console_putc('\a');
        return 1;
    }
    return 0;
}

int check_course_term(const FieldDef& field, char* text) {
    if (college_grid_navigation(2)) return 0;
    if (!college_grid_row_filled()) return 0;
    return choose_from_table(field, text);
}

int check_course_title(const FieldDef&, char* text) {
    if (college_grid_navigation(3)) return 0;
    if (!college_grid_row_filled()) return 0;
    return all_blank(text) ? 1 : 0;
}

int check_course_units(const FieldDef&, char* text) {
    return check_grid_units(text, 4);
}
