// SPDX-License-Identifier: MIT
// The saved application: every slot at its offset, a save and a load that give back
// every answer byte for byte, and damaged files refused with the answers unchanged.
#include "storage/saved_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "forms/text.h"
#include "platform/dos.h"
#include "storage/submission_file.h"
#include "storage_test_support.h"

using namespace storage_test;

namespace {

using Buffer = std::span<char>;
using R = ApplicationRecord;

// Where every text slot of the file lies, written out from the file's layout.
struct Slot {
    // Counted in bytes from the start of the saved file, so the tests can index the image with it
    // directly.
    std::size_t offset;
    // Bytes the slot takes in the file. This is not always the size of the buffer in the record:
    // the general education institutions have 26 bytes here and a 27-byte buffer, which leaves the
    // terminator out of the file.
    std::size_t size;
    // Gives the whole character array of whichever record is passed in, so one table serves to
    // fill, compare and check different records. The span carries the array's full size,
    // terminator byte included.
    std::function<Buffer(R&)> buffer;
};

// Builds the table afresh on each call, always in the same order: the single slots first, then the
// repeated rows. An index is therefore not a position in the file, but it names the same slot in
// each call, and the tests rely on that when they derive a slot's text from its index.
std::vector<Slot> layout() {
    std::vector<Slot> s = {
        {0, 41, [](R& r) { return Buffer(r.campus); }},
        {41, 41, [](R& r) { return Buffer(r.alt_campus); }},
        {82, 5, [](R& r) { return Buffer(r.term_year); }},
        {87, 24, [](R& r) { return Buffer(r.term); }},
        {111, 2, [](R& r) { return Buffer(r.payment_method); }},
        {113, 2, [](R& r) { return Buffer(r.fee_waiver_denied); }},
        {115, 2, [](R& r) { return Buffer(r.fw_born_before_1972); }},
        {117, 2, [](R& r) { return Buffer(r.fw_veteran); }},
        {119, 2, [](R& r) { return Buffer(r.fw_orphan_or_ward); }},
        {121, 2, [](R& r) { return Buffer(r.fw_has_dependents); }},
        {123, 2, [](R& r) { return Buffer(r.fw_graduate_student); }},
        {125, 2, [](R& r) { return Buffer(r.fw_married); }},
        {127, 3, [](R& r) { return Buffer(r.fw_household_size); }},
        {130, 6, [](R& r) { return Buffer(r.fw_applicant_income); }},
        {136, 3, [](R& r) { return Buffer(r.fw_family_household_size); }},
        {139, 6, [](R& r) { return Buffer(r.fw_parents_agi); }},
        {145, 6, [](R& r) { return Buffer(r.fw_parents_untaxed); }},
        {151, 26, [](R& r) { return Buffer(r.fw_signature); }},
        {177, 26, [](R& r) { return Buffer(r.last_name); }},
        {203, 18, [](R& r) { return Buffer(r.middle_name); }},
        {221, 16, [](R& r) { return Buffer(r.first_name); }},
        {237, 12, [](R& r) { return Buffer(r.ssn); }},
        {249, 2, [](R& r) { return Buffer(r.sex); }},
        {251, 39, [](R& r) { return Buffer(r.ethnicity); }},
        {290, 16, [](R& r) { return Buffer(r.tribe); }},
        {306, 9, [](R& r) { return Buffer(r.birth_date); }},
        {315, 33, [](R& r) { return Buffer(r.other_names); }},
        {348, 33, [](R& r) { return Buffer(r.street); }},
        {381, 26, [](R& r) { return Buffer(r.city); }},
        {407, 3, [](R& r) { return Buffer(r.state); }},
        {410, 6, [](R& r) { return Buffer(r.zip); }},
        {416, 5, [](R& r) { return Buffer(r.zip4); }},
        {421, 15, [](R& r) { return Buffer(r.home_phone); }},
        {436, 15, [](R& r) { return Buffer(r.message_phone); }},
        {451, 2, [](R& r) { return Buffer(r.state_resident); }},
        {453, 7, [](R& r) { return Buffer(r.stay_began); }},
        {460, 16, [](R& r) { return Buffer(r.county); }},
        {476, 2, [](R& r) { return Buffer(r.us_resident); }},
        {478, 16, [](R& r) { return Buffer(r.residence_state); }},
        {496, 29, [](R& r) { return Buffer(r.residence_country); }},
        {525, 20, [](R& r) { return Buffer(r.citizenship); }},
        {545, 29, [](R& r) { return Buffer(r.citizenship_country); }},
        {574, 2, [](R& r) { return Buffer(r.born_in_state); }},
        {576, 26, [](R& r) { return Buffer(r.birth_place); }},
        {604, 5, [](R& r) { return Buffer(r.prior1_from); }},
        {609, 5, [](R& r) { return Buffer(r.prior1_to); }},
        {614, 26, [](R& r) { return Buffer(r.prior1_where); }},
        {640, 26, [](R& r) { return Buffer(r.prior1_with); }},
        {666, 5, [](R& r) { return Buffer(r.prior2_from); }},
        {671, 5, [](R& r) { return Buffer(r.prior2_to); }},
        {676, 26, [](R& r) { return Buffer(r.prior2_where); }},
        {702, 26, [](R& r) { return Buffer(r.prior2_with); }},
        {728, 2, [](R& r) { return Buffer(r.has_license); }},
        {730, 3, [](R& r) { return Buffer(r.license_state); }},
        {733, 6, [](R& r) { return Buffer(r.license_date); }},
        {739, 11, [](R& r) { return Buffer(r.license_number); }},
        {750, 2, [](R& r) { return Buffer(r.registered_to_vote); }},
        {752, 3, [](R& r) { return Buffer(r.vote_state); }},
        {755, 6, [](R& r) { return Buffer(r.vote_registered); }},
        {761, 6, [](R& r) { return Buffer(r.vote_last_voted); }},
        {767, 2, [](R& r) { return Buffer(r.military); }},
        {769, 6, [](R& r) { return Buffer(r.military_joined); }},
        {775, 3, [](R& r) { return Buffer(r.military_state); }},
        {778, 6, [](R& r) { return Buffer(r.military_separated); }},
        {784, 3, [](R& r) { return Buffer(r.vehicle1_state); }},
        {787, 6, [](R& r) { return Buffer(r.vehicle1_date); }},
        {793, 3, [](R& r) { return Buffer(r.vehicle2_state); }},
        {796, 6, [](R& r) { return Buffer(r.vehicle2_date); }},
        {802, 3, [](R& r) { return Buffer(r.tax1_state); }},
        {805, 3, [](R& r) { return Buffer(r.tax1_year); }},
        {808, 3, [](R& r) { return Buffer(r.tax2_state); }},
        {811, 3, [](R& r) { return Buffer(r.tax2_year); }},
        {814, 3, [](R& r) { return Buffer(r.tax3_state); }},
        {817, 3, [](R& r) { return Buffer(r.tax3_year); }},
        {820, 2, [](R& r) { return Buffer(r.dependent_student); }},
        {822, 21, [](R& r) { return Buffer(r.income); }},
        {843, 3, [](R& r) { return Buffer(r.family_size); }},
        {846, 18, [](R& r) { return Buffer(r.mother_education); }},
        {864, 18, [](R& r) { return Buffer(r.father_education); }},
        {1138, 2, [](R& r) { return Buffer(r.in_high_school); }},
        {1140, 29, [](R& r) { return Buffer(r.student_level); }},
        {1169, 46, [](R& r) { return Buffer(r.major); }},
        {1215, 46, [](R& r) { return Buffer(r.alt_major); }},
        {1261, 41, [](R& r) { return Buffer(r.credential_interest); }},
        {1302, 38, [](R& r) { return Buffer(r.credential); }},
        {1340, 2, [](R& r) { return Buffer(r.first_application); }},
        {1342, 24, [](R& r) { return Buffer(r.prev_app_term); }},
        {1366, 24, [](R& r) { return Buffer(r.last_term_attended); }},
        {1390, 3, [](R& r) { return Buffer(r.prev_app_year); }},
        {1393, 3, [](R& r) { return Buffer(r.last_term_year); }},
        {1396, 2, [](R& r) { return Buffer(r.attended_other_college); }},
        {1398, 2, [](R& r) { return Buffer(r.ncaa_interest); }},
        {1400, 2, [](R& r) { return Buffer(r.armed_forces); }},
        {1402, 2, [](R& r) { return Buffer(r.special_services); }},
        {1404, 2, [](R& r) { return Buffer(r.eop_apply); }},
        {1406, 6, [](R& r) { return Buffer(r.eop_family_income); }},
        {1412, 3, [](R& r) { return Buffer(r.eop_family_size); }},
        {1415, 2, [](R& r) { return Buffer(r.single_parent); }},
        {1417, 31, [](R& r) { return Buffer(r.eop_prev_campus); }},
        {1448, 31, [](R& r) { return Buffer(r.eops_prev_college); }},
        {1481, 18, [](R& r) { return Buffer(r.hs_state); }},
        {1501, 21, [](R& r) { return Buffer(r.hs_city); }},
        {1524, 31, [](R& r) { return Buffer(r.hs_name); }},
        {1557, 5, [](R& r) { return Buffer(r.hs_grad_date); }},
        {1562, 4, [](R& r) { return Buffer(r.hs_gpa); }},
        {1566, 5, [](R& r) { return Buffer(r.act_date); }},
        {1571, 3, [](R& r) { return Buffer(r.act_english); }},
        {1574, 3, [](R& r) { return Buffer(r.act_math); }},
        {1577, 3, [](R& r) { return Buffer(r.act_reading); }},
        {1580, 3, [](R& r) { return Buffer(r.act_science); }},
        {1583, 3, [](R& r) { return Buffer(r.act_composite); }},
        {1586, 5, [](R& r) { return Buffer(r.sat_date); }},
        {1591, 4, [](R& r) { return Buffer(r.sat_verbal); }},
        {1595, 4, [](R& r) { return Buffer(r.sat_math); }},
        {1599, 3, [](R& r) { return Buffer(r.sat_tswe); }},
        {1602, 5, [](R& r) { return Buffer(r.toefl_date); }},
        {1607, 4, [](R& r) { return Buffer(r.toefl_score); }},
        {1611, 5, [](R& r) { return Buffer(r.toefl_essay_date); }},
        {1616, 3, [](R& r) { return Buffer(r.toefl_section1); }},
        {1619, 3, [](R& r) { return Buffer(r.toefl_section2); }},
        {1622, 3, [](R& r) { return Buffer(r.toefl_section3); }},
        {1625, 4, [](R& r) { return Buffer(r.toefl_total); }},
        {1629, 2, [](R& r) { return Buffer(r.toefl_twe); }},
        {3703, 2, [](R& r) { return Buffer(r.eligible_to_reenroll); }},
        {3705, 6, [](R& r) { return Buffer(r.college_gpa); }},
        {4661, 2, [](R& r) { return Buffer(r.housing_interest); }},
        {4663, 2, [](R& r) { return Buffer(r.financial_aid); }},
        {4665, 26, [](R& r) { return Buffer(r.signature); }},
    };
    // Pointers to members let one loop describe the four courses, which are separate fields of the
    // record and not an array. Their order here is their order in the file.
    GeCourse R::*ge[] = {&R::ge_oral, &R::ge_written, &R::ge_critical, &R::ge_quantitative};
    for (std::size_t i = 0; i < 4; ++i) {
        // A course takes 26 + 8 + 3 + 21 + 3 + 3 = 64 bytes, so the blocks start at 882, 946, 1010
        // and 1074 and end at 1138, where in_high_school begins.
        std::size_t at = 882 + 64 * i;
        // The lambdas outlive this function inside the returned table, so they must capture the
        // member pointer by value. A reference to this local or to the ge array would dangle.
        auto g = ge[i];
        s.push_back({at + 0, 26, [g](R& r) { return Buffer((r.*g).institution); }});
        s.push_back({at + 26, 8, [g](R& r) { return Buffer((r.*g).term); }});
        s.push_back({at + 34, 3, [g](R& r) { return Buffer((r.*g).year); }});
        s.push_back({at + 37, 21, [g](R& r) { return Buffer((r.*g).course); }});
        s.push_back({at + 58, 3, [g](R& r) { return Buffer((r.*g).units); }});
        s.push_back({at + 61, 3, [g](R& r) { return Buffer((r.*g).grade); }});
    }
    // Each row is 3 + 26 + 2 + 2 + 2 = 35 bytes, so 45 rows run from 1631 to 3206. The 70 bytes
    // from there to the first college row at 3276 belong to no slot, and the offset test expects
    // them to be zero.
    for (std::size_t i = 0; i < 45; ++i) {
        std::size_t at = 1631 + 35 * i;
        s.push_back({at + 0, 3, [i](R& r) { return Buffer(r.prep_courses[i].level); }});
        s.push_back({at + 3, 26, [i](R& r) { return Buffer(r.prep_courses[i].title); }});
        s.push_back({at + 29, 2, [i](R& r) { return Buffer(r.prep_courses[i].sem1_grade); }});
        s.push_back({at + 31, 2, [i](R& r) { return Buffer(r.prep_courses[i].sem2_grade); }});
        s.push_back({at + 33, 2, [i](R& r) { return Buffer(r.prep_courses[i].honors); }});
    }
    // The text of a row covers only 68 of its 70 bytes. The last two hold the binary
    // institution_confirmed value, which is described in grid_tails because it is not text.
    for (std::size_t i = 0; i < 6; ++i) {
        std::size_t at = 3276 + 70 * i;
        s.push_back({at + 0, 2, [i](R& r) { return Buffer(r.colleges[i].institution_checked); }});
        s.push_back({at + 2, 6, [i](R& r) { return Buffer(r.colleges[i].reserved); }});
        s.push_back({at + 8, 31, [i](R& r) { return Buffer(r.colleges[i].name); }});
        s.push_back({at + 39, 6, [i](R& r) { return Buffer(r.colleges[i].from_date); }});
        s.push_back({at + 45, 6, [i](R& r) { return Buffer(r.colleges[i].to_date); }});
        s.push_back({at + 51, 4, [i](R& r) { return Buffer(r.colleges[i].units); }});
        s.push_back({at + 55, 2, [i](R& r) { return Buffer(r.colleges[i].term_system); }});
        s.push_back({at + 57, 5, [i](R& r) { return Buffer(r.colleges[i].degree); }});
        s.push_back({at + 62, 6, [i](R& r) { return Buffer(r.colleges[i].degree_date); }});
    }
    // Both course grids have the same row type and row layout, so they differ only in the member
    // and in the starting offset. The two arrays must stay in the same order.
    CollegeCourse(R::*grids[])[6] = {&R::current_courses, &R::planned_courses};
    std::size_t starts[] = {3711, 4186};
    for (std::size_t g = 0; g < 2; ++g) {
        auto grid = grids[g];
        for (std::size_t i = 0; i < 6; ++i) {
            // The text slots add up to 2 + 7 + 26 + 7 + 5 + 26 + 3 = 76 bytes, and the two-byte
            // confirmed value brings the row to 78. Six rows from 3711 end at 4179, where that
            // grid's not-listed characters start.
            std::size_t at = starts[g] + 78 * i;
            // The capture copies both the grid pointer and the row number, since neither exists
            // any more when the returned table is used.
            s.push_back(
                {at + 0, 2, [=](R& r) { return Buffer((r.*grid)[i].institution_checked); }});
            s.push_back({at + 2, 7, [=](R& r) { return Buffer((r.*grid)[i].reserved); }});
            s.push_back({at + 9, 26, [=](R& r) { return Buffer((r.*grid)[i].college); }});
            s.push_back({at + 35, 7, [=](R& r) { return Buffer((r.*grid)[i].term); }});
            s.push_back({at + 42, 5, [=](R& r) { return Buffer((r.*grid)[i].year); }});
            s.push_back({at + 47, 26, [=](R& r) { return Buffer((r.*grid)[i].title); }});
            s.push_back({at + 73, 3, [=](R& r) { return Buffer((r.*grid)[i].units); }});
        }
    }
    return s;
}

// A flag that is a 16-bit number in the record but two characters in the file: Y and a zero byte
// when set, two zero bytes when clear.
struct Marker {
    std::size_t offset;
    std::uint16_t R::*flag;
};
// Each marker fills the two bytes between two text slots. For example, residence_state starts at
// 478 and is 16 bytes long, so its marker is at 494 and residence_country follows at 496.
const Marker markers[] = {{494, &R::residence_state_not_listed},
                          {1479, &R::eops_college_not_listed},
                          {1499, &R::hs_state_not_listed},
                          {1522, &R::hs_city_not_listed},
                          {1555, &R::hs_name_not_listed}};

// The 16-bit institution_confirmed slots and the grid not-listed characters.
struct GridTail {
    // Also the start of the grid, so row i begins at first_row + i * row_size with i counted from
    // 0.
    std::size_t first_row;  // offset of row 1
    std::size_t row_size;
    // Where the two-byte value starts, low byte first. It comes right after the text of the row,
    // at 68 in a 70-byte row and at 76 in a 78-byte row.
    std::size_t confirmed;   // within the row
    // An absolute file offset, unlike confirmed. The characters, one for each row, stand together
    // after the last row: for the colleges 3276 + 6 * 70 = 3696.
    std::size_t not_listed;  // the six characters
    // Index of the grid's first row in institution_not_listed, which is one array shared by the
    // grids. With six rows each they use 45 to 50, 51 to 56 and 57 to 62.
    std::size_t first_grid_row;
};
// The order is colleges, current courses, planned courses. It has to match the grid numbers that
// confirmed() takes, because the tests use one index for both.
const GridTail grid_tails[] = {
    {3276, 70, 68, 3696, 45}, {3711, 78, 76, 4179, 51}, {4186, 78, 76, 4654, 57}};

// Returns a reference so that full_record can set the value through the same function the
// comparisons read it with. Rows count from 0.
std::uint16_t& confirmed(R& r, std::size_t grid, std::size_t row) {
    if (grid == 0) return r.colleges[row].institution_confirmed;
    if (grid == 1) return r.current_courses[row].institution_confirmed;
    return r.planned_courses[row].institution_confirmed;
}

// A distinct text of n characters for slot number k, ending in blanks when it can.
std::string pattern(std::size_t k, std::size_t n) {
    std::string s;
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Each slot starts 7 characters further on in the 36, so neighbouring slots get different text
    // and an answer read from the wrong one shows. Slot 1 with 5 characters gives 789AB before the
    // blanks are put in.
    for (std::size_t i = 0; i < n; ++i) s += digits[(k * 7 + i) % 36];
    // Trailing blanks show whether a save or a load trims answers. Texts under four characters are
    // left whole so that short answers do not turn mostly blank.
    if (n >= 4) s[n - 1] = s[n - 2] = ' ';
    return s;
}

// Every buffer filled to its capacity (the institutions to all 26 characters of
// their slot), every flag set in a pattern.
R full_record() {
    // Starting from zeros leaves the fields that are not filled below, such as last_campus, empty.
    R r{};
    auto slots = layout();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        Buffer b = slots[k].buffer(r);
        // Leaves room for the terminator in memory without exceeding the slot in the file. Campus
        // has 41 bytes in both places and gets 40 characters; a general education institution has
        // a 27-byte buffer and a 26-byte slot and gets 26.
        std::size_t n = std::min(b.size() - 1, slots[k].size);
        copy_text(b.data(), b.size(), pattern(k, n));
    }
    // Only three of the five markers are set. The two others stay 0, so the tests that use this
    // record see both forms in the file.
    r.residence_state_not_listed = 1;
    r.hs_city_not_listed = 1;
    r.hs_name_not_listed = 1;
    for (std::size_t g = 0; g < 3; ++g) {
        for (std::size_t i = 0; i < 6; ++i) {
            // The two values of a row are always opposite: in grid 0, rows 1, 3 and 5 are
            // confirmed and rows 0, 2 and 4 are not listed. Mixing up the two arrays, or being one
            // row off, therefore changes the result.
            confirmed(r, g, i) = (i + g) % 2;
            r.institution_not_listed[grid_tails[g].first_grid_row + i] = (i + g + 1) % 2;
        }
    }
    return r;
}

