// SPDX-License-Identifier: MIT
// Screen 1, personal information: its layout, the zip code, ethnicity (with the
// tribe question) and social security number checks.
#include "screens/screen01_personal.h"

#include <cstring>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/choose_from_table.h"
#include "screens/dates.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

// Lays out the student's personal details and mailing address as two groups of fields bound to the
// buffers of app, and checks four of the answers. personal_screen hands the drawing function to
// run_screen, and the field tables carry the check functions along. The four checks share one
// pattern: while navigating() holds they accept at once and change nothing, otherwise they set
// application_changed and return 0 to accept or 1 to refuse. Two of them open something on top of
// the screen: the ethnicity check may ask for the tribe, and the social security number check asks
// for confirmation of a blank.
constexpr std::string_view native_american = "NATIVE AMERICAN OR ALASKAN";

constexpr const char* phone_mask = "'('###') '###'-'####";

void draw_personal_screen() {
    print_at(2, 2, palette::label, "[Personal Information]");
    // Entries are positional: row, label column, label, answer column, buffer, mask, then the
    // check and help number. The help numbers belong to the field and not to its place, so date of
    // birth has 107 and the ethnicity after it 106.
    const ScreenField personal[] = {
        {4, 2, "Legal Last Name:", 19, app.last_name, "?????????????????????????", 'N',
         check_required, 100, show_help_line},
        {4, 50, "First:", 57, app.first_name, "???????????????", 'M', check_required, 101,
         show_help_line},
        {6, 11, "Middle:", 19, app.middle_name, "???????????????", 'M', nullptr, 102,
         show_help_line},
        {8, 2, "Other Name(s) on Academic Records:", 37, app.other_names,
         "????????????????????????????????", 'M', nullptr, 103, show_help_line},
        {10, 6, "Soc. Sec. #:", 19, app.ssn, "###'-'##'-'####", 0, check_ssn, 104, show_help_line},
        {10, 38, "Sex:", 43, app.sex, "<MFmf>", 'U', check_required, 105, show_help_line},
        {10, 52, "Date of Birth:", 67, app.birth_date, "<01>#'/'<0123>#'/'<01234567>#", 0,
         check_date, 107, show_help_line},
        {12, 8, "Ethnicity:", 19, app.ethnicity, "??????????????????????????????????????", 'U',
         check_ethnicity, 106, show_help_line, nullptr, &rules::ethnicity},
    };
    define_fields(personal, palette::label);

    draw_hline(14, 0, 80, border_single, palette::label);
    print_at(14, 2, palette::label, "[Mailing Address & Phone]");
    // The extension has no label of its own: the zip code starts at column 20 and takes five, so
    // the extension continues at 20 + 5 = 25. Widening one means moving the other.
    const ScreenField mailing[] = {
        {16, 2, "Street:", 10, app.street, "????????????????????????????????", 0, check_required,
         108, show_help_line},
        {18, 4, "City:", 10, app.city, "?????????????????????????", 'M', check_required, 109,
         show_help_line},
        {20, 3, "State:", 10, app.state, "UU", 0, check_state_code, 110, show_help_line},
        {20, 15, "Zip:", 20, app.zip, "#####", 0, check_zip, 111, show_help_line},
        // The hyphen belongs to the extension's mask, so that "12345-6789" and
        // "12345 6789" are both typed as written.
        {20, 0, nullptr, 25, app.zip4, "'-'####", 0, check_zip4, 112, show_help_line},
        {16, 50, "Home Phone:", 62, app.home_phone, phone_mask, 0, check_required, 113,
         show_help_line},
        {18, 47, "Message Phone:", 62, app.message_phone, phone_mask, 0, nullptr, 114,
         show_help_line},
    };
    define_fields(mailing, palette::label);
}

// The optional tribe, asked in a small form of its own.
void ask_tribe() {
    // No check function is given, so nothing here refuses a blank tribe.
    const ScreenField tribe[] = {
        {1, 4, "Tribe (optional):", 22, app.tribe, "???????????????", 0, nullptr, 115},
    };
    run_box_form({5, 10, 9, 55, palette::dialog}, {}, tribe);
}

}  // namespace

void personal_screen() {
    run_screen(1, draw_personal_screen);
}

int check_zip(const FieldDef&, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // Trailing blanks do not count, so "1234 " has size 4 and is refused, and so is a blank zip
    // code.
    return trimmed_view(text).size() < 5 ? 1 : 0;
}

// The text is not looked at, so a partly filled extension passes too; the check is there to mark
// the application as changed.
int check_zip4(const FieldDef&, char*) {
    if (navigating()) return 0;
    application_changed = true;
    return 0;  // the extension is optional
}

int check_ethnicity(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    int result = 0;
    // A question mark anywhere in the text asks for the list, and an entry the table does not hold
    // leads there as well.
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, ethnic_table)) {
        result = choose_from_table(field, text);
    } else {
        // The typed row is the answer from now on, so the tribe question below
        // follows what was just accepted rather than an earlier answer.
        copy_to_user_buffer(field, text_view(text));
    }
    // The stored answer is compared, not the typed text, so this must come after the branches
    // above. Only the first 26 characters count, and whatever follows them in the buffer does not
    // matter.
    if (std::strncmp(app.ethnicity, native_american.data(), native_american.size()) == 0)
        ask_tribe();
    // The tribe form has no say in the result: the ethnicity is accepted or refused by the list or
    // the table alone.
    return result;
}

int check_ssn(const FieldDef&, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // Only a wholly blank number leads to the question below; digits are not counted here.
    if (!all_blank(text)) return 0;
    open_window(5, 10, 11, 60, border_single, palette::dialog, palette::dialog);
    add_shadow();
    print_centered(0, palette::dialog, "Entering your social security number");
    print_centered(1, palette::dialog, "is highly recommended.");
    print_at(4, 2, palette::dialog, "Do you still want to leave your SSN blank? N");
    // Puts the cursor on the N shown as the default answer: the prompt starts at column 2 and the
    // N is 43 characters further on, 2 + 43 = 45. A change of the wording has to move this column
    // too.
    goto_rc(4, 45);
    const std::uint8_t answer = get_choice("YN", 'N');
    close_window();
    // Only Y lets the blank stand; any other answer refuses the field. The window is closed before
    // either result is returned.
    return answer == 'Y' ? 0 : 1;
}
