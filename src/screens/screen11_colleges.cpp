// SPDX-License-Identifier: MIT
// Screen 11, colleges attended: the grid of six colleges with their dates, units,
// term system and degree, the re-enrolment question and the college GPA; the
// hooks and validators of the grid and its row deletion.
#include "screens/screen11_colleges.h"

#include <cstring>
#include <functional>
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
#include "screens/dates.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "screens/screen12_courses.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"

char college_from_year[3] = {};

void reset_colleges_screen() {
    std::memset(college_from_year, 0, sizeof college_from_year);
}

namespace {

constexpr const char* month_year_mask = "<01>#'/'<123456789>#";

// True when p points into the object.
template <typename T>
bool inside(const void* p, const T& object) {
    const auto* first = reinterpret_cast<const char*>(&object);
    const auto* at = static_cast<const char*>(p);
    return std::greater_equal<const char*>()(at, first) &&
           std::less<const char*>()(at, first + sizeof(T));
}

// A To date or a degree date is compared with the From date of its own row, also
// when the cursor came back to it from another row whose From date was checked
// last. Returns that From date.
std::string_view compare_with_own_from_date() {
    const int row = college_grid_row_of_field();
    const CollegeAttended* college = grid_row(row).college;
    if (college == nullptr) return text_of(college_from_date);
    const std::string_view own = trimmed_view(college->from_date);
    if (own.size() == 4) set_text(college_from_date, own);
    return text_of(college_from_date);
}

// Writes an answer into the text being validated, blank padded to the field's width.
void write_field_text(const FieldDef& field, char* text, std::string_view answer) {
    if (text == nullptr) return;
    const std::size_t width = field.width;
    for (std::size_t i = 0; i < width; ++i) text[i] = i < answer.size() ? answer[i] : ' ';
    text[width] = 0;
}

void draw_colleges_screen() {
    print_at(3, 2, palette::label,
             "List all colleges attended, even if no course work was completed.  Begin with");
    print_at(4, 2, palette::label,
             "the last institution attended.  Send a sheet of paper with your disk if");
    print_at(5, 2, palette::label, "you need more space.");
    print_at(7, 2, palette::label, "(use CTRL-K to delete a line)");
    print_at(9, 0, palette::label,
             "          Colleges and          FROM   TO      UNITS    SEM./  DEGREE    DATE");
    print_at(10, 0, palette::label,
             "     Universities Attended      mo/yr mo/yr  COMPLETED  QUAR.   RCVD     RCVD");
    for (int i = 0; i < static_cast<int>(college_rows); ++i) {
        CollegeAttended& c = app.colleges[i];
        const int row = 12 + i;
        const ScreenField fields[] = {
            {row, 0, nullptr, 1, c.name, "??????????????????????????????", 'U', check_institution,
             static_cast<HelpCategory>(8000 + i), colleges_row_hook, remember_college_marks,
             &rules::college_name},
            {row, 0, nullptr, 32, c.from_date, month_year_mask, 0, check_college_date, 802,
             college_from_hook},
            {row, 0, nullptr, 38, c.to_date, month_year_mask, 0, check_college_date, 803,
             skip_hook},
            {row, 0, nullptr, 48, c.units, "???", 0, check_college_units, 804, skip_hook},
            {row, 0, nullptr, 57, c.term_system, "?", 'U', check_term_system, 805, skip_hook},
            {row, 0, nullptr, 63, c.degree, "????", 'U', check_degree, 806, skip_hook, nullptr,
             &rules::college_degree},
            {row, 0, nullptr, 72, c.degree_date, month_year_mask, 0, check_degree_date, 807,
             degree_date_hook},
        };
        define_fields(fields);
    }
    const ScreenField questions[] = {
        {19, 2, "Are you eligible to reenroll at all institutions previously attended?:", 73,
         app.eligible_to_reenroll, "<YNyn>", 'U', check_required, 808, show_help_line},
        {20, 22, "All transferable college work grade point average:", 73, app.college_gpa,
         "#'.'#?", 0, check_gpa, 809, show_help_line},
    };
    define_fields(questions, palette::label);
}

}  // namespace

int college_grid_row_of_field() {
    FieldDef* f = current_field();
    if (f == nullptr || f->user_buffer == nullptr) return -1;
    for (int i = 0; i < static_cast<int>(college_rows); ++i)
        if (inside(f->user_buffer, app.colleges[i])) return college_section.first + i;
    for (int i = 0; i < static_cast<int>(course_rows); ++i) {
        if (inside(f->user_buffer, app.current_courses[i])) return current_course_section.first + i;
        if (inside(f->user_buffer, app.planned_courses[i])) return planned_course_section.first + i;
    }
    return -1;
}

