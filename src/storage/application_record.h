// SPDX-License-Identifier: MIT
// The application record: every answer of one application as a fixed-size,
// NUL-terminated text buffer, the grid rows, and the flags that travel with them.
#pragma once

#include <cstddef>
#include <cstdint>

// Every buffer below is the size it is on purpose: its size includes the terminator,
// its field stores at most size - 1 characters (often fewer), blank padded once its
// screen has been shown and empty before. Write into them only through the bounded
// helpers of forms/text.h.

// One row of the college-preparatory course grids (45 rows).
struct PrepCourse {
    char level[3];  // grade level in which the course was taken; the row is in use when filled
    char title[26];
    char sem1_grade[2];
    char sem2_grade[2];
    char honors[2];
};

// One of the four general education rows.
struct GeCourse {
    char institution[27];  // college description from the community-college table
    char term[8];          // term description (quarter terms), six characters
    char year[3];          // two-digit year
    char course[21];
    char units[3];  // one digit
    char grade[3];
};

// One row of the colleges-attended grid (6 rows).
struct CollegeAttended {
    // "Y" when the name went through the college list as a home-state college.
    char institution_checked[2];
    char reserved[6];  // not an input field; carries nothing
    char name[31];
    char from_date[6];  // MMYY
    char to_date[6];    // MMYY
    char units[4];
    char term_system[2];
    char degree[5];       // degree description, e.g. "NONE"
    char degree_date[6];  // MMYY
    // 1 after the student confirmed the college is a home-state one, 0 after a denial.
    std::uint16_t institution_confirmed;
};

// One row of the current or the planned college courses (6 rows each).
struct CollegeCourse {
    char institution_checked[2];  // as in CollegeAttended
    char reserved[7];             // not an input field; carries nothing
    char college[26];
    char term[7];  // term description (quarter terms), six characters
    char year[5];  // two-digit year
    char title[26];
    char units[3];
    std::uint16_t institution_confirmed;  // as in CollegeAttended
};

// Numbers of the grid rows.
constexpr std::size_t prep_course_rows = 45;
constexpr std::size_t college_rows = 6;
constexpr std::size_t course_rows = 6;
// Grid row numbers run 0 to 62: prep courses 0-44, colleges 45-50, current courses
// 51-56, planned courses 57-62.
constexpr std::size_t grid_row_count = 63;
constexpr std::size_t first_college_grid_row = 45;
constexpr std::size_t first_current_grid_row = 51;
constexpr std::size_t first_planned_grid_row = 57;

struct ApplicationRecord {
    // Campus and term, with the major information block.
    char campus[41];
    char alt_campus[41];
    char term[24];
    char term_year[5];  // last four characters of the trimmed term
    char in_high_school[2];
    char student_level[29];
    char major[46];
    char alt_major[46];
    char credential_interest[41];
    char credential[38];

    // Fee waiver and method of payment.
    char payment_method[2];     // "0" check, "1" money order, "2" fee waiver request
    char fee_waiver_denied[2];  // "1" not qualified, "0" qualified, empty before
    char fw_born_before_1972[2];
    char fw_veteran[2];
    char fw_orphan_or_ward[2];
    char fw_has_dependents[2];
    char fw_graduate_student[2];
    char fw_married[2];
    char fw_household_size[3];
    char fw_applicant_income[6];
    char fw_family_household_size[3];
    char fw_parents_agi[6];
    char fw_parents_untaxed[6];
    char fw_signature[26];

    // Screen 1, personal information.
    char last_name[26];
    char first_name[16];
    char middle_name[18];
    char other_names[33];
    char ssn[12];  // nine digits, no dashes
    char sex[2];
    char birth_date[9];  // MMDDYY
    char ethnicity[39];
    char tribe[16];
    char street[33];
    char city[26];
    char state[3];
    char zip[6];
    char zip4[5];
    char home_phone[15];  // ten digits
    char message_phone[15];

    // Screen 2, residence.
    char born_in_state[2];
    char birth_place[26];
    char state_resident[2];
    char stay_began[7];  // MMDDYY
    char county[16];
    char us_resident[2];
    char residence_state[16];
    char residence_country[29];
    char citizenship[20];
    char citizenship_country[29];
    char prior1_from[5];  // MMYY
    char prior1_to[5];
    char prior1_where[26];
    char prior1_with[26];
    char prior2_from[5];
    char prior2_to[5];
    char prior2_where[26];
    char prior2_with[26];

