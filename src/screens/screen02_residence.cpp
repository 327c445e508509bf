// SPDX-License-Identifier: MIT
// Screen 2, residence: its layout and adaptive chain, the state or country of birth
// question, the prior-residence From dates and the citizenship check.
#include "screens/screen02_residence.h"

#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/dates.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

// Asks where the student was born, lives and holds citizenship, and which two places came before
// the present stay. residence_screen gives the drawing function to run_screen; the fields then run
// in table order, and the yes/no and citizenship answers noted with record_answer steer the later
// fields that have skip_hook. The prior residences are tied together by prior_from_date, which the
// From check fills for the To date after it. A birthplace outside the state is asked in a box over
// the screen.
constexpr const char* yes_no_mask = "<YNyn>";
// Each bracket group lists the characters allowed at one position, and quoted characters stand for
// themselves. "08/15/93" fits, but so does a month of 19, so the mask alone does not make a valid
// date.
constexpr const char* stay_mask = "<01><0123456789>'/'<0123><0123456789>'/'<123456789><0123456789>";
// The same form without the day, as in "08/93"; the first digit of the year cannot be 0.
constexpr const char* month_year_mask = "<01><0123456789>'/'<123456789><0123456789>";
constexpr const char* place_mask = "????????????????????????";  // 24

void draw_residence_screen() {
    print_at(2, 64, palette::label, " SCREEN 2 ");
    print_at(2, 2, palette::label, "[Residence Information]");
    // The order matters: a question has to come before the fields that depend on its answer, as
    // the citizenship status does before the country of citizenship. Fields with skip_hook can be
    // passed over, while those with show_help_line start a group.
    const ScreenField residence[] = {
        {4, 27, "Were you born in Lorvane?", 56, app.born_in_state, yes_no_mask, 'U',
         check_born_in_state, 245, show_help_line},
        {5, 2, "Do you consider yourself to be a Lorvane resident?", 56, app.state_resident,
         yes_no_mask, 'U', check_yes_no, 200, show_help_line},
        {6, 0, "On what date did your present stay in Lorvane begin?", 56, app.stay_began,
         stay_mask, 0, check_date, 201, skip_hook},
        {7, 14, "In what county in Lorvane do you live?", 56, app.county, "???????????????", 'U',
         pick_if_applicable, 202, skip_hook, nullptr, &rules::county},
        {9, 10, "Are you a resident of the United States?", 51, app.us_resident, yes_no_mask, 'U',
         check_yes_no, 203, skip_hook},
        {10, 22, "What state do you reside in?", 51, app.residence_state, "???????????????", 'U',
         pick_if_applicable, 204, skip_hook, nullptr, &rules::residence_state},
        {11, 15, "What country are you a resident of?", 51, app.residence_country,
         "????????????????????????????", 'U', pick_if_applicable, 205, skip_hook, nullptr,
         &rules::residence_country},
        {13, 31, "Citizenship Status:", 51, app.citizenship, "???????????????????", 'U',
         check_citizenship, 206, show_help_line, nullptr, &rules::citizenship},
        {14, 16, "What country are you a citizen of?", 51, app.citizenship_country,
         "????????????????????????????", 'U', pick_if_applicable, 207, skip_hook, nullptr,
         &rules::citizenship_country},
    };
    define_fields(residence, palette::label);

    print_at(16, 2, palette::label,
             "List places you have lived before your present stay in Lorvane began,");
    print_at(17, 2, palette::label, "and the parent/guardian with whom you resided.");
    print_at(19, 2, palette::label,
             "From Date  To Date  State or Country            Parent/Guardian");
    // The columns repeat the offsets in the heading above, which is printed from column 2: "To
    // Date" is 11 characters in, giving 13, "State" 20 in, giving 22, and "Parent" 48 in, giving
    // 50. Each From entry must stay directly before its To entry, because the To check relies on
    // the From date saved just before.
    const ScreenField prior[] = {
        {20, 0, nullptr, 2, app.prior1_from, month_year_mask, 0, check_prior_from, 215,
         show_help_line},
        {20, 0, nullptr, 13, app.prior1_to, month_year_mask, 0, check_date, 216, skip_hook},
        {20, 0, nullptr, 22, app.prior1_where, place_mask, 'U', check_required, 217, skip_hook},
        {20, 0, nullptr, 50, app.prior1_with, place_mask, 'U', check_required, 218, skip_hook},
        {21, 0, nullptr, 2, app.prior2_from, month_year_mask, 0, check_prior_from, 219, skip_hook},
        {21, 0, nullptr, 13, app.prior2_to, month_year_mask, 0, check_date, 220, skip_hook},
        {21, 0, nullptr, 22, app.prior2_where, place_mask, 'U', check_required, 221, skip_hook},
        {21, 0, nullptr, 50, app.prior2_with, place_mask, 'U', check_required, 222, skip_hook},
    };
    define_fields(prior, palette::label);
}

// The state or country of birth, asked in a small form of its own.
void ask_birth_place() {
    // The field has no check function, so a blank birthplace is not refused here.
    const ScreenField birth_place[] = {
        {1, 4, "State/Country of Birth:", 28, app.birth_place, "?????????????????????????", 'U',
         nullptr, 246},
    };
    run_box_form({5, 10, 9, 75, palette::dialog}, {}, birth_place);
}

}  // namespace

void residence_screen() {
    run_screen(2, draw_residence_screen);
}

int check_born_in_state(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // The null test comes first, so the first character is read only when there is a text.
    // Anything but a capital Y or N is then refused, a blank included.
    if (text == nullptr || (text[0] != 'Y' && text[0] != 'N')) return 1;
    // The box opens each time an N passes this check, also when the birthplace was given before.
    if (text[0] == 'N') ask_birth_place();
    record_answer(text);
    copy_to_user_buffer(field, text_view(text));
    return 0;
}

int check_prior_from(const FieldDef& field, char* text) {
    // Both rows' From dates are kept here: each To date is compared with the From
    // date checked last.
    set_text(prior_from_date, text_view(text));
    // The date has been saved by now even if check_date refuses it, and also while navigating,
    // since navigating() is not tested first. A corrected From date replaces the saved one when
    // the field is checked again.
    return check_date(field, text);
}

int check_citizenship(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // An entry found in the table is accepted as typed, without opening the list; a question mark
    // or an unknown entry goes on to the list.
    if (count_char(text_view(text), '?') == 0 && !not_in_table(text, citizen_table)) {
        record_answer(text);
        return 0;
    }
    const int result = choose_from_table(field, text);
    // Recorded after the choice, so that the flag is taken from the text as the list leaves it and
    // not from what was typed before. This happens whatever the result is.
    record_answer(text);
    return result;
}