// Compares what the file stores. It leaves out last_campus, which a load derives from the campus,
// so a record that was never loaded can be compared with one that was.
void expect_same_answers(R& a, R& b) {
    auto slots = layout();
    for (const auto& slot : slots) {
        Buffer x = slot.buffer(a), y = slot.buffer(b);
        // The whole buffer is compared, including the bytes after the terminator, so leftovers
        // from an earlier answer count as a difference. The check does not stop the test, and each
        // wrong slot is reported with its offset.
        EXPECT_EQ(0, std::memcmp(x.data(), y.data(), x.size())) << "slot at " << slot.offset;
    }
    for (const auto& m : markers) EXPECT_EQ(a.*m.flag, b.*m.flag) << "marker at " << m.offset;
    for (std::size_t g = 0; g < 3; ++g) {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(confirmed(a, g, i), confirmed(b, g, i));
            std::size_t n = grid_tails[g].first_grid_row + i;
            EXPECT_EQ(a.institution_not_listed[n], b.institution_not_listed[n]);
        }
    }
}

// The length is passed explicitly because the image is full of zero bytes, and a string built from
// the pointer alone would end at the first one.
std::string as_string(const SavedApplication& image) {
    return std::string(image.data(), image.size());
}

}  // namespace

TEST(SavedLayout, SlotsFitTheirBuffersAndNeverOverlap) {
    // A check of the test's own layout table against the record it describes.
    R r{};
    // Counts, for each byte of the file, how many text slots have claimed it.
    std::vector<int> owner(saved_application_size, 0);
    for (const auto& slot : layout()) {
        Buffer b = slot.buffer(r);
        // Two sizes are allowed: a buffer as long as its slot, where the terminator lies inside
        // the slot, or one byte longer, where text may fill the slot completely.
        EXPECT_TRUE(b.size() == slot.size || b.size() == slot.size + 1) << slot.offset;
        // The increment yields the count from before, so the first slot to claim a byte sees 0 and
        // a second one sees 1 and fails.
        for (std::size_t i = 0; i < slot.size; ++i) EXPECT_EQ(owner[slot.offset + i]++, 0);
    }
}

