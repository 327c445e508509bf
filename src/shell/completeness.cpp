// SPDX-License-Identifier: MIT
// The required answers of each screen, and the completeness of the application.
#include "shell/completeness.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "forms/text.h"
#include "storage/application_record.h"

namespace {

// Cuts the trailing white space of a buffer in place and returns the length left.
// A buffer that has lost its terminator is cut at its last byte first.
template <std::size_t N>
std::size_t trimmed_length(char (&buf)[N]) {
    if (strnlen(buf, N) == N) buf[N - 1] = 0;
    return std::strlen(trim_right(buf));
}

template <std::size_t N>
bool filled(char (&buf)[N]) {
    return trimmed_length(buf) > 0;
}

template <std::size_t N>
bool at_least(char (&buf)[N], std::size_t k) {
    return trimmed_length(buf) >= k;
}

template <std::size_t N>
bool begins_with(const char (&buf)[N], char c) {
    return buf[0] == c;
}

// A student not born in the home state whose stay there did not begin at birth must
// give the residence and residency-evidence answers. Unlike the screen sequence,
// which shows the evidence screen to everyone who has not lived in the home state
// since birth, only an answered "N" counts here: a blank answer to the question is
// screen 2's own unfinished answer and is reported there, not twice.
bool residency_answers_needed() {
    return begins_with(app.born_in_state, 'N') && !stay_began_at_birth(app);
}

// Every argument is evaluated (and so trimmed) before any is tested.
bool all_of(std::initializer_list<bool> results) {
    for (bool r : results)
        if (!r) return false;
    return true;
}

bool campus_screen_complete() {
    return all_of({filled(app.payment_method), filled(app.campus), filled(app.term_year),
                   filled(app.term), filled(app.student_level), filled(app.major),
                   filled(app.credential_interest)});
}

bool personal_screen_complete() {
    return all_of({filled(app.last_name), filled(app.first_name), filled(app.sex),
                   filled(app.ethnicity), filled(app.birth_date), filled(app.street),
                   filled(app.city), filled(app.state), filled(app.zip), filled(app.home_phone)});
}

bool residence_screen_complete() {
    const bool first = all_of({filled(app.born_in_state), filled(app.state_resident)});
    if (!first) return false;
    if (!residency_answers_needed()) return true;
    return all_of({filled(app.us_resident), filled(app.citizenship)});
}

bool evidence_screen_complete() {
    if (!residency_answers_needed()) return true;
    if (!all_of({filled(app.has_license), filled(app.registered_to_vote), filled(app.military)}))
        return false;
    if (begins_with(app.has_license, 'Y') &&
        !all_of({filled(app.license_state), filled(app.license_date), filled(app.license_number)}))
        return false;
    if (begins_with(app.registered_to_vote, 'Y') &&
        !all_of({filled(app.vote_state), filled(app.vote_registered), filled(app.vote_last_voted)}))
        return false;
    if (begins_with(app.military, 'Y') &&
        !all_of({filled(app.military_joined), filled(app.military_state),
                 filled(app.military_separated)}))
        return false;
    return true;
}

bool college_row_complete(CollegeAttended& row) {
    if (!filled(row.name)) return true;
    // Every degree description, "NONE" included, is four characters long.
    const bool cells =
        all_of({at_least(row.from_date, 4), at_least(row.to_date, 4), at_least(row.units, 1),
                filled(row.term_system), at_least(row.degree, 4)});
    if (!cells) return false;
    if (std::strcmp(row.degree, "NONE") == 0) return true;
    return at_least(row.degree_date, 4);
}

bool course_row_complete(CollegeCourse& row) {
    if (!filled(row.college)) return true;
    return all_of({at_least(row.term, 4), at_least(row.year, 2), at_least(row.units, 1),
                   at_least(row.title, 3)});
}

}  // namespace

bool screen_complete(int n) {
    switch (n) {
        case 0:
            return campus_screen_complete();
        case 1:
            return personal_screen_complete();
        case 2:
            return residence_screen_complete();
        case 3:
            return evidence_screen_complete();
        case 4:
            return all_of({filled(app.special_services), filled(app.eop_apply)});
        case 6:
            return all_of({filled(app.hs_state), filled(app.hs_name), filled(app.hs_city),
                           filled(app.hs_grad_date), filled(app.hs_gpa)});
        case 11:
            for (CollegeAttended& row : app.colleges)
                if (!college_row_complete(row)) return false;
            return true;
        case 12:
            for (CollegeCourse& row : app.current_courses)
                if (!course_row_complete(row)) return false;
            for (CollegeCourse& row : app.planned_courses)
                if (!course_row_complete(row)) return false;
            return true;
        case 13:
            return all_of(
                {filled(app.housing_interest), filled(app.financial_aid), filled(app.signature)});
        default:  // 5, 7 to 10 have no required answers; other numbers are no screen
            return true;
    }
}

bool application_complete() {
    for (int n = 0; n <= 13; ++n)
        if (!screen_complete(n)) return false;
    return true;
}