    // Screen 3, residency evidence.
    char has_license[2];
    char license_state[3];
    char license_date[6];  // MMYY
    char license_number[11];
    char registered_to_vote[2];
    char vote_state[3];
    char vote_registered[6];
    char vote_last_voted[6];
    char military[2];
    char military_joined[6];
    char military_state[3];
    char military_separated[6];
    char vehicle1_state[3];
    char vehicle1_date[6];
    char vehicle2_state[3];
    char vehicle2_date[6];
    char tax1_state[3];
    char tax1_year[3];
    char tax2_state[3];
    char tax2_year[3];
    char tax3_state[3];
    char tax3_year[3];

    // Screen 4, previous applications and the opportunity program.
    char first_application[2];
    char prev_app_term[24];  // six characters stored
    char prev_app_year[3];
    char last_term_attended[24];  // six characters stored
    char last_term_year[3];
    char attended_other_college[2];
    char ncaa_interest[2];
    char armed_forces[2];
    char special_services[2];
    char eop_apply[2];
    char eop_family_income[6];
    char eop_family_size[3];
    char single_parent[2];
    char eop_prev_campus[31];
    char eops_prev_college[31];

    // Screen 5, income and family.
    char dependent_student[2];
    char income[21];
    char family_size[3];
    char mother_education[18];
    char father_education[18];

    // Screen 6, high school and admission tests.
    char hs_state[18];
    char hs_city[21];
    char hs_name[31];
    char hs_grad_date[5];  // MMYY
    char hs_gpa[4];        // without its point
    char act_date[5];
    char act_english[3];
    char act_math[3];
    char act_reading[3];
    char act_science[3];
    char act_composite[3];
    char sat_date[5];
    char sat_verbal[4];
    char sat_math[4];
    char sat_tswe[3];
    char toefl_date[5];
    char toefl_score[4];
    char toefl_essay_date[5];
    char toefl_section1[3];
    char toefl_section2[3];
    char toefl_section3[3];
    char toefl_total[4];
    char toefl_twe[2];

    // Screens 6 to 9, college-preparatory courses: English 1-6, mathematics 7-13,
    // U.S. history 14-18, laboratory science 19-24, foreign language 25-30, visual and
    // performing arts 31-35, electives 36-45 (array index = row - 1).
    PrepCourse prep_courses[prep_course_rows];

    // Screen 10, general education courses.
    GeCourse ge_oral;
    GeCourse ge_written;
    GeCourse ge_critical;
    GeCourse ge_quantitative;

    // Screen 11, colleges attended.
    CollegeAttended colleges[college_rows];
    char eligible_to_reenroll[2];
    char college_gpa[6];  // three characters, without its point

    // Screen 12, current and planned courses.
    CollegeCourse current_courses[course_rows];
    CollegeCourse planned_courses[course_rows];

    // Screen 13, housing, financial aid and certification.
    char housing_interest[2];
    char financial_aid[2];
    char signature[26];

    // Set when the answer was typed as a value its table does not list; cleared when a
    // listed value is chosen.
    std::uint16_t residence_state_not_listed;
    std::uint16_t eops_college_not_listed;
    std::uint16_t hs_state_not_listed;
    std::uint16_t hs_city_not_listed;
    std::uint16_t hs_name_not_listed;
    // Indexed by grid row number: 45-50 the colleges rows, 51-56 the current courses,
    // 57-62 the planned courses; entries 0-44 are never used. This is the one copy the
    // pick list, the institution check and the saved file all use.
    std::uint16_t institution_not_listed[grid_row_count];

    // Trimmed name of the campus the campus-dependent answers were given for.
    char last_campus[41];
};

// The one application of the run. All bytes are zero at start.
extern ApplicationRecord app;

// Puts every buffer and flag back to zero, as at start (for tests and a fresh run).
void reset_application_record();

// The present stay in the home state began on the date of birth (the two answers
// are the same text).
bool stay_began_at_birth(const ApplicationRecord& record);
// Born in the home state and living there since birth: such a student has no
// residency to show, and the residence answers that follow are filled in for them.
bool lived_in_home_state_since_birth(const ApplicationRecord& record);

// The sizes the files rely on are checked where the saved file's layout gives them
// (saved_layout.h: every slot is as wide as its buffer, so a slip in the record is a
// build error). These two are the ones no slot gives.
static_assert(sizeof(ApplicationRecord::institution_not_listed) == grid_row_count * 2,
              "one not-listed flag for every grid row");
static_assert(sizeof(ApplicationRecord::last_campus) == sizeof(ApplicationRecord::campus),
              "last_campus holds a campus");