TEST(SavedImage, EmptyApplicationIsZeroBytesButTheGridCharacters) {
    R r{};
    std::string expected(saved_application_size, '\0');
    // A row that is not marked as not listed is saved as a blank, not as zero. Six characters
    // replace six, so the expected image keeps its length.
    for (const auto& t : grid_tails) expected.replace(t.not_listed, 6, "      ");
    std::string image = as_string(saved_image(r));
    // Comparing byte by byte names the offset that differs, which a comparison of the two whole
    // strings would not show readily.
    for (std::size_t i = 0; i < saved_application_size; ++i) {
        EXPECT_EQ(image[i], expected[i]) << "byte " << i;
    }
    // Loading it gives empty answers.
    R loaded = full_record();
    ASSERT_TRUE(load_saved_image(saved_image(r), loaded));
    EXPECT_EQ(0, std::memcmp(&loaded, &r, sizeof r));
}

// Choice 5 prints the saved application instead only when nothing was typed: the
// payment method, which the menu sets by itself, does not count as an answer.
TEST(AnswersBlank, OnlyARecordWithoutAnyAnswerIsBlank) {
    R r{};
    EXPECT_TRUE(answers_blank(r));
    set_text(r.payment_method, "0");
    EXPECT_TRUE(answers_blank(r));
    // The copy keeps the payment method, so this also shows that a real answer counts when the
    // payment method is set beside it.
    R one = r;
    set_text(one.last_name, "S");
    EXPECT_FALSE(answers_blank(one));
    R grid = r;
    // An answer inside a row of a grid must count too, even when it is not in the first row and
    // all the single fields are empty.
    set_text(grid.colleges[2].name, "X");
    EXPECT_FALSE(answers_blank(grid));
    EXPECT_FALSE(answers_blank(full_record()));
}

