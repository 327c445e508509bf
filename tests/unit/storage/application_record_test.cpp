// SPDX-License-Identifier: MIT
// The application record: sizes the files rely on, and a record that starts empty.
#include "storage/application_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "forms/text.h"

namespace {

// Works on raw bytes, so a call with sizeof app also covers padding and members that no check
// names. A length of zero gives true.
bool all_zero(const void* p, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(ApplicationRecord, BuffersHoldTheirCapacityAndATerminator) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t expected;
    };
    // Each size includes the terminator, so the 46 bytes of major hold 45 characters. The saved
    // file's slots follow these sizes, 46 bytes for major there too, so resizing a buffer here
    // touches the file layout as well.
    const Case cases[] = {
        {"ssn holds nine digits", sizeof app.ssn, 12},
        {"home_phone holds ten digits", sizeof app.home_phone, 15},
        {"birth_date MMDDYY", sizeof app.birth_date, 9},
        {"stay_began MMDDYY", sizeof app.stay_began, 7},
        {"hs_gpa without its point", sizeof app.hs_gpa, 4},
        {"college_gpa", sizeof app.college_gpa, 6},
        {"prev_app_term larger than its six characters", sizeof app.prev_app_term, 24},
        {"major", sizeof app.major, 46},
        {"last_campus", sizeof app.last_campus, 41},
        {"ge institution, 26 characters", sizeof app.ge_oral.institution, 27},
        {"colleges reserved", sizeof app.colleges[0].reserved, 6},
        {"courses reserved", sizeof app.current_courses[0].reserved, 7},
        {"course year", sizeof app.planned_courses[0].year, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;
}

TEST(ApplicationRecord, GridsHaveTheirRows) {
    EXPECT_EQ(std::size(app.prep_courses), 45u);
    EXPECT_EQ(std::size(app.colleges), 6u);
    EXPECT_EQ(std::size(app.current_courses), 6u);
    EXPECT_EQ(std::size(app.planned_courses), 6u);
    // Indexed by grid row number, so the last planned-course row (62) is in range.
    EXPECT_EQ(std::size(app.institution_not_listed), 63u);
}

TEST(ApplicationRecord, ResetEmptiesEveryBufferAndFlag) {
    set_text(app.last_name, "Smith");
    // Index 5 is the last planned course and 62 the last not-listed flag, so a reset that stopped
    // short of the end of either array would leave a byte for the check below to find.
    set_text(app.planned_courses[5].title, "Physics");
    app.colleges[2].institution_confirmed = 1;
    app.institution_not_listed[62] = 1;
    app.hs_name_not_listed = 1;
    set_text(app.last_campus, "NORTH");

    reset_application_record();

    EXPECT_TRUE(all_zero(&app, sizeof app));
    EXPECT_EQ(text_of(app.last_name), "");
}

TEST(ApplicationRecord, BoundedWriteNeverPassesTheBuffer) {
    reset_application_record();
    // Two characters and the terminator fit, so "RVANE" is dropped. The reset just before makes
    // zip start at zero, which is what lets the last check notice an overrun.
    set_text(app.state, "LORVANE");
    EXPECT_EQ(text_of(app.state), "LO");
    // The byte after the buffer is the next answer, still untouched.
    EXPECT_EQ(app.zip[0], 0);
}

}  // namespace
