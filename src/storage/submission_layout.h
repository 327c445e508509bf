// SPDX-License-Identifier: MIT
// The layout of the submission record "ovkapp.dat": every field's offset, width, the
// answer it is made from and, for a coded answer, the table its code comes from. The
// program builds the record from these tables and the campus-side file reader decodes
// it with them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace submission_layout {

// What a field's characters are.
enum class FieldSource {
    typed,        // the answer as typed
    code,         // the code of the answer in `table`
    term_code,    // the code of the answer in the campus's term table
    major_code,   // the code of the answer in the campus's majors file, right-aligned
    income_code,  // the code in "INCOMED.TXT" for a dependent student, else "INCOMEI.TXT"
    school_code,  // the code of the school in "HS.TXT"; only for schools of the home state
    institution,  // the code of the college in "CC.TXT" when the row's box is checked
    degree_mark,  // "2"/"3" (or "1"/"0") for a bachelor's major, from the major's text
    version,      // the program's version text
    year,         // the last two digits of the year
};

// The code written for an answer that is not in its table.
inline constexpr std::string_view not_listed_code = "999999";

struct RecordField {
    std::size_t offset;  // within the record or, for a row's field, within the row
    std::size_t width;
    std::string_view name;  // the answer it comes from
    FieldSource source = FieldSource::typed;
    std::string_view table = {};  // the code table of a code field
};

using enum FieldSource;

inline constexpr RecordField record_fields[] = {
    {0, 4, "version", version},
    {4, 1, "payment_method"},
    {5, 1, "fw_born_before_1972"},
    {6, 1, "fw_veteran"},
    {7, 1, "fw_orphan_or_ward"},
    {8, 1, "fw_has_dependents"},
    {9, 1, "fw_graduate_student"},
    {10, 1, "fw_married"},
    {11, 2, "fw_household_size"},
    {13, 5, "fw_applicant_income"},
    {18, 2, "fw_family_household_size"},
    {20, 5, "fw_parents_agi"},
    {25, 5, "fw_parents_untaxed"},
    {30, 25, "fw_signature"},
    {55, 2, "campus", code, "CAMPUS.TXT"},
    {57, 2, "alt_campus", code, "CAMPUS.TXT"},
    {59, 2, "term_year", year},
    {61, 1, "term", term_code},
    {62, 25, "last_name"},
    {87, 15, "middle_name"},
    {102, 15, "first_name"},
    {117, 9, "ssn"},
    {126, 1, "sex"},
    {127, 1, "ethnicity", code, "ETHNIC.TXT"},
    {128, 15, "tribe"},
    {143, 6, "birth_date"},
    {149, 32, "other_names"},
    {181, 25, "street"},
    {206, 25, "city"},
    {231, 2, "state"},
    {233, 5, "zip"},
    {238, 4, "zip4"},
    {242, 10, "home_phone"},
    {252, 10, "message_phone"},
    {262, 1, "born_in_state"},
    {263, 25, "birth_place"},
    {288, 1, "state_resident"},
    {289, 6, "stay_began"},
    {295, 2, "county", code, "COUNTY.TXT"},
    {297, 1, "us_resident"},
    {298, 4, "residence_state", code, "STATE.TXT"},
    {302, 4, "residence_country", code, "COUNTRY.TXT"},
    {306, 1, "citizenship", code, "CITIZEN.TXT"},
    {307, 4, "citizenship_country", code, "COUNTRY.TXT"},
    {311, 4, "prior1_from"},
    {315, 4, "prior1_to"},
    {319, 25, "prior1_where"},
    {344, 25, "prior1_with"},
    {369, 4, "prior2_from"},
    {373, 4, "prior2_to"},
    {377, 25, "prior2_where"},
    {402, 25, "prior2_with"},
    {427, 1, "has_license"},
    {428, 2, "license_state"},
    {430, 4, "license_date"},
    {434, 10, "license_number"},
    {444, 1, "registered_to_vote"},
    {445, 2, "vote_state"},
    {447, 4, "vote_registered"},
    {451, 4, "vote_last_voted"},
    {455, 1, "military"},
    {456, 4, "military_joined"},
    {460, 2, "military_state"},
    {462, 4, "military_separated"},
    {466, 2, "vehicle1_state"},
    {468, 4, "vehicle1_date"},
    {472, 2, "vehicle2_state"},
    {474, 4, "vehicle2_date"},
    {478, 2, "tax1_state"},
    {480, 2, "tax1_year"},
    {482, 2, "tax2_state"},
    {484, 2, "tax2_year"},
    {486, 2, "tax3_state"},
    {488, 2, "tax3_year"},
    {490, 1, "student_level", code, "STULEVEL.TXT"},
    {491, 6, "major", major_code},
    {497, 1, "major_degree", degree_mark},
    {498, 6, "alt_major", major_code},
    {504, 1, "alt_major_degree", degree_mark},
    {505, 1, "credential_interest", code, "CRED.TXT"},
    {506, 3, "credential", code, "CRED_CD.TXT"},
    {509, 2, "prev_app_year"},
    {511, 1, "prev_app_term", code, "TRM_QUA.TXT"},
    {512, 2, "last_term_year"},
    {514, 1, "last_term_attended", code, "TRM_QUA.TXT"},
    {515, 1, "ncaa_interest"},
    {516, 1, "armed_forces"},
    {517, 1, "special_services"},
    {518, 1, "eop_apply"},
    {519, 5, "eop_family_income"},
    {524, 2, "eop_family_size"},
    {526, 1, "single_parent"},
    {527, 6, "eop_prev_campus", code, "EOP_OVK.TXT"},
    {533, 6, "eops_prev_college", code, "EOP_CC.TXT"},
    {539, 1, "dependent_student"},
    {540, 2, "income", income_code},
    {542, 2, "family_size"},
    {544, 1, "mother_education", code, "PARENTS.TXT"},
    {545, 1, "father_education", code, "PARENTS.TXT"},
    {546, 4, "hs_state", code, "STATE.TXT"},
    {550, 6, "hs_code", school_code, "HS.TXT"},
    {556, 32, "hs_name"},
    {588, 25, "hs_city"},
    {613, 4, "hs_grad_date"},
    {617, 3, "hs_gpa"},
    {620, 4, "act_date"},
    {624, 2, "act_english"},
    {626, 2, "act_math"},
    {628, 2, "act_reading"},
    {630, 2, "act_science"},
    {632, 2, "act_composite"},
    {634, 4, "sat_date"},
    {638, 3, "sat_verbal"},
    {641, 3, "sat_math"},
    {644, 2, "sat_tswe"},
    {646, 4, "toefl_date"},
    {650, 3, "toefl_score"},
    {653, 4, "toefl_essay_date"},
    {657, 2, "toefl_section1"},
    {659, 2, "toefl_section2"},
    {661, 2, "toefl_section3"},
    {663, 3, "toefl_total"},
    {666, 1, "toefl_twe"},
    // 667 to 2466: rows (below)
    {2463, 1, "eligible_to_reenroll"},
    {2464, 3, "college_gpa"},
    // 2467 to 3198: rows (below)
    {3199, 1, "housing_interest"},
    {3200, 1, "financial_aid"},
    {3201, 25, "signature"},
};

