// SPDX-License-Identifier: MIT
// The layout of the submission record "ovkapp.dat": every field's offset, width, the
// answer it is made from, how its characters are made from the answer and, for a coded
// answer, the table its code comes from. The program's writer is one loop over these
// tables and the campus-side file reader decodes the record with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "storage/application_record.h"
#include "storage/field_type.h"
#include "storage/member_of.h"

namespace submission_layout {

// How a field's characters are made from its answer.
enum class FieldSource {
    typed,            // the answer as typed, cut to the field
    code,             // the code of the answer in `table`
    listed_code,      // the same, or "999999" when the answer was typed in as not listed
    term_code,        // the code of the answer in the campus's term table
    major_code,       // the code of the answer in the campus's majors file, right-aligned
    alt_major_code,   // the same for an answer that may be left empty
    income_code,      // the code in "INCOMED.TXT" for a dependent student, else "INCOMEI.TXT"
    school_code,      // the code of the school in "HS.TXT"; only for schools of the home state
    institution,      // the code of the college in "CC.TXT" when the row's box is checked
    named_row_code,   // the code of the answer in `table` when the row names a college
    given_code,       // the code of the answer in `table` when it does not begin with a blank
    degree_mark,      // "3" for a (BS) major, "2" for a (BA) one, else "0"
    alt_degree_mark,  // "0" for a (BS) alternate major, "1" for a (BA) one, else blank
    version,          // the program's version text
    year,             // the last two digits of the year
};

// The code written for an answer that is not in its table.
inline constexpr std::string_view not_listed_code = "999999";

// The answer buffer a field is made from: its text, and the buffer itself for the
// code lookups, which cut its trailing blanks in place.
template <typename Owner>
struct Answer {
    std::string_view (*read)(const Owner&) = nullptr;
    std::span<char> (*buffer)(Owner&) = nullptr;

