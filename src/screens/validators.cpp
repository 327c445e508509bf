// SPDX-License-Identifier: MIT
// The shared validation functions of the screens.
#include "screens/validators.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "screens/screen_fields.h"
#include "storage/application_record.h"

namespace {

// Plain ASCII range test, so a space, hyphen, digit or accented letter does not count as a
// capital.
bool is_upper_letter(char c) {
    return c >= 'A' && c <= 'Z';
}

// The box a name typed all in capitals gets.
void mixed_case_box() {
    // The box stays up until get_key returns. The key pressed only dismisses it and is not passed
    // on to the name field.
    open_window(5, 10, 9, 55, border_single, palette::dialog, palette::dialog);
    add_shadow();
    print_centered(0, palette::dialog, "Please use mixed case");
    print_centered(1, palette::dialog, "when entering name");
    print_centered(2, palette::dialog, "(press any key)");
    get_key();
    close_window();
}

// When a blank answer is accepted: the field's controlling question makes it optional.
bool blank_allowed(HelpCategory h) {
    // A case returning true lets check_required accept an empty answer. The dependent fields read
    // the recorded answer of their controlling question, so that question has to be recorded
    // before they are checked. Here the value 1 makes the blank acceptable, while check_state_code
    // excuses its blanks on 0.
    switch (h) {
        case category::prior1_where:
        case category::prior1_with:
            return answers[category::prior1_from] == 1;
        case category::prior2_where:
        case category::prior2_with:
            return answers[category::prior2_from] == 1;
        case category::tax1_year:
            return answers[category::tax1_state] == 1;
        case category::tax2_year:
            return answers[category::tax2_state] == 1;
        case category::tax3_year:
            return answers[category::tax3_state] == 1;
        case category::family_size:
            return answers[category::dependent_student] == 1;
        case category::ge_oral_year:
        case category::ge_oral_course:
        case category::ge_oral_units:
            return answers[category::ge_oral_institution] == 1;
        case category::ge_written_year:
        case category::ge_written_course:
        case category::ge_written_units:
            return answers[category::ge_written_institution] == 1;
        case category::ge_critical_year:
        case category::ge_critical_course:
        case category::ge_critical_units:
            return answers[category::ge_critical_institution] == 1;
        case category::ge_quantitative_year:
        case category::ge_quantitative_course:
        case category::ge_quantitative_units:
            return answers[category::ge_quantitative_institution] == 1;
        case category::eligible_to_reenroll:
            return row_filled[college_section.first] == 0;  // the first colleges row is empty
        default:
            // A field without a case of its own must be filled in.
            return false;
    }
}

// The institution marks of the grid row a college-name field belongs to.
struct InstitutionRow {
    char* checked = nullptr;  // institution_checked, two bytes
    std::uint16_t* confirmed = nullptr;
};

// The offset of the category from the start of its range is the row index, so current_course_first
// + 2 gives app.current_courses[2]. This relies on each range running in step with its array. The
// pointers lead straight into the application record, and a category outside the three grids
// leaves them null.
InstitutionRow institution_row(HelpCategory h) {
    InstitutionRow r;
    if (h >= category::college_name_first && h <= category::college_name_last) {
        CollegeAttended& c = app.colleges[h - category::college_name_first];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    } else if (h >= category::current_course_first && h <= category::current_course_last) {
        CollegeCourse& c = app.current_courses[h - category::current_course_first];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    } else if (h >= category::planned_course_first && h <= category::planned_course_last) {
        CollegeCourse& c = app.planned_courses[h - category::planned_course_first];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    }
    return r;
}

// A null pointer, meaning a field outside the grids, is ignored. The buffer must hold two bytes,
// the mark and its terminator.
void set_mark(char* checked, char mark) {
    if (checked == nullptr) return;
    checked[0] = mark;
    checked[1] = 0;
}

}  // namespace

// Validators that call this accept the field unchecked when it is true, so a half-finished answer
// does not hold the student back. Leaving with Left is not covered; check_required tests
// cursor_left itself.
bool navigating() {
    return cursor_up != 0 || last_key == key::menu || last_key == key::pgup ||
           last_key == key::pgdn;
}