TEST(SavedImage, PutsEveryTextMarkerAndFlagAtItsOffset) {
    R r = full_record();
    SavedApplication image = saved_image(r);
    // Marks the bytes that some slot, marker or flag accounts for. Whatever is still unmarked at
    // the end must be zero, so a byte written outside the known layout is found.
    std::vector<bool> used(saved_application_size, false);
    auto slots = layout();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        Buffer b = slots[k].buffer(r);
        // The search for the terminator is bounded by the buffer, so a text without one cannot
        // lead the test past its end.
        std::string text(b.data(), strnlen(b.data(), b.size()));
        std::string expected = text;
        expected.resize(slots[k].size, '\0');  // the text, then zero bytes to the end
        EXPECT_EQ(std::string(image.data() + slots[k].offset, slots[k].size), expected)
            << "slot at " << slots[k].offset;
        for (std::size_t i = 0; i < slots[k].size; ++i) used[slots[k].offset + i] = true;
    }
    for (const auto& m : markers) {
        // The explicit length keeps the zero byte after the Y; without it the string would hold
        // one character and never match two bytes.
        std::string expected = r.*m.flag ? std::string("Y\0", 2) : std::string(2, '\0');
        EXPECT_EQ(std::string(image.data() + m.offset, 2), expected) << m.offset;
        used[m.offset] = used[m.offset + 1] = true;
    }
    for (std::size_t g = 0; g < 3; ++g) {
        const GridTail& t = grid_tails[g];
        for (std::size_t i = 0; i < 6; ++i) {
            std::size_t at = t.first_row + i * t.row_size + t.confirmed;
            // The low byte comes first. As full_record uses only 0 and 1, the high byte next to it
            // must be zero.
            EXPECT_EQ(image[at], static_cast<char>(confirmed(r, g, i)));
            EXPECT_EQ(image[at + 1], 0);
            used[at] = used[at + 1] = true;
            EXPECT_EQ(image[t.not_listed + i],
                      r.institution_not_listed[t.first_grid_row + i] ? 'Y' : ' ');
            used[t.not_listed + i] = true;
        }
        // One zero byte follows the six characters: 3702 for the colleges, just before
        // eligible_to_reenroll at 3703.
        EXPECT_EQ(image[t.not_listed + 6], 0);
    }
    // Every byte that belongs to no slot (the reserved ones) stays zero.
    for (std::size_t i = 0; i < saved_application_size; ++i) {
        // These are for example the 70 bytes from 3206 on and the two at 602, between birth_place
        // and prior1_from.
        if (!used[i]) {
            EXPECT_EQ(image[i], 0) << "byte " << i;
        }
    }
    // The general education institution fills its slot without a terminator.
    EXPECT_EQ(strnlen(r.ge_quantitative.institution, 27), 26u);
    // The fourth course starts at 882 + 3 * 64 = 1074, so its institution ends at byte 1099. That
    // byte is one of the pattern's trailing blanks, which is a character and not a zero.
    EXPECT_NE(image[882 + 3 * 64 + 25], 0);
    EXPECT_NE(image[882 + 3 * 64 + 26], 0);  // the next slot, the term, starts at once
}

