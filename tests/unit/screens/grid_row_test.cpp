// SPDX-License-Identifier: MIT
// grid_row: every grid row number names its own part of the record, and no other
// number names any.
#include "screens/grid_row.h"

#include <gtest/gtest.h>

// Checks both ends of each run of row numbers: 0-44, 45-50, 51-56 and 57-62. Current and planned
// courses both come back through the course pointer, so only the address tells row 56 from row 57.
TEST(GridRow, EachSectionsFirstAndLastRowsAreTheirGridsFirstAndLastEntries) {
    const struct {
        int row;
        const void* want;
    } cases[] = {
        {0, &app.prep_courses[0]},     {44, &app.prep_courses[44]},   {45, &app.colleges[0]},
        {50, &app.colleges[5]},        {51, &app.current_courses[0]}, {56, &app.current_courses[5]},
        {57, &app.planned_courses[0]}, {62, &app.planned_courses[5]},
    };
    for (const auto& c : cases) {
        const GridRow r = grid_row(c.row);
        // Takes the first pointer that is set, which would hide a second one.
        const void* got = r.prep != nullptr      ? static_cast<const void*>(r.prep)
                          : r.college != nullptr ? static_cast<const void*>(r.college)
                                                 : static_cast<const void*>(r.course);
        EXPECT_EQ(got, c.want) << c.row;
        // Each comparison counts as 0 or 1, so a sum of 1 means exactly one pointer is set.
        EXPECT_EQ((r.prep != nullptr) + (r.college != nullptr) + (r.course != nullptr), 1) << c.row;
    }
}

TEST(GridRow, NumbersOutsideTheGridsNameNoRow) {
    // -1 and 63 lie just outside the valid rows 0 to 62.
    for (const int row : {-1, 63, 1000}) {
        const GridRow r = grid_row(row);
        EXPECT_EQ(r.prep, nullptr) << row;
        EXPECT_EQ(r.college, nullptr) << row;
        EXPECT_EQ(r.course, nullptr) << row;
    }
}

TEST(GridRow, TheInstitutionRowsAreTheCollegeAndCourseGrids) {
    // Tests each edge from both sides, the row just outside and the row just inside.
    EXPECT_FALSE(institution_section.holds(prep_course_section.last));
    EXPECT_TRUE(institution_section.holds(college_section.first));
    EXPECT_TRUE(institution_section.holds(planned_course_section.last));
    EXPECT_FALSE(institution_section.holds(planned_course_section.last + 1));
}
