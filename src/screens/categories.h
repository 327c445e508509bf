// SPDX-License-Identifier: MIT
// The help categories the program names: those its code tests to tell one answer
// or box from another, and those of the boxes that share one. Every other field's
// category is only the number of its help text, written in its screen's field row.
#pragma once

#include "platform/keycodes.h"

namespace category {

// --- Answers (each the category of its field; the skip, blank and date rules and
// the answer flags name them) ---
constexpr HelpCategory fw_household_size = 14;
constexpr HelpCategory fw_applicant_income = 15;
constexpr HelpCategory fw_family_household_size = 16;
constexpr HelpCategory fw_parents_agi = 17;
constexpr HelpCategory last_name = 100;
constexpr HelpCategory first_name = 101;
constexpr HelpCategory middle_name = 102;
constexpr HelpCategory birth_date = 107;
constexpr HelpCategory state_resident = 200;
constexpr HelpCategory stay_began = 201;
constexpr HelpCategory county = 202;
constexpr HelpCategory us_resident = 203;
constexpr HelpCategory residence_state = 204;
constexpr HelpCategory residence_country = 205;
constexpr HelpCategory citizenship = 206;
constexpr HelpCategory citizenship_country = 207;
constexpr HelpCategory in_high_school = 208;
constexpr HelpCategory student_level = 209;
constexpr HelpCategory major = 210;
constexpr HelpCategory alt_major = 211;
constexpr HelpCategory credential_interest = 212;
constexpr HelpCategory credential = 213;
constexpr HelpCategory prior1_from = 215;
constexpr HelpCategory prior1_to = 216;
constexpr HelpCategory prior1_where = 217;
constexpr HelpCategory prior1_with = 218;
constexpr HelpCategory prior2_from = 219;
constexpr HelpCategory prior2_to = 220;
constexpr HelpCategory prior2_where = 221;
constexpr HelpCategory prior2_with = 222;
constexpr HelpCategory has_license = 223;
constexpr HelpCategory license_state = 224;
constexpr HelpCategory license_date = 225;
constexpr HelpCategory license_number = 226;
constexpr HelpCategory registered_to_vote = 227;
constexpr HelpCategory vote_state = 228;
constexpr HelpCategory vote_registered = 229;
constexpr HelpCategory vote_last_voted = 230;
constexpr HelpCategory military = 231;
constexpr HelpCategory military_joined = 232;
constexpr HelpCategory military_state = 233;
constexpr HelpCategory military_separated = 234;
constexpr HelpCategory vehicle1_state = 235;
constexpr HelpCategory vehicle1_date = 236;
constexpr HelpCategory vehicle2_state = 237;
constexpr HelpCategory vehicle2_date = 238;
constexpr HelpCategory tax1_state = 239;
constexpr HelpCategory tax1_year = 240;
constexpr HelpCategory tax2_state = 241;
constexpr HelpCategory tax2_year = 242;
constexpr HelpCategory tax3_state = 243;
constexpr HelpCategory tax3_year = 244;
constexpr HelpCategory born_in_state = 245;
constexpr HelpCategory prev_app_term = 300;
constexpr HelpCategory last_term_attended = 301;
constexpr HelpCategory prev_app_year = 302;
constexpr HelpCategory last_term_year = 303;
constexpr HelpCategory first_application = 304;
constexpr HelpCategory eop_apply = 307;
constexpr HelpCategory eop_family_income = 308;
constexpr HelpCategory eop_family_size = 309;
constexpr HelpCategory single_parent = 310;
constexpr HelpCategory eop_prev_campus = 311;
constexpr HelpCategory eops_prev_college = 312;
constexpr HelpCategory dependent_student = 313;
constexpr HelpCategory income = 314;
constexpr HelpCategory family_size = 315;
constexpr HelpCategory hs_state = 400;
constexpr HelpCategory hs_grad_date = 403;
constexpr HelpCategory act_date = 405;
constexpr HelpCategory sat_date = 411;
constexpr HelpCategory toefl_date = 415;
constexpr HelpCategory toefl_essay_date = 417;
constexpr HelpCategory ge_oral_institution = 505;
constexpr HelpCategory ge_oral_year = 507;
constexpr HelpCategory ge_oral_course = 508;
constexpr HelpCategory ge_oral_units = 509;
constexpr HelpCategory ge_written_institution = 511;
constexpr HelpCategory ge_written_year = 513;
constexpr HelpCategory ge_written_course = 514;
constexpr HelpCategory ge_written_units = 515;
constexpr HelpCategory ge_critical_institution = 517;
constexpr HelpCategory ge_critical_year = 519;
constexpr HelpCategory ge_critical_course = 520;
constexpr HelpCategory ge_critical_units = 521;
constexpr HelpCategory ge_quantitative_institution = 523;
constexpr HelpCategory ge_quantitative_year = 525;
constexpr HelpCategory ge_quantitative_course = 526;
constexpr HelpCategory ge_quantitative_units = 527;
constexpr HelpCategory college_from = 802;
constexpr HelpCategory college_to = 803;
constexpr HelpCategory college_degree = 806;
constexpr HelpCategory college_degree_date = 807;
constexpr HelpCategory eligible_to_reenroll = 808;
constexpr HelpCategory college_gpa = 809;

// --- The grids: one category for each row's key field, and the first column
// category of each grid's other columns ---
constexpr HelpCategory prep_columns = 500;            // 501 to 504: title, grades, honors
constexpr HelpCategory prep_course_first = 10000;     // grade level of prep course row 0
constexpr HelpCategory prep_course_last = 10044;      // ... of row 44
constexpr HelpCategory college_name_first = 8000;     // the colleges attended, row 0
constexpr HelpCategory college_name_last = 8005;      // ... row 5
constexpr HelpCategory current_course_first = 9000;   // courses in progress, row 0
constexpr HelpCategory current_course_last = 9005;    // ... row 5
constexpr HelpCategory planned_course_first = 9006;   // courses planned, row 0
constexpr HelpCategory planned_course_last = 9011;    // ... row 5
constexpr HelpCategory college_columns = 800;         // 801 to 809: from, to, ... the GPA
constexpr HelpCategory current_course_columns = 900;  // 901 to 905
constexpr HelpCategory planned_course_columns = 906;  // 907 to 911

// --- Boxes ---
// "Would you still like to use this diskette?": a diskette that is not 3.5", or one
// whose saved application would be replaced.
constexpr HelpCategory use_diskette = 86;

}  // namespace category