    constexpr Answer() = default;
    constexpr Answer(std::nullptr_t) {}
    constexpr Answer(std::string_view (*r)(const Owner&), std::span<char> (*b)(Owner&))
        : read(r), buffer(b) {}
    std::string_view operator()(const Owner& owner) const { return read(owner); }
    friend constexpr bool operator==(const Answer& a, std::nullptr_t) { return a.read == nullptr; }
};

template <auto M>
std::string_view answer_text(const typename MemberOf<decltype(M)>::type& owner) {
    const auto& buffer = owner.*M;
    return std::string_view(buffer, strnlen(buffer, sizeof buffer));
}
template <auto M>
std::span<char> answer_buffer(typename MemberOf<decltype(M)>::type& owner) {
    return owner.*M;
}

// The answer buffer named by its member pointer; its text is its characters up to the
// terminator.
template <auto M>
inline constexpr Answer<typename MemberOf<decltype(M)>::type> text{&answer_text<M>,
                                                                   &answer_buffer<M>};

// One field of the record, or of a row whose answers are an `Owner`.
template <typename Owner>
struct RecordField {
    std::size_t offset;  // within the record or, for a row's field, within the row
    std::size_t width;
    std::string_view name;
    Answer<Owner> answer;               // the answer it is made from
    FieldType type = FieldType::plain;  // what its characters mean to a reader
    FieldSource source = FieldSource::typed;
    std::string_view table = {};  // the code table of a code field
    // The flag that says the answer was typed in as not listed.
    std::uint16_t Owner::*not_listed = nullptr;
};

using enum FieldSource;
using enum FieldType;
using A = ApplicationRecord;

inline constexpr RecordField<A> record_fields[] = {
    {0, 4, "version", nullptr, plain, version},
    {4, 1, "payment_method", text<&A::payment_method>},
    {5, 1, "fw_born_before_1972", text<&A::fw_born_before_1972>, yes_no},
    {6, 1, "fw_veteran", text<&A::fw_veteran>, yes_no},
    {7, 1, "fw_orphan_or_ward", text<&A::fw_orphan_or_ward>, yes_no},
    {8, 1, "fw_has_dependents", text<&A::fw_has_dependents>, yes_no},
    {9, 1, "fw_graduate_student", text<&A::fw_graduate_student>, yes_no},
    {10, 1, "fw_married", text<&A::fw_married>, yes_no},
    {11, 2, "fw_household_size", text<&A::fw_household_size>, whole_number},
    {13, 5, "fw_applicant_income", text<&A::fw_applicant_income>, whole_number},
    {18, 2, "fw_family_household_size", text<&A::fw_family_household_size>, whole_number},
    {20, 5, "fw_parents_agi", text<&A::fw_parents_agi>, whole_number},
    {25, 5, "fw_parents_untaxed", text<&A::fw_parents_untaxed>, whole_number},
    {30, 25, "fw_signature", text<&A::fw_signature>},
    {55, 2, "campus", text<&A::campus>, coded, code, "CAMPUS.TXT"},
    {57, 2, "alt_campus", text<&A::alt_campus>, coded, code, "CAMPUS.TXT"},
    {59, 2, "term_year", text<&A::term_year>, yy, year},
    {61, 1, "term", text<&A::term>, coded, term_code},
    {62, 25, "last_name", text<&A::last_name>},
    {87, 15, "middle_name", text<&A::middle_name>},
    {102, 15, "first_name", text<&A::first_name>},
    {117, 9, "ssn", text<&A::ssn>},
    {126, 1, "sex", text<&A::sex>},
    {127, 1, "ethnicity", text<&A::ethnicity>, coded, code, "ETHNIC.TXT"},
    {128, 15, "tribe", text<&A::tribe>},
    {143, 6, "birth_date", text<&A::birth_date>, birthday},
    {149, 32, "other_names", text<&A::other_names>},
    {181, 25, "street", text<&A::street>},
    {206, 25, "city", text<&A::city>},
    {231, 2, "state", text<&A::state>},
    {233, 5, "zip", text<&A::zip>},
    {238, 4, "zip4", text<&A::zip4>},
    {242, 10, "home_phone", text<&A::home_phone>},
    {252, 10, "message_phone", text<&A::message_phone>},
    {262, 1, "born_in_state", text<&A::born_in_state>, yes_no},
    {263, 25, "birth_place", text<&A::birth_place>},
    {288, 1, "state_resident", text<&A::state_resident>, yes_no},
    {289, 6, "stay_began", text<&A::stay_began>, mmddyy},
    {295, 2, "county", text<&A::county>, coded, code, "COUNTY.TXT"},
    {297, 1, "us_resident", text<&A::us_resident>, yes_no},
    {298, 4, "residence_state", text<&A::residence_state>, coded, code, "STATE.TXT"},
    {302, 4, "residence_country", text<&A::residence_country>, coded, code, "COUNTRY.TXT"},
    {306, 1, "citizenship", text<&A::citizenship>, coded, code, "CITIZEN.TXT"},
    {307, 4, "citizenship_country", text<&A::citizenship_country>, coded, code, "COUNTRY.TXT"},
    {311, 4, "prior1_from", text<&A::prior1_from>, mmyy},
    {315, 4, "prior1_to", text<&A::prior1_to>, mmyy},
    {319, 25, "prior1_where", text<&A::prior1_where>},
    {344, 25, "prior1_with", text<&A::prior1_with>},
    {369, 4, "prior2_from", text<&A::prior2_from>, mmyy},
    {373, 4, "prior2_to", text<&A::prior2_to>, mmyy},
    {377, 25, "prior2_where", text<&A::prior2_where>},
    {402, 25, "prior2_with", text<&A::prior2_with>},
    {427, 1, "has_license", text<&A::has_license>, yes_no},
    {428, 2, "license_state", text<&A::license_state>},
    {430, 4, "license_date", text<&A::license_date>, mmyy},
    {434, 10, "license_number", text<&A::license_number>},
    {444, 1, "registered_to_vote", text<&A::registered_to_vote>, yes_no},
    {445, 2, "vote_state", text<&A::vote_state>},
    {447, 4, "vote_registered", text<&A::vote_registered>, mmyy},
    {451, 4, "vote_last_voted", text<&A::vote_last_voted>, mmyy},
    {455, 1, "military", text<&A::military>, yes_no},
    {456, 4, "military_joined", text<&A::military_joined>, mmyy},
    {460, 2, "military_state", text<&A::military_state>},
    {462, 4, "military_separated", text<&A::military_separated>, mmyy},
    {466, 2, "vehicle1_state", text<&A::vehicle1_state>},
    {468, 4, "vehicle1_date", text<&A::vehicle1_date>, mmyy},
    {472, 2, "vehicle2_state", text<&A::vehicle2_state>},
    {474, 4, "vehicle2_date", text<&A::vehicle2_date>, mmyy},
    {478, 2, "tax1_state", text<&A::tax1_state>},
    {480, 2, "tax1_year", text<&A::tax1_year>, yy},
    {482, 2, "tax2_state", text<&A::tax2_state>},
    {484, 2, "tax2_year", text<&A::tax2_year>, yy},
    {486, 2, "tax3_state", text<&A::tax3_state>},
    {488, 2, "tax3_year", text<&A::tax3_year>, yy},
    {490, 1, "student_level", text<&A::student_level>, coded, code, "STULEVEL.TXT"},
    {491, 6, "major", text<&A::major>, coded, major_code},
    {497, 1, "major_degree", text<&A::major>, coded, degree_mark},
    {498, 6, "alt_major", text<&A::alt_major>, coded, alt_major_code},
    {504, 1, "alt_major_degree", text<&A::alt_major>, coded, alt_degree_mark},
    {505, 1, "credential_interest", text<&A::credential_interest>, coded, code, "CRED.TXT"},
    {506, 3, "credential", text<&A::credential>, coded, code, "CRED_CD.TXT"},
    {509, 2, "prev_app_year", text<&A::prev_app_year>, yy},
    {511, 1, "prev_app_term", text<&A::prev_app_term>, coded, code, "TRM_QUA.TXT"},
    {512, 2, "last_term_year", text<&A::last_term_year>, yy},
    {514, 1, "last_term_attended", text<&A::last_term_attended>, coded, code, "TRM_QUA.TXT"},
    {515, 1, "ncaa_interest", text<&A::ncaa_interest>, yes_no},
    {516, 1, "armed_forces", text<&A::armed_forces>, yes_no},
    {517, 1, "special_services", text<&A::special_services>, yes_no},
    {518, 1, "eop_apply", text<&A::eop_apply>, yes_no},
    {519, 5, "eop_family_income", text<&A::eop_family_income>, whole_number},
    {524, 2, "eop_family_size", text<&A::eop_family_size>, whole_number},
    {526, 1, "single_parent", text<&A::single_parent>, yes_no},
    {527, 6, "eop_prev_campus", text<&A::eop_prev_campus>, coded, code, "EOP_OVK.TXT"},
    {533, 6, "eops_prev_college", text<&A::eops_prev_college>, coded, listed_code, "EOP_CC.TXT",
     &A::eops_college_not_listed},
    {539, 1, "dependent_student", text<&A::dependent_student>, yes_no},
    {540, 2, "income", text<&A::income>, coded, income_code},
    {542, 2, "family_size", text<&A::family_size>, whole_number},
    {544, 1, "mother_education", text<&A::mother_education>, coded, code, "PARENTS.TXT"},
    {545, 1, "father_education", text<&A::father_education>, coded, code, "PARENTS.TXT"},
    {546, 4, "hs_state", text<&A::hs_state>, coded, code, "STATE.TXT"},
    {550, 6, "hs_code", text<&A::hs_name>, coded, school_code, "HS.TXT", &A::hs_name_not_listed},
    {556, 32, "hs_name", text<&A::hs_name>},
    {588, 25, "hs_city", text<&A::hs_city>},
    {613, 4, "hs_grad_date", text<&A::hs_grad_date>, mmyy},
    {617, 3, "hs_gpa", text<&A::hs_gpa>, gpa},
    {620, 4, "act_date", text<&A::act_date>, mmyy},
    {624, 2, "act_english", text<&A::act_english>, whole_number},
    {626, 2, "act_math", text<&A::act_math>, whole_number},
    {628, 2, "act_reading", text<&A::act_reading>, whole_number},
    {630, 2, "act_science", text<&A::act_science>, whole_number},
    {632, 2, "act_composite", text<&A::act_composite>, whole_number},
    {634, 4, "sat_date", text<&A::sat_date>, mmyy},
    {638, 3, "sat_verbal", text<&A::sat_verbal>, whole_number},
    {641, 3, "sat_math", text<&A::sat_math>, whole_number},
    {644, 2, "sat_tswe", text<&A::sat_tswe>, whole_number},
    {646, 4, "toefl_date", text<&A::toefl_date>, mmyy},
    {650, 3, "toefl_score", text<&A::toefl_score>, whole_number},
    {653, 4, "toefl_essay_date", text<&A::toefl_essay_date>, mmyy},
    {657, 2, "toefl_section1", text<&A::toefl_section1>, whole_number},
    {659, 2, "toefl_section2", text<&A::toefl_section2>, whole_number},
    {661, 2, "toefl_section3", text<&A::toefl_section3>, whole_number},
    {663, 3, "toefl_total", text<&A::toefl_total>, whole_number},
    {666, 1, "toefl_twe", text<&A::toefl_twe>, whole_number},
    // 667 to 2466: rows (below)
    {2463, 1, "eligible_to_reenroll", text<&A::eligible_to_reenroll>, yes_no},
    {2464, 3, "college_gpa", text<&A::college_gpa>, gpa},
    // 2467 to 3198: rows (below)
    {3199, 1, "housing_interest", text<&A::housing_interest>, yes_no},
    {3200, 1, "financial_aid", text<&A::financial_aid>, yes_no},
    {3201, 25, "signature", text<&A::signature>},
};

inline constexpr RecordField<PrepCourse> prep_row_fields[] = {
    {0, 2, "level", text<&PrepCourse::level>},
    {2, 25, "title", text<&PrepCourse::title>},
    {27, 1, "sem1_grade", text<&PrepCourse::sem1_grade>},
    {28, 1, "sem2_grade", text<&PrepCourse::sem2_grade>},
    {29, 1, "honors", text<&PrepCourse::honors>},
};

inline constexpr RecordField<GeCourse> ge_row_fields[] = {
    {0, 6, "institution", text<&GeCourse::institution>, coded, code, "CC.TXT"},
    {6, 1, "term", text<&GeCourse::term>, coded, code, "TRM_QUA.TXT"},
    {7, 2, "year", text<&GeCourse::year>, yy},
    {9, 20, "course", text<&GeCourse::course>},
    {29, 1, "units", text<&GeCourse::units>, whole_number},
    {30, 2, "grade", text<&GeCourse::grade>},
};

inline constexpr RecordField<CollegeAttended> college_row_fields[] = {
    {0, 6, "institution_code", text<&CollegeAttended::name>, coded, institution, "CC.TXT"},
    {6, 30, "name", text<&CollegeAttended::name>},
    {36, 4, "from_date", text<&CollegeAttended::from_date>, mmyy},
    {40, 4, "to_date", text<&CollegeAttended::to_date>, mmyy},
    {44, 3, "units", text<&CollegeAttended::units>, whole_number},
    {47, 1, "term_system", text<&CollegeAttended::term_system>},
    {48, 1, "degree", text<&CollegeAttended::degree>, coded, named_row_code, "SDEGREE.TXT"},
    {49, 4, "degree_date", text<&CollegeAttended::degree_date>, mmyy},
};

inline constexpr RecordField<CollegeCourse> course_row_fields[] = {
    {0, 6, "institution_code", text<&CollegeCourse::college>, coded, institution, "CC.TXT"},
    {6, 25, "college", text<&CollegeCourse::college>},
    {31, 1, "term", text<&CollegeCourse::term>, coded, given_code, "TRM_QUA.TXT"},
    {32, 2, "year", text<&CollegeCourse::year>, yy},
    {34, 25, "title", text<&CollegeCourse::title>},
    {59, 2, "units", text<&CollegeCourse::units>, whole_number},
};

// The first row of a grid of the application (an array of rows, or a single row).
template <auto M>
auto* first_row(A& app) {
    if constexpr (std::is_array_v<std::remove_reference_t<decltype(app.*M)>>)
        return &(app.*M)[0];
    else
        return &(app.*M);
}

// A grid row whose institution has no not-listed flag.
inline constexpr std::size_t no_grid_row = static_cast<std::size_t>(-1);

// A run of rows of one layout, and the rows of the application they are made from.
template <typename Row>
struct RecordRows {
    std::size_t offset;
    std::size_t count;
    std::size_t row_size;
    std::string_view name;
    std::span<const RecordField<Row>> fields;
    Row* (*rows)(A&);
    // The grid row number of the first row, for its institution's not-listed flag.
    std::size_t first_grid_row = no_grid_row;
};

inline constexpr std::tuple record_rows{
    RecordRows<PrepCourse>{667, 45, 30, "prep_courses", prep_row_fields,
                           first_row<&A::prep_courses>},
    RecordRows<GeCourse>{2017, 1, 32, "ge_oral", ge_row_fields, first_row<&A::ge_oral>},
    RecordRows<GeCourse>{2049, 1, 32, "ge_written", ge_row_fields, first_row<&A::ge_written>},
    RecordRows<GeCourse>{2081, 1, 32, "ge_critical", ge_row_fields, first_row<&A::ge_critical>},
    RecordRows<GeCourse>{2113, 1, 32, "ge_quantitative", ge_row_fields,
                         first_row<&A::ge_quantitative>},
    RecordRows<CollegeAttended>{2145, 6, 53, "colleges", college_row_fields,
                                first_row<&A::colleges>, first_college_grid_row},
    RecordRows<CollegeCourse>{2467, 6, 61, "current_courses", course_row_fields,
                              first_row<&A::current_courses>, first_current_grid_row},
    RecordRows<CollegeCourse>{2833, 6, 61, "planned_courses", course_row_fields,
                              first_row<&A::planned_courses>, first_planned_grid_row},
};

// Calls `visit` with each run of rows, in the order of their offsets.
template <typename Visit>
constexpr void for_each_rows(Visit&& visit) {
    std::apply([&](const auto&... rows) { (visit(rows), ...); }, record_rows);
}

// A field whose characters come from a table is read back as a code, and only such a
// field: its type column and its source agree.
template <typename Owner>
constexpr bool types_match_sources(std::span<const RecordField<Owner>> fields) {
    for (const RecordField<Owner>& f : fields) {
        const bool from_table = f.source != typed && f.source != version && f.source != year;
        if (from_table != (f.type == coded)) return false;
    }
    return true;
}
static_assert(types_match_sources<A>(record_fields) &&
                  types_match_sources<PrepCourse>(prep_row_fields) &&
                  types_match_sources<GeCourse>(ge_row_fields) &&
                  types_match_sources<CollegeAttended>(college_row_fields) &&
                  types_match_sources<CollegeCourse>(course_row_fields),
              "a field read from a table is not typed as a code, or the other way round");

// The field of that name, found while the program is compiled: a name that is not in
// the table does not compile.
template <typename Owner>
consteval RecordField<Owner> field_named(std::span<const RecordField<Owner>> fields,
                                         std::string_view name) {
    for (const RecordField<Owner>& f : fields)
        if (f.name == name) return f;
    throw "no field of that name";
}

consteval RecordField<A> record_field(std::string_view name) {
    return field_named<A>(record_fields, name);
}

}  // namespace submission_layout
