// SPDX-License-Identifier: MIT
// The grid rows: one numbering for the four grids of the application (0 to 62), the
// bounds of each grid's section, and the part of the record each row is held in.
#pragma once

#include "storage/application_record.h"

// The rows of one grid, first to last.
struct GridSection {
    int first;
    int last;
    constexpr bool holds(int row) const { return row >= first && row <= last; }
    // The row's place within its grid (0 for the first row).
    constexpr int index(int row) const { return row - first; }
};

constexpr GridSection prep_course_section{0, 44};      // college-preparatory courses
constexpr GridSection college_section{45, 50};         // colleges attended
constexpr GridSection current_course_section{51, 56};  // courses in progress
constexpr GridSection planned_course_section{57, 62};  // courses planned
// The rows whose key field names a college: colleges and both course grids.
constexpr GridSection institution_section{45, 62};

static_assert(college_section.first == first_college_grid_row &&
              current_course_section.first == first_current_grid_row &&
              planned_course_section.first == first_planned_grid_row &&
              planned_course_section.last + 1 == grid_row_count);
static_assert(prep_course_section.last + 1 == static_cast<int>(prep_course_rows) &&
              college_section.last - college_section.first + 1 == static_cast<int>(college_rows) &&
              current_course_section.last - current_course_section.first + 1 ==
                  static_cast<int>(course_rows) &&
              planned_course_section.last - planned_course_section.first + 1 ==
                  static_cast<int>(course_rows));

// Where a grid row is held in the answer record: exactly one member is set for a row
// of a grid, none for any other number.
struct GridRow {
    PrepCourse* prep = nullptr;
    CollegeAttended* college = nullptr;
    CollegeCourse* course = nullptr;  // in progress or planned
};
GridRow grid_row(int row);