TEST(SavedImage, HoldsNoLineEndOrEndOfFileByte) {
    R r{};
    // Contains a line feed and 0x1A, the character that DOS programs take for the end of a text
    // file.
    set_text(r.last_name, "O'NEIL\nX\x1a");
    set_text(r.street, "\t12 MAIN");
    SavedApplication image = saved_image(r);
    // Each control character becomes one blank, so the text keeps its nine characters and nothing
    // moves. The tenth byte compared is the zero that follows the text.
    EXPECT_EQ(std::string(image.data() + 177, 10), std::string("O'NEIL X \0\0", 10));
    EXPECT_EQ(std::string(image.data() + 348, 8), " 12 MAIN");
}

TEST(SavedRoundTrip, FullApplicationComesBackByteForByte) {
    R original = full_record();
    SavedApplication image = saved_image(original);
    R loaded{};
    ASSERT_TRUE(load_saved_image(image, loaded));
    expect_same_answers(original, loaded);
    EXPECT_EQ(text_of(loaded.ge_oral.institution), text_of(original.ge_oral.institution));
    // The slot has no terminator and the next one starts at once, so exactly 26 characters show
    // that the load stopped at the slot's end.
    EXPECT_EQ(text_of(loaded.ge_oral.institution).size(), 26u);
    EXPECT_EQ(text_of(loaded.prior1_with).back(), ' ');  // trailing blanks survive
    // Saving what was loaded gives the same file again.
    EXPECT_EQ(as_string(saved_image(loaded)), as_string(image));
}

TEST(SavedRoundTrip, ThroughTheFileOnADrive) {
    ScratchFolder dir;
    RecordedServices services;
    DriveFolder b(drive_b, dir.path().string());
    reset_application_record();
    app = full_record();
    // Kept apart because app is emptied before the load, and the answers must then come from the
    // file alone.
    R original = app;
    ASSERT_TRUE(save_to_diskette(drive_b, app));
    EXPECT_EQ(services.recorder.events,
              (std::vector<std::string>{"status Saving..", "close status"}));
    EXPECT_EQ(fs::file_size(dir.file("saved")), saved_application_size);

    reset_application_record();
    // The recorder gives out these drives as the replies to the drive prompt, one for each time it
    // is asked.
    services.recorder.drives = {drive_b};
    ASSERT_TRUE(load_from_diskette());
    expect_same_answers(original, app);
    // Each status box that was opened, by the save and by the load, has been closed again.
    EXPECT_EQ(services.recorder.open_status_boxes, 0);
    // The record is shared by the tests of this program, so it is left empty for the next one.
    reset_application_record();
}

