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
    for (const RecordField& f : record_fields) c.mark(f.offset, f.width, std::string(f.name));
    for (const RecordRows& rows : record_rows) {
        for (std::size_t r = 0; r < rows.count; ++r) {
            std::size_t used = 0;
            for (const RecordField& f : rows.fields) {
                c.mark(rows.offset + r * rows.row_size + f.offset, f.width,
                       std::string(rows.name) + "." + std::string(f.name));
                used += f.width;
            }
            EXPECT_EQ(used, rows.row_size) << rows.name;
        }
    }
    for (std::size_t i = 0; i < c.owner.size(); ++i) EXPECT_FALSE(c.owner[i].empty()) << i;
}

TEST(SubmissionLayout, CodeFieldsNameTheirTable) {
    using namespace submission_layout;
    for (const RecordField& f : record_fields)
        EXPECT_EQ(f.source == FieldSource::code, !f.table.empty() && f.source != school_code)
            << f.name;
}