// The row of the field's own answer buffer: the checks of a column look at the row
// the field stands on, whichever row was entered last.
bool college_grid_row_filled() {
    const int row = college_grid_row_of_field();
    return row >= 0 && row_filled[row] == 1;
}

int check_grid_units(char* text, int shift_tabs) {
    if (college_grid_navigation(shift_tabs)) return 0;
    if (!college_grid_row_filled()) return 0;
    const std::string_view units = trimmed_view(text);
    if (units.empty()) {
        console_putc('\a');
        return 1;
    }
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] < '0' || units[i] > '9') return static_cast<int>(i) + 1;
    return 0;
}

bool college_grid_navigation(int shift_tabs) {
    // A Left before the Up is spent here too: the fields the Shift-Tabs pass on the
    // way to the row above are checked as ever.
    if (cursor_up != 0) {
        cursor_up = 0;
        cursor_left = false;
        for (int i = 0; i < shift_tabs; ++i) push_key(key::shift_tab);
        return true;
    }
    if (cursor_left) {
        cursor_left = false;
        return true;
    }
    if (last_key == key::menu || last_key == key::pgup || last_key == key::pgdn) return true;
    application_changed = true;
    return false;
}

void colleges_screen() {
    run_screen(11, draw_colleges_screen);
}

void colleges_row_hook() {
    grid_row_hook();
}

void grid_value_hook(bool named) {
    FieldDef* f = current_field();
    if (f == nullptr) return;
    const bool stored = !all_blank(f->user_buffer);
    if (!stored || last_institution[0] != 0 || !named) {
        skip_hook();
        return;
    }
    console_putc('\a');
    cursor_left = true;
    push_key(key::shift_tab);
}

void college_from_hook() {
    // A stored From date on a named row whose name has not been accepted in this run:
    // the name is checked first.
    const int row = college_grid_row_of_field();
    const CollegeAttended* college = grid_row(row).college;
    grid_value_hook(college != nullptr && !all_blank(college->name));
}

void degree_date_hook() {
    if (cursor_up != 0) cursor_up = 4;
    skip_hook();
}

int check_college_date(const FieldDef& field, char* text) {
    const bool from = field.help == category::college_from;
    if (college_grid_navigation(from ? 1 : 2)) return 0;
    if (!college_grid_row_filled()) return 0;
    const std::string_view date = trimmed_view(text);
    if (from) {
        const int result = check_date(field, text);
        // The To and degree dates are compared with this one, even when it is
        // refused: the row cannot be left forward until it is right.
        set_text(college_from_date, date);
        if (result == 0 && date.size() >= 4) set_text(college_from_year, date.substr(2, 2));
        return result;
    }
    const std::string_view from_date = compare_with_own_from_date();
    const int result = check_date(field, text);
    if (result != 0) return result;
    if (from_date.size() >= 4 && date.size() >= 4 && date.substr(2, 2) < from_date.substr(2, 2))
        return 1;
    return 0;
}

int check_college_units(const FieldDef&, char* text) {
    return check_grid_units(text, 3);
}

int check_term_system(const FieldDef&, char* text) {
    if (college_grid_navigation(4)) return 0;
    if (!college_grid_row_filled()) return 0;
    const char c = text == nullptr ? ' ' : text[0];
    if (c == ' ' || c == 0) return 1;
    if (c != 'S' && c != 's' && c != 'Q' && c != 'q') {
        console_putc('\a');
        return 1;
    }
    return 0;
}

int check_degree(const FieldDef& field, char* text) {
    if (college_grid_navigation(5)) return 0;
    if (text == nullptr) return 0;
    const int row = college_grid_row_of_field();
    const bool filled = row >= 0 && row_filled[row] == 1;
    if (filled || !all_blank(text)) {
        bool none = all_blank(text);
        if (!none) none = choose_from_table(field, text) != 0;  // the list left without a choice
        if (none) {
            write_field_text(field, text, "NONE");
            copy_to_user_buffer(field, text);
        }
    }
    if (row >= 0) no_degree[row] = trimmed_view(text) == "NONE" ? 1 : 0;
    record_answer(text);
    return 0;
}

int check_degree_date(const FieldDef& field, char* text) {
    if (last_key == key::ctrl_home) {
        last_key = 0;
        return 0;
    }
    if (college_grid_navigation(6)) return 0;
    const int row = college_grid_row_of_field();
    if (row < 0 || row_filled[row] == 0 || no_degree[row] == 1) return 0;
    compare_with_own_from_date();
    return check_date(field, text);
}