TEST(SavedLoad, CraftedFileFillsEachBufferFromItsOwnSlot) {
    SavedApplication image{};
    auto slots = layout();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        std::string text = "#" + std::to_string(k);
        // Cut so that a zero byte remains in the slot. A two-byte slot gets only the # sign, and a
        // three-byte slot number 130 gets #1.
        text.resize(std::min(text.size(), slots[k].size - 1));
        std::memcpy(image.data() + slots[k].offset, text.data(), text.size());
    }
    image[494] = 'Y';                   // residence_state_not_listed
    image[1522] = 'Y';                  // hs_city_not_listed
    image[3696 + 2] = 'Y';              // colleges row 3
    image[4179 + 0] = 'Y';              // current courses row 1
    image[4654 + 5] = 'Y';              // planned courses row 6
    // Read low byte first, this makes the value 256. It must still count as confirmed, so a load
    // that looked only at the first byte would fail here.
    image[3276 + 70 * 1 + 68 + 1] = 1;  // colleges row 2 confirmed, in the high byte
    // A value other than 0 or 1 is turned into 1 by the load, as the check further down expects.
    image[4186 + 78 * 5 + 76] = 7;      // planned row 6 confirmed

    R r = full_record();  // every buffer and flag holds something else before the load
    ASSERT_TRUE(load_saved_image(image, r));
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Built again by the same rule as above, so the expected text is cut at the same length as
        // the one put in the file.
        std::string text = "#" + std::to_string(k);
        text.resize(std::min(text.size(), slots[k].size - 1));
        Buffer b = slots[k].buffer(r);
        EXPECT_EQ(std::string(b.data()), text) << "slot at " << slots[k].offset;
    }
    EXPECT_EQ(r.residence_state_not_listed, 1);
    EXPECT_EQ(r.eops_college_not_listed, 0);
    EXPECT_EQ(r.hs_state_not_listed, 0);
    EXPECT_EQ(r.hs_city_not_listed, 1);
    EXPECT_EQ(r.hs_name_not_listed, 0);  // set before the load, cleared by it
    for (std::size_t n = 45; n < 63; ++n) {
        // These are the three rows marked above: 45 + 2 for the colleges, 51 + 0 for the current
        // courses and 57 + 5 for the planned ones.
        bool set = n == 47 || n == 51 || n == 62;
        EXPECT_EQ(r.institution_not_listed[n], set ? 1 : 0) << n;
    }
    for (std::size_t g = 0; g < 3; ++g) {
        for (std::size_t i = 0; i < 6; ++i) {
            bool set = (g == 0 && i == 1) || (g == 2 && i == 5);
            EXPECT_EQ(confirmed(r, g, i), set ? 1 : 0) << g << " " << i;
        }
    }
    // The campus is slot 0 of the table, so the load must have derived the last campus from it.
    EXPECT_EQ(std::string(r.last_campus), "#0");
}

TEST(SavedLoad, LastCampusIsTheCampusWithoutTrailingBlanks) {
    R r{};
    set_text(r.campus, "BELMARA STATE UNIVERSITY         ");
    R loaded{};
    // An older value is put in first, to show that the load replaces it.
    set_text(loaded.last_campus, "SOMEWHERE ELSE");
    ASSERT_TRUE(load_saved_image(saved_image(r), loaded));
    EXPECT_EQ(std::string(loaded.last_campus), "BELMARA STATE UNIVERSITY");
    // Only the derived copy is trimmed. The answer itself keeps its blanks, as a round trip
    // requires.
    EXPECT_EQ(std::string(loaded.campus), "BELMARA STATE UNIVERSITY         ");
}

TEST(SavedLoad, SlotWithoutTerminatorIsCutToItsBuffer) {
    SavedApplication image{};
    // The campus buffer is also 41 bytes long, so a full slot leaves no room for the terminator:
    // 40 characters stay and the 41st is dropped.
    std::memset(image.data(), 'C', 41);  // the campus slot full, no zero byte
    std::memset(image.data() + 882, 'I', 26);
    R r{};
    ASSERT_TRUE(load_saved_image(image, r));
    EXPECT_EQ(std::string(r.campus), std::string(40, 'C'));
    EXPECT_EQ(r.campus[40], 0);
    EXPECT_EQ(r.alt_campus[0], 0);  // nothing ran over into the next buffer
    // Here nothing is cut, because this buffer is one byte longer than its slot.
    EXPECT_EQ(std::string(r.ge_oral.institution), std::string(26, 'I'));
    EXPECT_EQ(std::string(r.last_campus), std::string(40, 'C'));
}

TEST(SavedLoad, ControlBytesBecomeBlanksAndOtherCharactersStay) {
    SavedApplication image{};
    const char name[] = "A\x1b[2JB\x07\x7f\x82Z";
    // The array's own terminator is left out; the slot is already zero after the name.
    std::memcpy(image.data() + 177, name, sizeof name - 1);
    R r{};
    ASSERT_TRUE(load_saved_image(image, r));
    // Escape, 0x07 and 0x7F each become one blank, so the length stays the same. The harmless rest
    // of the escape sequence remains as text, and 0x82, which lies above ASCII, is kept as it is.
    EXPECT_EQ(std::string(r.last_name), "A [2JB  \x82Z");
}

TEST(SavedLoad, GarbageOfTheRightSizeGivesOnlyTerminatedPrintableAnswers) {
    // A fixed start value makes each run use the same bytes, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps around, which this kind of generator needs. The top eight bits
        // are used because the low bits of such a sequence repeat after a short period.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<char>(seed >> 24);
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<char> bytes(saved_application_size);
        // Setting the lowest bit means that a byte cannot be zero, so when round is even no slot
        // contains a terminator and the load has to supply each one. The other rounds can also
        // have zeros in the middle of a slot.
        for (char& b : bytes) b = round % 2 ? next() : (next() | 1);  // odd rounds: no zero bytes
        R r{};
        // Length is the only ground for refusal, so any content of the right size must load.
        ASSERT_TRUE(load_saved_image(bytes, r));
        for (const auto& slot : layout()) {
            Buffer b = slot.buffer(r);
            std::size_t n = strnlen(b.data(), b.size());
            // Stops the test on an unterminated buffer; n below the size means that a zero byte
            // was found inside it.
            ASSERT_LT(n, b.size()) << "slot at " << slot.offset;
            for (std::size_t i = 0; i < n; ++i) {
                // Where char is signed, a byte such as 0x82 would be negative and would wrongly
                // count as below 0x20.
                auto c = static_cast<unsigned char>(b[i]);
                EXPECT_TRUE(c >= 0x20 && c != 0x7f) << "slot at " << slot.offset;
            }
        }
        // Whatever two bytes the marker had in the file, the record must hold 0 or 1.
        for (const auto& m : markers) EXPECT_LE(r.*m.flag, 1);
        EXPECT_LT(strnlen(r.last_campus, sizeof r.last_campus), sizeof r.last_campus);
    }
}

TEST(SavedLoad, RefusesBytesThatAreNotOneRecordLong) {
    R before = full_record();
    // Nothing, a single byte, one byte less and one more than a record, and exactly two records of
    // 4691 bytes.
    for (std::size_t size : {0, 1, 4690, 4692, 9382}) {
        SCOPED_TRACE(size);
        std::vector<char> bytes(size, 'Q');
        // A fresh copy for each size, so that a change made by one refused load cannot hide or
        // cause the failure of the next.
        R r = before;
        EXPECT_FALSE(load_saved_image(bytes, r));
        EXPECT_EQ(0, std::memcmp(&r, &before, sizeof r));
    }
}

