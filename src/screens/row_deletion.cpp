// SPDX-License-Identifier: MIT
// The Ctrl-K deletion of a grid row: the rows below move up with their flags, and the
// section's last row is left blank.
#include "screens/row_deletion.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "forms/text.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "storage/saved_layout.h"

namespace {

// A column of a row and the blanks it holds in a section's last row after a deletion.
template <typename Row>
struct BlankWidth {
    saved_layout::BufferOf<Row> column;
    std::size_t blanks;
};

// A deletion leaves the section's last row blank: every column of every grid filled
// with blanks to its buffer's end (for an answer, its field's width on the screen),
// but for the course grids' columns below. Their reserved column gets 5 blanks in its
// 6 positions and their college 24 in its 25, and their year and title fill their
// buffers of 4 and 25 though the screen's fields take 2 and 24: deleted rows have
// always been left so, and the saved application and the submission record hold
// these bytes as they are given, so they stay.
constexpr BlankWidth<CollegeCourse> course_blank_widths[] = {
    {saved_layout::buffer<&CollegeCourse::reserved>, 5},
    {saved_layout::buffer<&CollegeCourse::college>, 24},
    {saved_layout::buffer<&CollegeCourse::year>, 4},
    {saved_layout::buffer<&CollegeCourse::title>, 25},
};
constexpr bool blanks_fit(std::span<const BlankWidth<CollegeCourse>> columns) {
    for (const BlankWidth<CollegeCourse>& c : columns)
        if (c.blanks >= c.column.size) return false;
    return true;
}
static_assert(blanks_fit(course_blank_widths), "blanks past a buffer's end");

// Blanks every text column of a row (the columns the saved application holds of it),
// each as wide as `widths` says or else to its buffer's end.
template <typename Row, std::size_t N>
void blank_row(Row& row, const saved_layout::TextSlot<Row> (&columns)[N],
               std::span<const BlankWidth<Row>> widths = {}) {
    for (const saved_layout::TextSlot<Row>& c : columns) {
        const std::span<char> buffer = c.buffer(row);
        std::size_t blanks = buffer.size() - 1;
        for (const BlankWidth<Row>& w : widths)
            if (w.column.get == c.buffer.get) blanks = w.blanks;
        copy_text(buffer.data(), buffer.size(), std::string(blanks, ' '));
    }
}

void blank_prep_row(int i) {
    blank_row(app.prep_courses[i], saved_layout::prep_slots);
}

void blank_college_row(int i) {
    blank_row(app.colleges[i], saved_layout::college_slots);
    app.colleges[i].institution_confirmed = 0;
}

void blank_course_row(int i) {
    blank_row(*grid_row(i).course, saved_layout::course_slots,
              std::span<const BlankWidth<CollegeCourse>>(course_blank_widths));
    grid_row(i).course->institution_confirmed = 0;
}

// What each grid screen deletes: the categories of its fields and its grid rows.
struct GridScreen {
    int screen;
    HelpCategory column_first, column_last;  // the columns' categories
    HelpCategory key_first, key_last;        // the key fields' categories
    int first_row, last_row;                 // the grid rows the screen shows
};
constexpr GridScreen grid_screens[] = {
    {6, category::prep_columns, category::prep_columns + 4, category::prep_course_first,
     category::prep_course_first + 64, 0, 5},
    {7, category::prep_columns, category::prep_columns + 4, category::prep_course_first,
     category::prep_course_first + 64, 6, 17},
    {8, category::prep_columns, category::prep_columns + 4, category::prep_course_first,
     category::prep_course_first + 64, 18, 29},
    {9, category::prep_columns, category::prep_columns + 4, category::prep_course_first,
     category::prep_course_first + 64, 30, prep_course_section.last},
    {11, category::college_columns, category::college_gpa, category::college_name_first,
     category::college_name_last + 1, college_section.first, college_section.last},
    {12, category::current_course_columns, category::planned_course_columns + 5,
     category::current_course_first, category::planned_course_last, current_course_section.first,
     planned_course_section.last},
};

}  // namespace

bool is_grid_screen(int screen) {
    for (const GridScreen& s : grid_screens)
        if (s.screen == screen) return true;
    return false;
}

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
            app.prep_courses[i] = app.prep_courses[i + 1];
        else if (college_section.holds(row))
            // The confirmation of a home-state college belongs to the name, so it moves
            // with it.
            app.colleges[college_section.index(i)] = app.colleges[college_section.index(i + 1)];
        else
            *grid_row(i).course = *grid_row(i + 1).course;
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
