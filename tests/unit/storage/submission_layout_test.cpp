// SPDX-License-Identifier: MIT
// The layout table of the submission record: every byte belongs to exactly one field.
#include "storage/submission_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "storage/submission_file.h"

namespace {

// Marks the bytes a field covers; a byte marked twice is an overlap.
struct Coverage {
    explicit Coverage(std::size_t size) : owner(size) {}
    void mark(std::size_t offset, std::size_t width, const std::string& name) {
        ASSERT_LE(offset + width, owner.size()) << name;
        for (std::size_t i = offset; i < offset + width; ++i) {
            EXPECT_TRUE(owner[i].empty()) << name << " overlaps " << owner[i] << " at " << i;
            owner[i] = name;
        }
    }
    std::vector<std::string> owner;
};

}  // namespace

TEST(SubmissionLayout, FieldsAndRowsCoverEveryByteOnce) {
    using namespace submission_layout;
    Coverage c(submission_record_size);
    for (const auto& f : record_fields) c.mark(f.offset, f.width, std::string(f.name));
    for_each_rows([&](const auto& rows) {
        for (std::size_t r = 0; r < rows.count; ++r) {
            std::size_t used = 0;
            for (const auto& f : rows.fields) {
                c.mark(rows.offset + r * rows.row_size + f.offset, f.width,
                       std::string(rows.name) + "." + std::string(f.name));
                used += f.width;
            }
            EXPECT_EQ(used, rows.row_size) << rows.name;
        }
    });
    for (std::size_t i = 0; i < c.owner.size(); ++i) EXPECT_FALSE(c.owner[i].empty()) << i;
}

namespace {

// The sources whose characters are a code from a table named by the field.
bool looked_up_in_own_table(submission_layout::FieldSource s) {
    using enum submission_layout::FieldSource;
    return s == code || s == listed_code || s == named_row_code || s == given_code ||
           s == institution || s == school_code;
}

template <typename Fields>
void expect_sources_named(const Fields& fields, const std::string& where) {
    for (const auto& f : fields) {
        EXPECT_EQ(looked_up_in_own_table(f.source), !f.table.empty()) << where << f.name;
        // Every field but the version is made from an answer.
        EXPECT_EQ(f.answer == nullptr, f.source == submission_layout::FieldSource::version)
            << where << f.name;
    }
}

}  // namespace

TEST(SubmissionLayout, EveryFieldNamesItsAnswerAndCodeFieldsTheirTable) {
    using namespace submission_layout;
    expect_sources_named(record_fields, "");
    for_each_rows(
        [](const auto& rows) { expect_sources_named(rows.fields, std::string(rows.name) + "."); });
}