TEST(SavedFile, ReadReportsMissingUnreadableAndWrongSize) {
    ScratchFolder dir;
    SavedApplication image{};
    EXPECT_EQ(read_saved_file(dir.file("saved"), image), SavedFileStatus::missing);
    // An empty path counts as a missing file and not as an error of reading.
    EXPECT_EQ(read_saved_file("", image), SavedFileStatus::missing);
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(read_saved_file(dir.file("folder"), image), SavedFileStatus::unreadable);
    // A FIFO (or a link to one) is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The target is relative to the folder of the link, so it leads to the FIFO made just before.
    fs::create_symlink("fifo", dir.path() / "link");
    EXPECT_EQ(read_saved_file(dir.file("fifo"), image), SavedFileStatus::unreadable);
    EXPECT_EQ(read_saved_file(dir.file("link"), image), SavedFileStatus::unreadable);
    // An empty file exists, so it has the wrong size and is not reported as missing. The other two
    // are one byte off on either side.
    for (std::size_t size : {0, 4690, 4692}) {
        write_bytes(dir.file("saved"), std::string(size, 'x'));
        EXPECT_EQ(read_saved_file(dir.file("saved"), image), SavedFileStatus::wrong_size) << size;
    }
    // Reading checks only the length. These bytes are no sensible application, yet they are
    // returned unchanged, since turning them into answers is the work of load_saved_image.
    write_bytes(dir.file("saved"), std::string(4691, 'x'));
    EXPECT_EQ(read_saved_file(dir.file("saved"), image), SavedFileStatus::ok);
    EXPECT_EQ(as_string(image), std::string(4691, 'x'));
}

TEST(SavedFile, CampusOfASavedApplication) {
    ScratchFolder dir;
    R r{};
    set_text(r.campus, "CASTRELL STATE UNIVERSITY        ");
    ASSERT_TRUE(write_saved_file(dir.file("saved"), r));
    std::string campus = "unchanged";
    EXPECT_EQ(saved_file_campus(dir.file("saved"), campus), SavedFileStatus::ok);
    // The caller gets the name without the blanks that pad the saved answer, in the same form as
    // last_campus after a load.
    EXPECT_EQ(campus, "CASTRELL STATE UNIVERSITY");

    write_bytes(dir.file("saved"), std::string(4690, 'x'));
    // Put back so that the check after the refused file proves the string was not touched.
    campus = "unchanged";
    EXPECT_EQ(saved_file_campus(dir.file("saved"), campus), SavedFileStatus::wrong_size);
    EXPECT_EQ(campus, "unchanged");
    EXPECT_EQ(saved_file_campus(dir.file("none"), campus), SavedFileStatus::missing);
}

TEST(SaveToDiskette, FailedWriteKeepsTheOldFileAndReportsIt) {
    ScratchFolder dir;
    RecordedServices services;
    DriveFolder a(drive_a, dir.path().string());
    // A file of full size with recognizable content, so a save that emptied or partly overwrote it
    // would show.
    write_bytes(dir.file("saved"), std::string(4691, 'o'));
    reset_application_record();
    set_text(app.last_name, "SMITH");
    R before = app;
    set_write_fault(WriteFault::write);
    EXPECT_FALSE(save_to_diskette(drive_a, app));
    // The error appears while the status box is still open, and the box is closed afterwards in
    // spite of the failure.
    EXPECT_EQ(services.recorder.events,
              (std::vector<std::string>{"status Saving..", "error Cannot create save file",
                                        "close status"}));
    EXPECT_EQ(read_bytes(dir.file("saved")), std::string(4691, 'o'));
    // A failed save must not cost the user the answers in memory either.
    EXPECT_EQ(0, std::memcmp(&app, &before, sizeof app));
    reset_application_record();
}

TEST(SaveToDiskette, SavesTheRecordItIsGivenAndOnlyWithASubmissionTheSubmissionFile) {
    ScratchFolder dir;
    RecordedServices services;
    DriveFolder b(drive_b, dir.path().string());
    reset_application_record();
    set_text(app.last_name, "RUN");  // the run's answers are not what is saved
    // Compared at the end, to show that saving another record neither uses nor changes the run's
    // own answers.
    const R run_answers = app;
    const R record = full_record();
    // An older submission file already on the diskette. The save without a submission must neither
    // replace nor remove it.
    write_bytes(dir.file("ovkapp.dat"), "old record");

    ASSERT_TRUE(save_to_diskette(drive_b, record));
    EXPECT_EQ(read_bytes(dir.file("saved")), as_string(saved_image(record)));
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), "old record");  // untouched without one

    Submission s{};
    s.record.fill('s');
    set_text(s.checksum, "12345");
    // With a submission both files are written, so the saved application is checked again below as
    // well as the submission file.
    ASSERT_TRUE(save_to_diskette(drive_b, record, s));
    const auto expected = submission_file_bytes(s);
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(read_bytes(dir.file("saved")), as_string(saved_image(record)));
    EXPECT_EQ(0, std::memcmp(&app, &run_answers, sizeof app));
    reset_application_record();
}

TEST(SaveToDiskette, DriveWithoutFolderCannotBeSavedTo) {
    RecordedServices services;
    // An empty folder name leaves the drive with no place to write to.
    DriveFolder b(drive_b, "");
    EXPECT_FALSE(save_to_diskette(drive_b, app));
    EXPECT_EQ(services.recorder.count("error Cannot create save file"), 1);
}

namespace {

// A drive B: holding a saved file, and the run's answers set to something else.
struct LoadCase {
    // Declared before the drive because members are built in this order and the drive takes its
    // path from this folder. They are destroyed in reverse, so the drive goes first.
    ScratchFolder dir;
    RecordedServices services;
    DriveFolder b{drive_b, dir.path().string()};
    // The run's answers as they were before the load, for comparison after one that must change
    // nothing.
    R before;
    LoadCase() {
        reset_application_record();
        set_text(app.last_name, "KEPT AS IT WAS");
        // A flag is set along with a text, so a load that clears only one kind of answer is
        // noticed as well.
        app.hs_name_not_listed = 1;
        before = app;
    }
    ~LoadCase() { reset_application_record(); }
    void expect_answers_unchanged() { EXPECT_EQ(0, std::memcmp(&app, &before, sizeof app)); }
    std::vector<std::string>& events() { return services.recorder.events; }
};

// What the recorder notes each time the user is asked for the drive. It appears once in the events
// for each time of asking.
const std::string prompt =
    "prompt Enter the disk drive the application is / saved on and hit <ENTER> / diskette with "
    "the saved application";

}  // namespace