int check_required(const FieldDef& field, char* text) {
    // Both movement flags are used up here, whereas the other validators in this file leave
    // cursor_up as it is. Returning before application_changed is set means that passing over the
    // field does not count as an edit.
    if (navigating() || cursor_left) {
        cursor_up = 0;
        cursor_left = false;
        return 0;
    }
    application_changed = true;
    const HelpCategory h = field.help;
    std::string_view answer = trimmed_view(text);
    if (!answer.empty()) {
        // The name categories are tested as a numeric range, so a category numbered between
        // last_name and middle_name gets the capitals test too.
        if (h >= category::last_name && h <= category::middle_name) {
            bool all_capitals = true;
            // One character outside A to Z is enough to pass: "SMITH" is refused, "Smith" is
            // accepted.
            for (char c : answer)
                if (!is_upper_letter(c)) all_capitals = false;
            if (all_capitals) {
                mixed_case_box();
                return 1;
            }
        }
        return 0;
    }
    // Only an empty answer gets this far.
    return blank_allowed(h) ? 0 : 1;
}

// The search is linear and exact, so the order is free, but the codes must be two capitals. The
// array size has to follow the number of codes when the list changes.
const std::array<std::string_view, 62> state_codes = {
    "AA", "AE", "AK", "AL", "AP", "AR", "AS", "AZ", "LV", "CM", "CO", "CT", "CZ", "DC", "DE", "FL",
    "FM", "GA", "GU", "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN",
    "MO", "MP", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
    "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY"};

int check_state_code(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // Recorded before any test, so a blank or refused code is recorded too. For the tax states,
    // blank_allowed reads this record when the matching year is checked.
    record_answer(text);
    const HelpCategory h = field.help;
    std::string_view answer = text_view(text);
    if (all_blank(answer)) {
        // Vehicle and tax states may be left blank. The licence, voting and military states may be
        // blank only while their question is recorded as 0, and other state fields need a code.
        switch (h) {
            case category::vehicle1_state:
            case category::vehicle2_state:
            case category::tax1_state:
            case category::tax2_state:
            case category::tax3_state:
                return 0;
            case category::license_state:
                return answers[category::has_license] == 0 ? 0 : 1;
            case category::vote_state:
                return answers[category::registered_to_vote] == 0 ? 0 : 1;
            case category::military_state:
                return answers[category::military] == 0 ? 0 : 1;
            default:
                return 1;
        }
    }
    // Only the first two characters are compared, so a single letter followed by a space matches
    // nothing.
    std::string_view code = answer.substr(0, 2);
    for (std::string_view s : state_codes)
        if (s == code) return 0;
    return 1;
}

int check_yes_no(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // The text is copied before it is judged, so a refused answer reaches the user buffer as well.
    copy_to_user_buffer(field, text_view(text));
    const char first = (text == nullptr || text[0] == 0) ? ' ' : text[0];
    // An empty text counts as a space, which only dependent_student accepts. Lower-case y and n
    // are refused here.
    if (first == 'Y' || first == 'N' ||
        (first == ' ' && field.help == category::dependent_student)) {
        record_answer(text);
        return 0;
    }
    return 1;
}

// Offers the table only when an earlier answer makes the field relevant. Otherwise the field is
// accepted with whatever it holds and no table opens.
int pick_if_applicable(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    bool applies = false;
    switch (field.help) {
        case category::county:
            applies = answers[category::state_resident] == 1;
            break;
        case category::residence_state:
            // With state_resident at 0 and us_resident at 1 the state must be picked; with both at
            // 1, or both at 0, the field is passed over.
            applies =
                answers[category::us_resident] == (answers[category::state_resident] == 1 ? 0 : 1);
            break;
        case category::residence_country:
            applies = answers[category::us_resident] == 0;
            break;
        case category::citizenship_country:
            applies = answers[category::citizenship] == 0;
            break;
        case category::eop_prev_campus:
        case category::eops_prev_college:
            applies = answers[category::eop_apply] == 1;
            break;
        default:
            break;
    }
    return applies ? choose_from_table(field, text) : 0;
}

int check_gpa(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    std::string g(text_view(text).substr(0, 3));
    // Padding to three characters keeps the fixed indexes below valid for short input. The point
    // is not part of the text, so "350" stands for 3.50.
    g.resize(3, ' ');
    // A blank college GPA is accepted while the first colleges row is empty. Any other blank GPA
    // is refused further down, because a space sorts below '1'.
    if (field.help == category::college_gpa && all_blank(g))
        return row_filled[college_section.first] == 0 ? 0 : 1;
    // The two characters after the point read as a number that stops at the first
    // character that is not a digit: "5 " reads as 5.
    int hundredths = 0;
    for (std::size_t i = 1; i < 3 && is_digit(g[i]); ++i)
        hundredths = hundredths * 10 + (g[i] - '0');
    // The top of the range is 4.50: "450" gives 50 and passes, "451" gives 51 and is refused.
    if (g[0] >= '4' && hundredths > 50) return 1;
    // The first digit must be 1 to 4, so "090" is refused.
    if (g[0] > '4' || g[0] < '1') return 1;
    if (g[2] != ' ' && !is_digit(g[2])) return 1;
    return 0;
}

