// SPDX-License-Identifier: MIT
// grid_row: the record's part of a grid row.
#include "screens/grid_row.h"

// Finds the section holding the row and points into app itself, so writing through the result
// changes the record; both course grids share one member.
GridRow grid_row(int row) {
    GridRow r;
    // Row 58, for example, fails the first three tests and gives planned_courses[1], since 58 - 57
    // = 1.
    if (prep_course_section.holds(row))
        r.prep = &app.prep_courses[prep_course_section.index(row)];
    else if (college_section.holds(row))
        r.college = &app.colleges[college_section.index(row)];
    else if (current_course_section.holds(row))
        r.course = &app.current_courses[current_course_section.index(row)];
    else if (planned_course_section.holds(row))
        r.course = &app.planned_courses[planned_course_section.index(row)];
    return r;
}