TEST(LoadFromDiskette, EscAtTheDrivePromptLoadsNothing) {
    LoadCase c;
    // There is a good file on the drive, so the failure can come only from leaving the prompt.
    write_bytes(c.dir.file("saved"), as_string(saved_image(full_record())));
    EXPECT_FALSE(load_from_diskette());
    // No drive is queued as a reply, which stands for Esc. The prompt is the only event: no drive
    // is tested and no status box opens.
    EXPECT_EQ(c.events(), std::vector<std::string>{prompt});
    c.expect_answers_unchanged();
}

TEST(LoadFromDiskette, AsksAgainUntilTheDriveCanBeUsed) {
    LoadCase c;
    R saved{};
    set_text(saved.campus, "DUNMERE STATE UNIVERSITY");
    write_bytes(c.dir.file("saved"), as_string(saved_image(saved)));
    c.services.recorder.drives = {drive_a, drive_b};
    // A result other than 0 means that the drive cannot be used. Drive A: fails with 1 and the
    // prompt comes again; drive B: then passes twice, once after the prompt and once just before
    // the load.
    c.services.recorder.drive_checks = {1, 0, 0};
    ASSERT_TRUE(load_from_diskette());
    EXPECT_EQ(c.events(), (std::vector<std::string>{prompt, "check 0", prompt, "check 1", "check 1",
                                                    "status Loading..", "close status"}));
    EXPECT_EQ(std::string(app.campus), "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(std::string(app.last_campus), "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(app.last_name[0], 0);  // the load replaced every answer
    EXPECT_EQ(app.hs_name_not_listed, 0);
}

TEST(LoadFromDiskette, EachFailureShowsItsMessageAndKeepsTheAnswers) {
    struct Case {
        const char* name;
        std::function<void(LoadCase&)> prepare;
        const char* message;
    };
    // A folder in place of the file and a file of the wrong length lead to the same message; only
    // a missing file has its own.
    const Case cases[] = {
        {"no file", [](LoadCase&) {}, "error No save file found"},
        {"too short", [](LoadCase& c) { write_bytes(c.dir.file("saved"), std::string(4690, 'A')); },
         "error Cannot read save file"},
        {"too long", [](LoadCase& c) { write_bytes(c.dir.file("saved"), std::string(4692, 'A')); },
         "error Cannot read save file"},
        {"empty", [](LoadCase& c) { write_bytes(c.dir.file("saved"), ""); },
         "error Cannot read save file"},
        {"a folder", [](LoadCase& c) { fs::create_directory(c.dir.path() / "saved"); },
         "error Cannot read save file"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Built anew for each case, which gives it an empty folder, a clean list of events and
        // fresh answers.
        LoadCase c;
        k.prepare(c);
        c.services.recorder.drives = {drive_b};
        EXPECT_FALSE(load_from_diskette());
        // Both drive tests pass here, so the failure is found only when the file is read. The
        // message therefore comes inside the status box, which is closed after it.
        EXPECT_EQ(c.events(),
                  (std::vector<std::string>{prompt, "check 1", "check 1", "status Loading..",
                                            k.message, "close status"}));
        c.expect_answers_unchanged();
    }
}

TEST(LoadFromDiskette, SecondDriveTestFailing) {
    LoadCase c;
    write_bytes(c.dir.file("saved"), as_string(saved_image(full_record())));
    c.services.recorder.drives = {drive_b};
    // The drive passes the test after the prompt but fails the second one, as when the diskette is
    // taken out in between.
    c.services.recorder.drive_checks = {0, 1};
    EXPECT_FALSE(load_from_diskette());
    // The load gives up before the status box is opened, so there is none to close, and the user
    // is not asked again.
    EXPECT_EQ(c.events(), (std::vector<std::string>{prompt, "check 1", "check 1",
                                                    "error Cannot open the save file"}));
    c.expect_answers_unchanged();
}

TEST(LoadFromDiskette, AsksForTheApplicationDisketteBackUntilItIsThere) {
    LoadCase c;
    R saved{};
    set_text(saved.campus, "ESKAVOL STATE UNIVERSITY");
    write_bytes(c.dir.file("saved"), as_string(saved_image(saved)));
    // Without a hard disk the program looks for its own diskette's mark after the drive is chosen,
    // and a missing mark means that the user has swapped diskettes.
    c.services.recorder.hard_disk = false;
    c.services.recorder.drives = {drive_b};
    // The mark is missing when the swap is tested, and on the first return.
    c.services.recorder.diskette_marks = {false, false, true};
    // The first two zeros let the load begin. On the first return the drive fails, so the mark is
    // not even looked for; on the second the drive works but the mark is missing; on the third
    // both are right.
    c.services.recorder.drive_checks = {0, 0, 1, 0, 0};
    ASSERT_TRUE(load_from_diskette());
    const std::string insert = "insert original application diskette 1";
    // The request to insert the diskette comes three times, and the status box stays open until
    // the last check has succeeded.
    EXPECT_EQ(c.events(),
              (std::vector<std::string>{prompt, "check 1", "mark", "check 1", "status Loading..",
                                        insert, "check 1", insert, "check 1", "mark", insert,
                                        "check 1", "mark", "close status"}));
    EXPECT_EQ(std::string(app.campus), "ESKAVOL STATE UNIVERSITY");
}

TEST(LoadFromDiskette, AsksForTheApplicationDisketteBackAfterAFailedLoadToo) {
    LoadCase c;
    c.services.recorder.hard_disk = false;
    c.services.recorder.drives = {drive_b};
    // The first result shows that the diskette was swapped, the second that it is back at the
    // first request.
    c.services.recorder.diskette_marks = {false, true};
    EXPECT_FALSE(load_from_diskette());
    // The error is shown first and the diskette is asked for afterwards, so a failed load also
    // ends with the program's own diskette in the drive.
    EXPECT_EQ(c.events(), (std::vector<std::string>{prompt, "check 1", "mark", "check 1",
                                                    "status Loading..", "error No save file found",
                                                    "insert original application diskette 1",
                                                    "check 1", "mark", "close status"}));
    c.expect_answers_unchanged();
}
