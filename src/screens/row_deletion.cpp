// SPDX-License-Identifier: MIT
// The Ctrl-K deletion of a grid row: the rows below move up with their flags, and the
// section's last row is left blank.
#include "screens/row_deletion.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/text.h"
#include "screens/answer_flags.h"
#include "screens/grid_row.h"
#include "shell/run_state.h"
#include "storage/application_record.h"

namespace {

template <std::size_t N>
void set_blanks(char (&buf)[N], std::size_t n) {
    set_text(buf, std::string(n < N ? n : N - 1, ' '));
}

template <std::size_t N>
void copy_member(char (&dst)[N], const char (&src)[N]) {
    set_text(dst, text_of(src));
}

void move_prep_row(int to, int from) {
    PrepCourse& d = app.prep_courses[to];
    const PrepCourse& s = app.prep_courses[from];
    copy_member(d.level, s.level);
    copy_member(d.title, s.title);
    copy_member(d.sem1_grade, s.sem1_grade);
    copy_member(d.sem2_grade, s.sem2_grade);
    copy_member(d.honors, s.honors);
}

void blank_prep_row(int i) {
    PrepCourse& r = app.prep_courses[i];
    set_blanks(r.level, 2);
    set_blanks(r.title, 25);
    set_blanks(r.sem1_grade, 1);
    set_blanks(r.sem2_grade, 1);
    set_blanks(r.honors, 1);
}

// The confirmation of a home-state college belongs to the name, so it moves with it.
void move_college_row(int to, int from) {
    CollegeAttended& d = app.colleges[to];
    const CollegeAttended& s = app.colleges[from];
    copy_member(d.institution_checked, s.institution_checked);
    copy_member(d.reserved, s.reserved);
    copy_member(d.name, s.name);
    copy_member(d.from_date, s.from_date);
    copy_member(d.to_date, s.to_date);
    copy_member(d.units, s.units);
    copy_member(d.term_system, s.term_system);
    copy_member(d.degree, s.degree);
    copy_member(d.degree_date, s.degree_date);
    d.institution_confirmed = s.institution_confirmed;
}

void blank_college_row(int i) {
    CollegeAttended& r = app.colleges[i];
    set_blanks(r.institution_checked, 1);
    set_blanks(r.reserved, 5);
    set_blanks(r.name, 30);
    set_blanks(r.from_date, 5);
    set_blanks(r.to_date, 5);
    set_blanks(r.units, 3);
    set_blanks(r.term_system, 1);
    set_blanks(r.degree, 4);
    set_blanks(r.degree_date, 5);
    r.institution_confirmed = 0;
}

void move_course_row(int to, int from) {
    CollegeCourse& d = *grid_row(to).course;
    const CollegeCourse& s = *grid_row(from).course;
    copy_member(d.institution_checked, s.institution_checked);
    copy_member(d.reserved, s.reserved);
    copy_member(d.college, s.college);
    copy_member(d.term, s.term);
    copy_member(d.year, s.year);
    copy_member(d.title, s.title);
    copy_member(d.units, s.units);
    d.institution_confirmed = s.institution_confirmed;
}

void blank_course_row(int i) {
    CollegeCourse& r = *grid_row(i).course;
    set_blanks(r.institution_checked, 1);
    set_blanks(r.reserved, 5);
    set_blanks(r.college, 24);
    set_blanks(r.term, 6);
    set_blanks(r.year, 4);
    set_blanks(r.title, 25);
    set_blanks(r.units, 3);
    r.institution_confirmed = 0;
}

// What each grid screen deletes: the categories of its fields and its grid rows.
struct GridScreen {
    int screen;
    HelpCategory column_first, column_last;  // the columns' categories
    HelpCategory key_first, key_last;        // the key fields' categories
    int first_row, last_row;                 // the grid rows the screen shows
};
constexpr GridScreen grid_screens[] = {
    {6, 500, 504, 10000, 10064, 0, 5},
    {7, 500, 504, 10000, 10064, 6, 17},
    {8, 500, 504, 10000, 10064, 18, 29},
    {9, 500, 504, 10000, 10064, 30, prep_course_section.last},
    {11, 800, 809, 8000, 8006, college_section.first, college_section.last},
    {12, 900, 911, 9000, 9011, current_course_section.first, planned_course_section.last},
};

}  // namespace

void delete_grid_row(int screen) {
    const HelpCategory c = row_delete_category;
    row_delete_request = 0;
    const GridScreen* g = nullptr;
    for (const GridScreen& s : grid_screens)
        if (s.screen == screen) g = &s;
    if (g == nullptr) return;
    if (!((c >= g->column_first && c <= g->column_last) || (c >= g->key_first && c <= g->key_last)))
        return;
    const int row = current_row;
    // A row left over from another screen is never deleted here.
    if (row < g->first_row || row > g->last_row) return;
    set_section_bounds(row);
    const int last = section_last_row;

    // The flags of a row follow the row, so that they keep describing its answers.
    for (int i = row; i < last; ++i) {
        if (prep_course_section.holds(row))
            move_prep_row(i, i + 1);
        else if (college_section.holds(row))
            move_college_row(college_section.index(i), college_section.index(i + 1));
        else
            move_course_row(i, i + 1);
        row_filled[i] = row_filled[i + 1];
        no_degree[i] = no_degree[i + 1];
        app.institution_not_listed[i] = app.institution_not_listed[i + 1];
    }
    if (prep_course_section.holds(row))
        blank_prep_row(last);
    else if (college_section.holds(row))
        blank_college_row(college_section.index(last));
    else
        blank_course_row(last);
    row_filled[last] = 0;
    no_degree[last] = 0;
    app.institution_not_listed[last] = 0;
}