// Returns 'Y' or 'N' and keeps the row's two marks in step with the answer. check_institution goes
// on to the table on 'Y'.
char ask_home_state_college(const FieldDef& field, const char* text) {
    const FieldDef* f = &field;
    const HelpCategory h = field.help;
    InstitutionRow row = institution_row(h);
    std::string_view name = trimmed_view(text);

    // Fields outside the grids have no marks to remember an answer in, so they are asked each
    // time.
    if (row.checked != nullptr) {
        // An unchanged name: the row's earlier answer stands.
        std::string_view before = f == nullptr ? std::string_view() : text_view(f->user_buffer);
        std::string_view last = text_of(last_institution);
        // Only as many characters as were typed are compared, so trailing padding does not matter
        // and a shortened form of the earlier name also counts as unchanged. The name must not be
        // empty, since an empty one would match anything; check_institution calls this for
        // non-blank text only.
        if (last.substr(0, name.size()) == name || before.substr(0, name.size()) == name) {
            // Screen 12 copies these marks into a new row before typing the offered name, so that
            // name is settled here without a question.
            if (*row.confirmed == 1) return 'Y';
            set_mark(row.checked, ' ');
            return 'N';
        }
    }

    char question[80];
    std::snprintf(question, sizeof question, "Is \"%.*s\" a Lorvane college? Y",
                  static_cast<int>(name.size()), name.data());
    open_window(9, 8, 13, 72, border_single, palette::dialog, palette::dialog);
    add_shadow();
    print_centered(1, palette::dialog, question);
    // Keys typed ahead would otherwise answer the question before the student has seen it.
    discard_pending_keys();
    // On the default answer, the last character of the centred question.
    const int length = static_cast<int>(std::string_view(question).size());
    // With an inner width of 62 and a question of 40 characters the text starts at column 11, and
    // 31 - 20 + 39 puts the cursor on its last character, column 50.
    goto_rc(1, window_inner_cols() / 2 - length / 2 + length - 1);
    const char answer = static_cast<char>(get_choice("YN", 'Y'));
    close_window();

    if (answer == 'N') {
        if (row.checked != nullptr) {
            set_mark(row.checked, ' ');
            *row.confirmed = 0;
        }
        return 'N';
    }
    if (row.checked != nullptr) {
        // Anything but 'N' counts as yes. Screen 12 looks for this 'Y' when it carries the marks
        // over to another row.
        set_mark(row.checked, 'Y');
        *row.confirmed = 1;
    }
    return 'Y';
}

int check_institution(const FieldDef& field, char* text) {
    // Only upward movement skips the check; the page and menu keys, which navigating() lets
    // through, are still checked here.
    if (cursor_up != 0) return 0;
    application_changed = true;
    record_answer(text);
    const HelpCategory h = field.help;
    std::string_view name = text_view(text);
    int result = 0;
    // A question mark anywhere in the name asks for the table. The four general education fields
    // refuse it with a bell instead.
    if (name.find('?') != std::string_view::npos) {
        if (h == category::ge_oral_institution || h == category::ge_written_institution ||
            h == category::ge_critical_institution || h == category::ge_quantitative_institution) {
            console_putc('\a');
            result = 1;
        } else {
            result = choose_from_table(field, text);
        }
    } else if (!all_blank(name)) {
        // Only the grid rows carry a not-listed flag; screen 10's fields have none.
        const int row = grid_row_of_category(h);
        // The holds test comes first because it guards the index: a category outside the grids has
        // no valid row.
        const bool typed_as_not_listed =
            institution_section.holds(row) && institution_not_listed[row] != 0;
        // The question stands first in the condition, so the row's marks are updated even when the
        // not-listed flag then keeps the table closed. On 'N' the name is accepted as typed.
        if (ask_home_state_college(field, text) == 'Y' && !typed_as_not_listed)
            result = choose_from_table(field, text);
    }
    // This must follow the question, which compares the typed name with the old user buffer and
    // last_institution. Copied earlier, every name would look unchanged and no grid row would be
    // asked. The text is read afresh because choose_from_table works on the same buffer.
    copy_to_user_buffer(field, text_view(text));
    // Set on refusal too, and a blank field clears it, after which screen 12 has no college to
    // offer for a new row.
    set_text(last_institution, trimmed_view(text));
    return result;
}