inline constexpr RecordField prep_row_fields[] = {
    {0, 2, "level"},       {2, 25, "title"},  {27, 1, "sem1_grade"},
    {28, 1, "sem2_grade"}, {29, 1, "honors"},
};

inline constexpr RecordField ge_row_fields[] = {
    {0, 6, "institution", code, "CC.TXT"},
    {6, 1, "term", code, "TRM_QUA.TXT"},
    {7, 2, "year"},
    {9, 20, "course"},
    {29, 1, "units"},
    {30, 2, "grade"},
};

inline constexpr RecordField college_row_fields[] = {
    {0, 6, "institution_code", institution, "CC.TXT"},
    {6, 30, "name"},
    {36, 4, "from_date"},
    {40, 4, "to_date"},
    {44, 3, "units"},
    {47, 1, "term_system"},
    {48, 1, "degree", code, "SDEGREE.TXT"},
    {49, 4, "degree_date"},
};

inline constexpr RecordField course_row_fields[] = {
    {0, 6, "institution_code", institution, "CC.TXT"},
    {6, 25, "college"},
    {31, 1, "term", code, "TRM_QUA.TXT"},
    {32, 2, "year"},
    {34, 25, "title"},
    {59, 2, "units"},
};

// A run of rows of one layout.
struct RecordRows {
    std::size_t offset;
    std::size_t count;
    std::size_t row_size;
    std::string_view name;
    std::span<const RecordField> fields;
};

inline constexpr RecordRows record_rows[] = {
    {667, 45, 30, "prep_courses", prep_row_fields},
    {2017, 1, 32, "ge_oral", ge_row_fields},
    {2049, 1, 32, "ge_written", ge_row_fields},
    {2081, 1, 32, "ge_critical", ge_row_fields},
    {2113, 1, 32, "ge_quantitative", ge_row_fields},
    {2145, 6, 53, "colleges", college_row_fields},
    {2467, 6, 61, "current_courses", course_row_fields},
    {2833, 6, 61, "planned_courses", course_row_fields},
};

// The field of that name, found while the program is compiled: a name that is not in
// the table does not compile.
consteval RecordField field_named(std::span<const RecordField> fields, std::string_view name) {
    for (const RecordField& f : fields)
        if (f.name == name) return f;
    throw "no field of that name";
}

consteval RecordField record_field(std::string_view name) {
    return field_named(record_fields, name);
}

consteval RecordRows rows_named(std::string_view name) {
    for (const RecordRows& r : record_rows)
        if (r.name == name) return r;
    throw "no rows of that name";
}

}  // namespace submission_layout
