// SPDX-License-Identifier: MIT
// The date rules of every date field: blank dates by field, form, month, day and
// year, and the earlier date each kind of date must not precede.
#include "screens/dates.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/message_box.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/frame.h"
#include "screens/validators.h"
#include "storage/application_record.h"

char prior_from_date[5] = {};
char college_from_date[5] = {};

void reset_dates() {
    std::memset(prior_from_date, 0, sizeof prior_from_date);
    std::memset(college_from_date, 0, sizeof college_from_date);
}

namespace {

constexpr const char* month_names[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr int month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The number the leading digits of a text give (blanks before them skipped, an
// optional minus sign); 0 when there are none.
long long leading_number(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0;
}

// Two characters of a date starting at pos, fewer when the text is shorter.
std::string_view part(std::string_view s, std::size_t pos) {
    return pos < s.size() ? s.substr(pos, 2) : std::string_view();
}

// Month, day and year of a date text: six characters or more are MMDDYY, fewer
// are MMYY and have no day.
struct DateParts {
    std::string_view month, day, year;
    bool has_day;
};
DateParts split(std::string_view s) {
    if (s.size() >= 6) return {part(s, 0), part(s, 2), part(s, 4), true};
    return {part(s, 0), {}, part(s, 2), false};
}

// What a blank date means in each date field.
enum class Blank {
    accept,               // always accepted
    refuse,               // always refused, without a message
    accept_when,          // accepted when the flag has the value, refused silently otherwise
    accept_when_else_box  // accepted when the flag has the value, refused with a box otherwise
};
struct BlankRule {
    HelpCategory help;
    Blank kind;
    HelpCategory flag;
    int value;
};
constexpr BlankRule blank_rules[] = {
    {category::stay_began, Blank::accept_when_else_box, category::state_resident,
     0},                                           // stay date: required for a home-state resident
    {category::prior1_from, Blank::accept, 0, 0},  // From dates of the prior residences
    {category::prior2_from, Blank::accept, 0, 0},
    {category::prior1_to, Blank::accept_when, category::prior1_from,
     1},  // a To date only with its From date
    {category::prior2_to, Blank::accept_when, category::prior2_from, 1},
    {category::license_date, Blank::accept_when, category::has_license, 0},            // licence
    {category::vote_registered, Blank::accept_when, category::registered_to_vote, 0},  // voting
    {category::vote_last_voted, Blank::accept_when, category::registered_to_vote, 0},
    {category::military_joined, Blank::accept_when, category::military, 0},  // military
    {category::military_separated, Blank::accept_when, category::military, 0},
    {category::vehicle1_date, Blank::accept_when, category::vehicle1_state, 1},  // vehicles
    {category::vehicle2_date, Blank::accept_when, category::vehicle2_state, 1},
    {category::act_date, Blank::accept, 0, 0},  // admission tests not taken
    {category::sat_date, Blank::accept, 0, 0},
    {category::toefl_date, Blank::accept, 0, 0},
    {category::toefl_essay_date, Blank::accept, 0, 0},
    {category::college_from, Blank::refuse, 0, 0},  // colleges attended
    {category::college_to, Blank::refuse, 0, 0},
    {category::college_degree_date, Blank::refuse, 0, 0},
};

// The earlier date a date must not precede.
enum class Base { birth_date, prior_from, hs_grad_date, college_from };
struct Relation {
    HelpCategory help;
    Base base;
    int years;
    const char* message;
};
constexpr Relation relations[] = {
    {category::stay_began, Base::birth_date, 0, "Date less than DOB"},
    {category::prior1_from, Base::birth_date, 0, "Date less than DOB"},
    {category::prior2_from, Base::birth_date, 0, "Date less than DOB"},
    {category::prior1_to, Base::prior_from, 0, "Date less than From date"},
    {category::prior2_to, Base::prior_from, 0, "Date less than From date"},
    {category::license_date, Base::birth_date, 16, "Date less than DOB + 16"},
    {category::vote_registered, Base::birth_date, 18, "Date less than DOB + 18"},
    {category::vote_last_voted, Base::birth_date, 18, "Date less than DOB + 18"},
    {category::military_joined, Base::birth_date, 18, "Date less than DOB + 18"},
    {category::military_separated, Base::birth_date, 18, "Date less than DOB + 18"},
    {category::hs_grad_date, Base::birth_date, 14, "Date less than DOB + 14"},
    {category::act_date, Base::hs_grad_date, -4, "Date less than Grad Date - 4"},
    {category::sat_date, Base::hs_grad_date, -4, "Date less than Grad Date - 4"},
    {category::toefl_date, Base::hs_grad_date, -4, "Date less than Grad Date - 4"},
    {category::toefl_essay_date, Base::hs_grad_date, -4, "Date less than Grad Date - 4"},
    {category::college_from, Base::birth_date, 14, "Date less than DOB + 14"},
    {category::college_to, Base::college_from, 0, "Date less than FROM Date"},
    {category::college_degree_date, Base::college_from, 0, "Date less than FROM Date"},
};

// The date of birth must be at least this many years before the application year.
constexpr HelpCategory birth_date_category = category::birth_date;
constexpr int youngest_applicant_years = 15;

std::string_view base_text(Base base) {
    switch (base) {
        case Base::birth_date:
            return text_of(app.birth_date);
        case Base::prior_from:
            return text_of(prior_from_date);
        case Base::hs_grad_date:
            return text_of(app.hs_grad_date);
        case Base::college_from:
            return text_of(college_from_date);
    }
    return {};
}

DateVerdict refuse(int result) {
    DateVerdict v;
    v.result = result;
    return v;
}

DateVerdict refuse_with(int result, const char* message) {
    DateVerdict v;
    v.result = result;
    std::snprintf(v.message, sizeof v.message, "%s", message);
    return v;
}

}  // namespace

int date_before(std::string_view base, std::string_view text, int years) {
    const DateParts b = split(trimmed_white_view(base));
    const DateParts t = split(trimmed_white_view(text));

    // The base's year moved by the years, written back as at least two digits.
    char base_year[16];
    std::snprintf(base_year, sizeof base_year, "%02lld", leading_number(b.year) + years);

    std::string base_number(base_year);
    base_number.append(b.month);
    std::string text_number(t.year);
    text_number.append(t.month);
    if (b.has_day && t.has_day) {
        base_number.append(b.day);
        text_number.append(t.day);
    }
    return leading_number(base_number) > leading_number(text_number) ? 1 : 0;
}

DateVerdict judge_date(HelpCategory help, std::string_view text, AnswerFlagFn answer_flag) {
    const std::string_view date = trimmed_white_view(text);
    auto flag = [&](HelpCategory c) { return answer_flag ? answer_flag(c) : 0; };

    if (date.empty()) {
        for (const BlankRule& rule : blank_rules) {
            if (rule.help != help) continue;
            switch (rule.kind) {
                case Blank::accept:
                    return {};
                case Blank::refuse:
                    return refuse(1);
                case Blank::accept_when:
                    return flag(rule.flag) == rule.value ? DateVerdict{} : refuse(1);
                case Blank::accept_when_else_box:
                    return flag(rule.flag) == rule.value ? DateVerdict{}
                                                         : refuse_with(1, "Date must be filled");
            }
        }
        // Every other date field needs a date: the form check below refuses it.
    }

    // Only digits are ever stored in a date; anything else (a damaged saved
    // application) is refused here rather than read as some number.
    if ((date.size() != 4 && date.size() != 6) || !all_digits(date))
        return refuse_with(1, "Date must be MM/YY or MM/DD/YY");

    const DateParts parts = split(date);
    const int month = static_cast<int>(leading_number(parts.month));
    const int year = static_cast<int>(leading_number(parts.year));
    DateVerdict v;

    if (month < 1 || month > 12) {
        v.result = 1;
        std::snprintf(v.message, sizeof v.message, "'%.*s' is invalid month.",
                      static_cast<int>(parts.month.size()), parts.month.data());
        return v;
    }
    if (parts.has_day) {
        const int day = static_cast<int>(leading_number(parts.day));
        const int days = (month == 2 && year % 4 != 0) ? 28 : month_days[month - 1];
        if (day > days) {
            v.result = 3;
            std::snprintf(v.message, sizeof v.message, " %s only has %d days",
                          month_names[month - 1], days);
            return v;
        }
    }
    if (year > application_year) {
        v.result = 5;
        std::snprintf(v.message, sizeof v.message, "Year greater than current: \"%.*s\"",
                      static_cast<int>(parts.year.size()), parts.year.data());
        return v;
    }
    if (help == birth_date_category) {
        if (application_year - year < youngest_applicant_years) {
            v.result = 5;
            std::snprintf(v.message, sizeof v.message, "Year invalid: \"%.*s\"",
                          static_cast<int>(parts.year.size()), parts.year.data());
            return v;
        }
    } else {
        for (const Relation& rel : relations) {
            if (rel.help != help) continue;
            if (date_before(base_text(rel.base), date, rel.years))
                return refuse_with(5, rel.message);
            break;
        }
    }
    v.store = true;
    return v;
}

void date_error_box(std::string_view message) {
    message_box(10, 20, 14, 60, 63, {"Incorrect date format:", message, "(Press any key)"});
}

int check_date(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    if (text == nullptr) return 1;

    record_answer(text);
    application_changed = true;

    const HelpCategory help = field.help;
    // A date field is at most six wide.
    const std::size_t width = field.width;
    const std::string_view date(text, strnlen(text, width));

    const DateVerdict v = judge_date(help, date, [](HelpCategory c) -> int { return answers[c]; });
    if (v.message[0] != 0) date_error_box(v.message);
    // The date of birth and the graduation date must be in their answers for the
    // later dates of the same form, before the form ends.
    if (v.store && field.user_buffer != nullptr) copy_text(field.user_buffer, width + 1, date);
    return v.result;
}
