// SPDX-License-Identifier: MIT
// Row deletion on every kind of grid: each column of each row below the deleted one
// moves up with the row's flags, the rows above and the next section stay as they
// are, and the section's last row is left with the blanks the files have always
// held.
#include "screens/row_deletion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adaptive_support.h"
#include "forms/text.h"
#include "screens/answer_flags.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "storage/saved_layout.h"

namespace {

using RowDeletion = AdaptiveTest;

// The texts of a row, column by column, and its confirmation where it has one.
struct RowImage {
    std::vector<std::string> columns;
    int confirmed = -1;
    bool operator==(const RowImage&) const = default;
};

template <typename Row, std::size_t N>
RowImage image_of(Row& row, const saved_layout::TextSlot<Row> (&slots)[N]) {
    RowImage image;
    for (const auto& slot : slots) {
        const std::span<char> buffer = slot.buffer(row);
        image.columns.emplace_back(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }
    if constexpr (requires { row.institution_confirmed; })
        image.confirmed = row.institution_confirmed;
    return image;
}

// Every column of grid row `r` filled to its buffer's end with a text of its own
// (the column's number, then the row's letter), and flags telling the row apart.
template <typename Row, std::size_t N>
void fill_row(Row& row, const saved_layout::TextSlot<Row> (&slots)[N], int r) {
    for (std::size_t k = 0; k < N; ++k) {
        const std::span<char> buffer = slots[k].buffer(row);
        std::string text(buffer.size() - 1, static_cast<char>('A' + r % 26));
        text[0] = static_cast<char>('0' + k);
        copy_text(buffer.data(), buffer.size(), text);
    }
    if constexpr (requires { row.institution_confirmed; })
        row.institution_confirmed = static_cast<std::uint16_t>(r);
    row_filled[r] = static_cast<std::uint16_t>(r % 2 + 1);
    no_degree[r] = static_cast<std::uint16_t>(r % 3);
    app.institution_not_listed[r] = static_cast<std::uint16_t>(r % 2);
}

struct Flags {
    int filled, degree, not_listed;
    bool operator==(const Flags&) const = default;
};
Flags flags_of(int r) {
    return {row_filled[r], no_degree[r], app.institution_not_listed[r]};
}

struct Deletion {
    int screen;
    HelpCategory category;  // the field Ctrl-K was pressed in
    int first, last;        // the section's grid rows
    int deleted;
    int next = -1;  // the first row of the next section of the same kind, if any
};

// Fills the section and the row after it, deletes, and checks every row of the
// section against the rows before the deletion; `blanks` are the last row's blanks,
// column by column.
template <typename Row, std::size_t N>
void expect_deletion(const Deletion& d, Row& (*at)(int),
                     const saved_layout::TextSlot<Row> (&slots)[N],
                     const std::vector<std::size_t>& blanks) {
    SCOPED_TRACE("screen " + std::to_string(d.screen) + ", row " + std::to_string(d.deleted));
    reset_adaptive();
    const int after = d.next;
    std::vector<RowImage> before;
    std::vector<Flags> flags;
    for (int r = d.first; r <= d.last; ++r) {
        fill_row(at(r), slots, r);
        before.push_back(image_of(at(r), slots));
        flags.push_back(flags_of(r));
    }
    RowImage next;
    if (after >= 0) {
        fill_row(at(after), slots, after);
        next = image_of(at(after), slots);
    }
    current_row = static_cast<std::int16_t>(d.deleted);
    row_delete_request = 1;
    row_delete_category = d.category;
    delete_grid_row(d.screen);
    EXPECT_FALSE(row_delete_request);

    for (int r = d.first; r < d.last; ++r) {
        const auto from = static_cast<std::size_t>((r < d.deleted ? r : r + 1) - d.first);
        EXPECT_EQ(image_of(at(r), slots), before[from]) << "row " << r;
        EXPECT_EQ(flags_of(r), flags[from]) << "row " << r;
    }
    RowImage blank;
    for (std::size_t n : blanks) blank.columns.emplace_back(n, ' ');
    if constexpr (requires(Row row) { row.institution_confirmed; }) blank.confirmed = 0;
    EXPECT_EQ(image_of(at(d.last), slots), blank) << "the last row";
    EXPECT_EQ(flags_of(d.last), (Flags{0, 0, 0}));
    if (after >= 0) {
        EXPECT_EQ(image_of(at(after), slots), next) << "the next section";
    }
}

PrepCourse& prep_at(int r) {
    return *grid_row(r).prep;
}
CollegeAttended& college_at(int r) {
    return *grid_row(r).college;
}
CollegeCourse& course_at(int r) {
    return *grid_row(r).course;
}

TEST_F(RowDeletion, EveryColumnOfEveryRowBelowMovesUpAndTheLastRowIsBlanked) {
    // level, title, sem1_grade, sem2_grade, honors
    const std::vector<std::size_t> prep_blanks = {2, 25, 1, 1, 1};
    const Deletion preps[] = {
        {6, 500, 0, 5, 2, 6},        // the English rows, a column's category
        {8, 10018, 18, 23, 18, 24},  // the first row of a section, by its key
        {9, 504, 35, 44, 44},        // the last row of the last section: blanked only
    };
    for (const Deletion& d : preps)
        expect_deletion(d, prep_at, saved_layout::prep_slots, prep_blanks);

    // institution_checked, reserved, name, from_date, to_date, units, term_system,
    // degree, degree_date
    const std::vector<std::size_t> college_blanks = {1, 5, 30, 5, 5, 3, 1, 4, 5};
    const Deletion colleges[] = {{11, 8002, 45, 50, 47}, {11, 809, 45, 50, 45}};
    for (const Deletion& d : colleges)
        expect_deletion(d, college_at, saved_layout::college_slots, college_blanks);

    // institution_checked, reserved, college, term, year, title, units: the reserved
    // column and the college stop short of their buffers' ends.
    const std::vector<std::size_t> course_blanks = {1, 5, 24, 6, 4, 25, 2};
    const Deletion courses[] = {{12, 9000, 51, 56, 51, 57}, {12, 905, 57, 62, 61}};
    for (const Deletion& d : courses)
        expect_deletion(d, course_at, saved_layout::course_slots, course_blanks);
}

}  // namespace
