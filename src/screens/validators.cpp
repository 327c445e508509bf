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
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "screens/screen_fields.h"
#include "storage/application_record.h"

namespace {

bool is_upper_letter(char c) {
    return c >= 'A' && c <= 'Z';
}

// The box a name typed all in capitals gets.
void mixed_case_box() {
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
    switch (h) {
        case 217:
        case 218:
            return answers[215] == 1;
        case 221:
        case 222:
            return answers[219] == 1;
        case 240:
            return answers[239] == 1;
        case 242:
            return answers[241] == 1;
        case 244:
            return answers[243] == 1;
        case 315:
            return answers[313] == 1;
        case 507:
        case 508:
        case 509:
            return answers[505] == 1;
        case 513:
        case 514:
        case 515:
            return answers[511] == 1;
        case 519:
        case 520:
        case 521:
            return answers[517] == 1;
        case 525:
        case 526:
        case 527:
            return answers[523] == 1;
        case 808:
            return row_filled[college_section.first] == 0;  // the first colleges row is empty
        default:
            return false;
    }
}

// The institution marks of the grid row a college-name field belongs to.
struct InstitutionRow {
    char* checked = nullptr;  // institution_checked, two bytes
    std::uint16_t* confirmed = nullptr;
};

InstitutionRow institution_row(HelpCategory h) {
    InstitutionRow r;
    if (h >= 8000 && h <= 8005) {
        CollegeAttended& c = app.colleges[h - 8000];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    } else if (h >= 9000 && h <= 9005) {
        CollegeCourse& c = app.current_courses[h - 9000];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    } else if (h >= 9006 && h <= 9011) {
        CollegeCourse& c = app.planned_courses[h - 9006];
        r.checked = c.institution_checked;
        r.confirmed = &c.institution_confirmed;
    }
    return r;
}

void set_mark(char* checked, char mark) {
    if (checked == nullptr) return;
    checked[0] = mark;
    checked[1] = 0;
}

}  // namespace

bool navigating() {
    return cursor_up != 0 || last_key == key::menu || last_key == key::pgup ||
           last_key == key::pgdn;
}

int check_required(const FieldDef& field, char* text) {
    if (navigating() || cursor_left) {
        cursor_up = 0;
        cursor_left = false;
        return 0;
    }
    application_changed = true;
    const HelpCategory h = field.help;
    std::string_view answer = trimmed_view(text);
    if (!answer.empty()) {
        if (h >= 100 && h <= 102) {
            bool all_capitals = true;
            for (char c : answer)
                if (!is_upper_letter(c)) all_capitals = false;
            if (all_capitals) {
                mixed_case_box();
                return 1;
            }
        }
        return 0;
    }
    return blank_allowed(h) ? 0 : 1;
}

const std::array<std::string_view, 62> state_codes = {
    "AA", "AE", "AK", "AL", "AP", "AR", "AS", "AZ", "LV", "CM", "CO", "CT", "CZ", "DC", "DE", "FL",
    "FM", "GA", "GU", "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN",
    "MO", "MP", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
    "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY"};

int check_state_code(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    record_answer(text);
    const HelpCategory h = field.help;
    std::string_view answer = text_view(text);
    if (all_blank(answer)) {
        switch (h) {
            case 235:
            case 237:
            case 239:
            case 241:
            case 243:
                return 0;
            case 224:
                return answers[223] == 0 ? 0 : 1;
            case 228:
                return answers[227] == 0 ? 0 : 1;
            case 233:
                return answers[231] == 0 ? 0 : 1;
            default:
                return 1;
        }
    }
    std::string_view code = answer.substr(0, 2);
    for (std::string_view s : state_codes)
        if (s == code) return 0;
    return 1;
}

int check_yes_no(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    copy_to_user_buffer(field, text_view(text));
    const char first = (text == nullptr || text[0] == 0) ? ' ' : text[0];
    if (first == 'Y' || first == 'N' || (first == ' ' && field.help == 313)) {
        record_answer(text);
        return 0;
    }
    return 1;
}

int pick_if_applicable(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    bool applies = false;
    switch (field.help) {
        case 202:
            applies = answers[200] == 1;
            break;
        case 204:
            applies = answers[203] == (answers[200] == 1 ? 0 : 1);
            break;
        case 205:
            applies = answers[203] == 0;
            break;
        case 207:
            applies = answers[206] == 0;
            break;
        case 311:
        case 312:
            applies = answers[307] == 1;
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
    g.resize(3, ' ');
    if (field.help == 809 && all_blank(g)) return row_filled[college_section.first] == 0 ? 0 : 1;
    // The two characters after the point read as a number that stops at the first
    // character that is not a digit: "5 " reads as 5.
    int hundredths = 0;
    for (std::size_t i = 1; i < 3 && is_digit(g[i]); ++i)
        hundredths = hundredths * 10 + (g[i] - '0');
    if (g[0] >= '4' && hundredths > 50) return 1;
    if (g[0] > '4' || g[0] < '1') return 1;
    if (g[2] != ' ' && !is_digit(g[2])) return 1;
    return 0;
}

char ask_home_state_college(const FieldDef& field, const char* text) {
    const FieldDef* f = &field;
    const HelpCategory h = field.help;
    InstitutionRow row = institution_row(h);
    std::string_view name = trimmed_view(text);

    if (row.checked != nullptr) {
        // An unchanged name: the row's earlier answer stands.
        std::string_view before = f == nullptr ? std::string_view() : text_view(f->user_buffer);
        std::string_view last = text_of(last_institution);
        if (last.substr(0, name.size()) == name || before.substr(0, name.size()) == name) {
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
    discard_pending_keys();
    // On the default answer, the last character of the centred question.
    const int length = static_cast<int>(std::string_view(question).size());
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
        set_mark(row.checked, 'Y');
        *row.confirmed = 1;
    }
    return 'Y';
}

int check_institution(const FieldDef& field, char* text) {
    if (cursor_up != 0) return 0;
    application_changed = true;
    record_answer(text);
    const HelpCategory h = field.help;
    std::string_view name = text_view(text);
    int result = 0;
    if (name.find('?') != std::string_view::npos) {
        if (h == 505 || h == 511 || h == 517 || h == 523) {
            console_putc('\a');
            result = 1;
        } else {
            result = choose_from_table(field, text);
        }
    } else if (!all_blank(name)) {
        // Only the grid rows carry a not-listed flag; screen 10's fields have none.
        const int row = grid_row_of_category(h);
        const bool typed_as_not_listed =
            institution_section.holds(row) && institution_not_listed[row] != 0;
        if (ask_home_state_college(field, text) == 'Y' && !typed_as_not_listed)
            result = choose_from_table(field, text);
    }
    copy_to_user_buffer(field, text_view(text));
    set_text(last_institution, trimmed_view(text));
    return result;
}
