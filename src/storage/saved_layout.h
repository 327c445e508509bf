// SPDX-License-Identifier: MIT
// The layout of the saved application, slot by slot: where each answer buffer and
// not-listed flag sits in the 4691 bytes and under which name. The program's writer
// and reader and the campus-side file reader all work from these tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "storage/application_record.h"
#include "storage/field_type.h"
#include "storage/member_of.h"

namespace saved_layout {

using Buffer = std::span<char>;

template <auto M>
Buffer member_buffer(typename MemberOf<decltype(M)>::type& owner) {
    return owner.*M;
}

// The answer buffer a slot holds, and that buffer's size in the record: the slot
// calls it to reach the buffer of a record, and the checks below compare the size.
template <typename Owner>
struct BufferOf {
    Buffer (*get)(Owner&);
    std::size_t size;
    Buffer operator()(Owner& owner) const { return get(owner); }
};
template <typename C, typename F>
constexpr std::size_t member_size(F C::*) {
    return sizeof(F);
}
// The buffer a slot belongs to, named by its member pointer.
template <auto M>
inline constexpr BufferOf<typename MemberOf<decltype(M)>::type> buffer{&member_buffer<M>,
                                                                       member_size(M)};

// A text slot: the buffer's text, a zero byte, zero bytes to the end of the slot. An
// answer chosen from a table is kept as the table's text (typed `coded`), not its code.
template <typename Owner>
struct TextSlot {
    std::size_t offset;
    std::size_t size;
    std::string_view name;  // the answer buffer it holds
    BufferOf<Owner> buffer;
    FieldType type = FieldType::plain;  // what its characters mean to a reader
};

using A = ApplicationRecord;
using enum FieldType;
inline constexpr TextSlot<A> scalar_slots[] = {
    {0, 41, "campus", buffer<&A::campus>, coded},
    {41, 41, "alt_campus", buffer<&A::alt_campus>, coded},
    {82, 5, "term_year", buffer<&A::term_year>, yy},
    {87, 24, "term", buffer<&A::term>, coded},
    {111, 2, "payment_method", buffer<&A::payment_method>},
    {113, 2, "fee_waiver_denied", buffer<&A::fee_waiver_denied>, yes_no},
    {115, 2, "fw_born_before_1972", buffer<&A::fw_born_before_1972>, yes_no},
    {117, 2, "fw_veteran", buffer<&A::fw_veteran>, yes_no},
    {119, 2, "fw_orphan_or_ward", buffer<&A::fw_orphan_or_ward>, yes_no},
    {121, 2, "fw_has_dependents", buffer<&A::fw_has_dependents>, yes_no},
    {123, 2, "fw_graduate_student", buffer<&A::fw_graduate_student>, yes_no},
    {125, 2, "fw_married", buffer<&A::fw_married>, yes_no},
    {127, 3, "fw_household_size", buffer<&A::fw_household_size>, whole_number},
    {130, 6, "fw_applicant_income", buffer<&A::fw_applicant_income>, whole_number},
    {136, 3, "fw_family_household_size", buffer<&A::fw_family_household_size>, whole_number},
    {139, 6, "fw_parents_agi", buffer<&A::fw_parents_agi>, whole_number},
    {145, 6, "fw_parents_untaxed", buffer<&A::fw_parents_untaxed>, whole_number},
    {151, 26, "fw_signature", buffer<&A::fw_signature>},
    {177, 26, "last_name", buffer<&A::last_name>},
    {203, 18, "middle_name", buffer<&A::middle_name>},
    {221, 16, "first_name", buffer<&A::first_name>},
    {237, 12, "ssn", buffer<&A::ssn>},
    {249, 2, "sex", buffer<&A::sex>},
    {251, 39, "ethnicity", buffer<&A::ethnicity>, coded},
    {290, 16, "tribe", buffer<&A::tribe>},
    {306, 9, "birth_date", buffer<&A::birth_date>, birthday},
    {315, 33, "other_names", buffer<&A::other_names>},
    {348, 33, "street", buffer<&A::street>},
    {381, 26, "city", buffer<&A::city>},
    {407, 3, "state", buffer<&A::state>},
    {410, 6, "zip", buffer<&A::zip>},
    {416, 5, "zip4", buffer<&A::zip4>},
    {421, 15, "home_phone", buffer<&A::home_phone>},
    {436, 15, "message_phone", buffer<&A::message_phone>},
    {451, 2, "state_resident", buffer<&A::state_resident>, yes_no},
    {453, 7, "stay_began", buffer<&A::stay_began>, mmddyy},
    {460, 16, "county", buffer<&A::county>, coded},
    {476, 2, "us_resident", buffer<&A::us_resident>, yes_no},
    {478, 16, "residence_state", buffer<&A::residence_state>, coded},
    // 494: marker of residence_state_not_listed
    {496, 29, "residence_country", buffer<&A::residence_country>, coded},
    {525, 20, "citizenship", buffer<&A::citizenship>, coded},
    {545, 29, "citizenship_country", buffer<&A::citizenship_country>, coded},
    {574, 2, "born_in_state", buffer<&A::born_in_state>, yes_no},
    {576, 26, "birth_place", buffer<&A::birth_place>},
    // 602: two reserved zero bytes
    {604, 5, "prior1_from", buffer<&A::prior1_from>, mmyy},
    {609, 5, "prior1_to", buffer<&A::prior1_to>, mmyy},
    {614, 26, "prior1_where", buffer<&A::prior1_where>},
    {640, 26, "prior1_with", buffer<&A::prior1_with>},
    {666, 5, "prior2_from", buffer<&A::prior2_from>, mmyy},
    {671, 5, "prior2_to", buffer<&A::prior2_to>, mmyy},
    {676, 26, "prior2_where", buffer<&A::prior2_where>},
    {702, 26, "prior2_with", buffer<&A::prior2_with>},
    {728, 2, "has_license", buffer<&A::has_license>, yes_no},
    {730, 3, "license_state", buffer<&A::license_state>},
    {733, 6, "license_date", buffer<&A::license_date>, mmyy},
    {739, 11, "license_number", buffer<&A::license_number>},
    {750, 2, "registered_to_vote", buffer<&A::registered_to_vote>, yes_no},
    {752, 3, "vote_state", buffer<&A::vote_state>},
    {755, 6, "vote_registered", buffer<&A::vote_registered>, mmyy},
    {761, 6, "vote_last_voted", buffer<&A::vote_last_voted>, mmyy},
    {767, 2, "military", buffer<&A::military>, yes_no},
    {769, 6, "military_joined", buffer<&A::military_joined>, mmyy},
    {775, 3, "military_state", buffer<&A::military_state>},
    {778, 6, "military_separated", buffer<&A::military_separated>, mmyy},
    {784, 3, "vehicle1_state", buffer<&A::vehicle1_state>},
    {787, 6, "vehicle1_date", buffer<&A::vehicle1_date>, mmyy},
    {793, 3, "vehicle2_state", buffer<&A::vehicle2_state>},
    {796, 6, "vehicle2_date", buffer<&A::vehicle2_date>, mmyy},
    {802, 3, "tax1_state", buffer<&A::tax1_state>},
    {805, 3, "tax1_year", buffer<&A::tax1_year>, yy},
    {808, 3, "tax2_state", buffer<&A::tax2_state>},
    {811, 3, "tax2_year", buffer<&A::tax2_year>, yy},
    {814, 3, "tax3_state", buffer<&A::tax3_state>},
    {817, 3, "tax3_year", buffer<&A::tax3_year>, yy},
    {820, 2, "dependent_student", buffer<&A::dependent_student>, yes_no},
    {822, 21, "income", buffer<&A::income>, coded},
    {843, 3, "family_size", buffer<&A::family_size>, whole_number},
    {846, 18, "mother_education", buffer<&A::mother_education>, coded},
    {864, 18, "father_education", buffer<&A::father_education>, coded},
    // 882: the four general education rows
    {1138, 2, "in_high_school", buffer<&A::in_high_school>, yes_no},
    {1140, 29, "student_level", buffer<&A::student_level>, coded},
    {1169, 46, "major", buffer<&A::major>, coded},
    {1215, 46, "alt_major", buffer<&A::alt_major>, coded},
    {1261, 41, "credential_interest", buffer<&A::credential_interest>, coded},
    {1302, 38, "credential", buffer<&A::credential>, coded},
    {1340, 2, "first_application", buffer<&A::first_application>, yes_no},
    {1342, 24, "prev_app_term", buffer<&A::prev_app_term>, coded},
    {1366, 24, "last_term_attended", buffer<&A::last_term_attended>, coded},
    {1390, 3, "prev_app_year", buffer<&A::prev_app_year>, yy},
    {1393, 3, "last_term_year", buffer<&A::last_term_year>, yy},
    {1396, 2, "attended_other_college", buffer<&A::attended_other_college>, yes_no},
    {1398, 2, "ncaa_interest", buffer<&A::ncaa_interest>, yes_no},
    {1400, 2, "armed_forces", buffer<&A::armed_forces>, yes_no},
    {1402, 2, "special_services", buffer<&A::special_services>, yes_no},
    {1404, 2, "eop_apply", buffer<&A::eop_apply>, yes_no},
    {1406, 6, "eop_family_income", buffer<&A::eop_family_income>, whole_number},
    {1412, 3, "eop_family_size", buffer<&A::eop_family_size>, whole_number},
    {1415, 2, "single_parent", buffer<&A::single_parent>, yes_no},
    {1417, 31, "eop_prev_campus", buffer<&A::eop_prev_campus>, coded},
    {1448, 31, "eops_prev_college", buffer<&A::eops_prev_college>, coded},
    // 1479: marker of eops_college_not_listed
    {1481, 18, "hs_state", buffer<&A::hs_state>, coded},
    // 1499: marker of hs_state_not_listed
    {1501, 21, "hs_city", buffer<&A::hs_city>},
    // 1522: marker of hs_city_not_listed
    {1524, 31, "hs_name", buffer<&A::hs_name>},
    // 1555: marker of hs_name_not_listed
    {1557, 5, "hs_grad_date", buffer<&A::hs_grad_date>, mmyy},
    {1562, 4, "hs_gpa", buffer<&A::hs_gpa>, gpa},
    {1566, 5, "act_date", buffer<&A::act_date>, mmyy},
    {1571, 3, "act_english", buffer<&A::act_english>, whole_number},
    {1574, 3, "act_math", buffer<&A::act_math>, whole_number},
    {1577, 3, "act_reading", buffer<&A::act_reading>, whole_number},
    {1580, 3, "act_science", buffer<&A::act_science>, whole_number},
    {1583, 3, "act_composite", buffer<&A::act_composite>, whole_number},
    {1586, 5, "sat_date", buffer<&A::sat_date>, mmyy},
    {1591, 4, "sat_verbal", buffer<&A::sat_verbal>, whole_number},
    {1595, 4, "sat_math", buffer<&A::sat_math>, whole_number},
    {1599, 3, "sat_tswe", buffer<&A::sat_tswe>, whole_number},
    {1602, 5, "toefl_date", buffer<&A::toefl_date>, mmyy},
    {1607, 4, "toefl_score", buffer<&A::toefl_score>, whole_number},
    {1611, 5, "toefl_essay_date", buffer<&A::toefl_essay_date>, mmyy},
    {1616, 3, "toefl_section1", buffer<&A::toefl_section1>, whole_number},
    {1619, 3, "toefl_section2", buffer<&A::toefl_section2>, whole_number},
    {1622, 3, "toefl_section3", buffer<&A::toefl_section3>, whole_number},
    {1625, 4, "toefl_total", buffer<&A::toefl_total>, whole_number},
    {1629, 2, "toefl_twe", buffer<&A::toefl_twe>, whole_number},
    // 1631: the 45 preparatory course rows, then 70 reserved zero bytes
    // 3276: the colleges rows and their not-listed characters
    {3703, 2, "eligible_to_reenroll", buffer<&A::eligible_to_reenroll>, yes_no},
    {3705, 6, "college_gpa", buffer<&A::college_gpa>, gpa},
    // 3711: the current course rows, 4186: the planned course rows
    {4661, 2, "housing_interest", buffer<&A::housing_interest>, yes_no},
    {4663, 2, "financial_aid", buffer<&A::financial_aid>, yes_no},
    {4665, 26, "signature", buffer<&A::signature>},
};

// The five not-listed markers: "Y" and a zero byte when set, two zero bytes when clear.
struct MarkerSlot {
    std::size_t offset;
    std::string_view name;  // the flag it holds
    std::uint16_t A::*flag;
};
inline constexpr MarkerSlot marker_slots[] = {
    {494, "residence_state_not_listed", &A::residence_state_not_listed},
    {1479, "eops_college_not_listed", &A::eops_college_not_listed},
    {1499, "hs_state_not_listed", &A::hs_state_not_listed},
    {1522, "hs_city_not_listed", &A::hs_city_not_listed},
    {1555, "hs_name_not_listed", &A::hs_name_not_listed},
};

inline constexpr std::size_t ge_offset = 882;
inline constexpr std::size_t ge_row_size = 64;
struct GeRow {
    std::string_view name;
    GeCourse A::*row;
};
inline constexpr GeRow ge_rows[] = {
    {"ge_oral", &A::ge_oral},
    {"ge_written", &A::ge_written},
    {"ge_critical", &A::ge_critical},
    {"ge_quantitative", &A::ge_quantitative},
};
inline constexpr TextSlot<GeCourse> ge_slots[] = {
    {0, 26, "institution", buffer<&GeCourse::institution>, coded},
    {26, 8, "term", buffer<&GeCourse::term>, coded},
    {34, 3, "year", buffer<&GeCourse::year>, yy},
    {37, 21, "course", buffer<&GeCourse::course>},
    {58, 3, "units", buffer<&GeCourse::units>, whole_number},
    {61, 3, "grade", buffer<&GeCourse::grade>},
};

inline constexpr std::size_t prep_offset = 1631;
inline constexpr std::size_t prep_row_size = 35;
inline constexpr TextSlot<PrepCourse> prep_slots[] = {
    {0, 3, "level", buffer<&PrepCourse::level>},
    {3, 26, "title", buffer<&PrepCourse::title>},
    {29, 2, "sem1_grade", buffer<&PrepCourse::sem1_grade>},
    {31, 2, "sem2_grade", buffer<&PrepCourse::sem2_grade>},
    {33, 2, "honors", buffer<&PrepCourse::honors>},
};

// A grid of college rows: where its rows start, their size, where the row's 16-bit
// institution_confirmed sits, and the not-listed characters after the rows.
struct Grid {
    std::size_t offset;
    std::size_t row_size;
    std::size_t confirmed_offset;
    std::size_t not_listed_offset;
    std::size_t first_grid_row;
    std::string_view name;  // the rows it holds
};

inline constexpr Grid colleges_grid{3276, 70, 68, 3696, first_college_grid_row, "colleges"};
inline constexpr TextSlot<CollegeAttended> college_slots[] = {
    {0, 2, "institution_checked", buffer<&CollegeAttended::institution_checked>},
    {2, 6, "reserved", buffer<&CollegeAttended::reserved>},
    {8, 31, "name", buffer<&CollegeAttended::name>},
    {39, 6, "from_date", buffer<&CollegeAttended::from_date>, mmyy},
    {45, 6, "to_date", buffer<&CollegeAttended::to_date>, mmyy},
    {51, 4, "units", buffer<&CollegeAttended::units>, whole_number},
    {55, 2, "term_system", buffer<&CollegeAttended::term_system>},
    {57, 5, "degree", buffer<&CollegeAttended::degree>, coded},
    {62, 6, "degree_date", buffer<&CollegeAttended::degree_date>, mmyy},
};

inline constexpr Grid current_grid{3711, 78, 76, 4179, first_current_grid_row, "current_courses"};
inline constexpr Grid planned_grid{4186, 78, 76, 4654, first_planned_grid_row, "planned_courses"};
inline constexpr TextSlot<CollegeCourse> course_slots[] = {
    {0, 2, "institution_checked", buffer<&CollegeCourse::institution_checked>},
    {2, 7, "reserved", buffer<&CollegeCourse::reserved>},
    {9, 26, "college", buffer<&CollegeCourse::college>},
    {35, 7, "term", buffer<&CollegeCourse::term>, coded},
    {42, 5, "year", buffer<&CollegeCourse::year>, yy},
    {47, 26, "title", buffer<&CollegeCourse::title>},
    {73, 3, "units", buffer<&CollegeCourse::units>, whole_number},
};

// The record's buffers have the sizes the file gives them, so that a slip in the
// record is a build error: every slot is exactly as wide as its buffer, but a
// general-education course's institution, whose 27-byte buffer the file cuts to 25
// characters and its zero byte.
template <typename Owner, std::size_t N>
constexpr bool slots_fit_buffers(const TextSlot<Owner> (&slots)[N], std::string_view cut = {},
                                 std::size_t cut_to = 0) {
    for (const TextSlot<Owner>& s : slots) {
        const std::size_t want = s.name == cut ? cut_to : s.buffer.size;
        if (s.size != want) return false;
    }
    return true;
}
static_assert(slots_fit_buffers(scalar_slots), "an answer buffer is not as wide as its slot");
static_assert(slots_fit_buffers(ge_slots, "institution", 26) &&
                  member_size(&GeCourse::institution) == 27,
              "a general-education course's buffer is not as wide as its slot");
static_assert(slots_fit_buffers(prep_slots), "a prep course's buffer is not as wide as its slot");
static_assert(slots_fit_buffers(college_slots), "a college's buffer is not as wide as its slot");
static_assert(slots_fit_buffers(course_slots), "a course's buffer is not as wide as its slot");
// The rows of each grid fill their slots exactly, up to the row's confirmation.
template <typename Owner, std::size_t N>
constexpr std::size_t slots_end(const TextSlot<Owner> (&slots)[N]) {
    return slots[N - 1].offset + slots[N - 1].size;
}
static_assert(slots_end(college_slots) == colleges_grid.confirmed_offset);
static_assert(slots_end(course_slots) == current_grid.confirmed_offset &&
              current_grid.confirmed_offset == planned_grid.confirmed_offset);
static_assert(slots_end(prep_slots) == prep_row_size && slots_end(ge_slots) == ge_row_size);

}  // namespace saved_layout
