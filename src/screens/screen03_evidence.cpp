// SPDX-License-Identifier: MIT
// Screen 3, residency evidence: its layout, the notes for non-residents shown once,
// and the licence number check. The blocks adapt through the answer flags of their
// questions (licence, voting, armed forces) and of their first states.
#include "screens/screen03_evidence.h"

#include <cstring>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/dates.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "shell/document_viewer.h"
#include "storage/application_record.h"

// Collects the evidence of residence in blocks for the licence, voting, armed forces, vehicles and
// tax returns. The labels are printed first and the fields are then defined without labels, at
// columns partly computed from the length of the questions. Hooks run before a field is entered
// and checks when it is left; they meet in the shared answers flags, where an earlier answer
// decides whether a later field is passed over or required. The licence question also shows the
// residency notes, once until nonres_pending is set again.
bool nonres_pending = true;

void reset_evidence_screen() {
    nonres_pending = true;
}

namespace {

constexpr const char* yes_no_mask = "<YNyn>";
constexpr const char* state_mask = "UU";
constexpr const char* date_mask = "<01><0123456789>'/'<123456789><0123456789>";
// The first digit can only be 8 or 9, so the years run from 80 to 99; 79 cannot be typed.
constexpr const char* tax_year_mask = "<89><0123456789>";

// Evaluated at compile time, which lets the two lengths below be constants.
constexpr int length_of(std::string_view s) {
    return static_cast<int>(s.size());
}

// The voting and armed-forces questions carry their answer 4 columns after the
// label; their headings and detail fields are placed from the label's length.
constexpr std::string_view vote_question = "Have you ever registered to vote?";
// The trailing blanks are part of the layout, as they count in military_len. Without them the text
// has 27 characters, and the headings would start at column 27 + 8 = 35, over the first line of
// the question, which reaches column 42.
constexpr std::string_view military_question = "member of the armed forces?             ";
// The question has 33 characters, so its answer is at 33 + 4 = 37, under the licence answer, and
// the state at 33 + 10 = 43, under the licence state.
constexpr int vote_len = length_of(vote_question);
constexpr int military_len = length_of(military_question);

// The last tax year is passed over with Enter when its state is blank: a year an
// earlier answer left there goes first, or it would stand unseen beside no state.
void last_tax_year_hook() {
    // For this category a flag of 1 means that the state is blank, whereas for a yes/no question
    // such as has_license 1 stands for yes.
    if (answers[category::tax3_state] == 1) {
        FieldDef* f = current_field();
        // Blanks exactly the width of the field and writes no terminator. The two null tests cover
        // the case where there is no current field or no buffer to clear.
        if (f != nullptr && f->edit_buffer != nullptr) std::memset(f->edit_buffer, ' ', f->width);
    }
    // Must come last, since the year has to be blank before the field is passed over; it runs
    // whether or not anything was cleared.
    skip_hook();
}

void draw_evidence_screen() {
    // The two named questions are passed as plain pointers, which works because each view covers a
    // whole string literal with its terminator.
    const ScreenText labels[] = {
        {4, 2, "Do you possess a driver's license?"},
        {4, 42, "State   Date   License Number"},
        {7, 2, vote_question.data()},
        {7, vote_len + 9, "State  Date        Date"},
        {8, vote_len + 9, "       Registered  Last Voted"},
        {11, 2, "Are you a member or veteran of U.S. armed"},
        {12, 2, "forces, or declared as a dependent by any"},
        {13, 2, military_question.data()},
        {11, military_len + 8, "Date    From   Date"},
        {12, military_len + 8, "Joined  State  Separated"},
        {15, 2, "State and current registration"},
        {16, 2, "of motor vehicles owned:"},
        {15, 55, "State  Date"},
        {16, 43, "Vehicle #1"},
        {17, 43, "Vehicle #2"},
        {20, 2, "Please indicate state and year where last three"},
        {21, 2, "income tax returns were filed:"},
        {19, 55, "State  Year"},
    };
    print_texts(labels, palette::label);
    for (int row : {6, 10, 14, 18}) draw_hline(row, 0, 80, 0, palette::label);

    // The table order is the order the flags rely on: a yes/no question precedes its details, and
    // each tax state its year, as last_tax_year_hook reads the flag of the state before it. A
    // field moved here keeps its column, so its heading among the labels has to move as well.
    const ScreenField fields[] = {
        {4, 0, nullptr, 37, app.has_license, yes_no_mask, 'U', check_yes_no, 223, license_hook},
        {5, 0, nullptr, 43, app.license_state, state_mask, 0, check_state_code, 224, skip_hook},
        {5, 0, nullptr, 50, app.license_date, date_mask, 0, check_date, 225, skip_hook},
        {5, 0, nullptr, 57, app.license_number, "??????????", 'U', check_license_number, 226,
         skip_hook},

        {7, 0, nullptr, vote_len + 4, app.registered_to_vote, yes_no_mask, 'U', check_yes_no, 227,
         show_help_line},
        {9, 0, nullptr, vote_len + 10, app.vote_state, state_mask, 0, check_state_code, 228,
         skip_hook},
        {9, 0, nullptr, vote_len + 16, app.vote_registered, date_mask, 0, check_date, 229,
         skip_hook},
        {9, 0, nullptr, vote_len + 28, app.vote_last_voted, date_mask, 0, check_date, 230,
         skip_hook},

        {13, 0, nullptr, military_len + 4, app.military, yes_no_mask, 'U', check_yes_no, 231,
         show_help_line},
        {13, 0, nullptr, military_len + 8, app.military_joined, date_mask, 0, check_date, 232,
         skip_hook},
        {13, 0, nullptr, military_len + 17, app.military_state, state_mask, 0, check_state_code,
         233, skip_hook},
        {13, 0, nullptr, military_len + 23, app.military_separated, date_mask, 0, check_date, 234,
         skip_hook},

        {16, 0, nullptr, 56, app.vehicle1_state, state_mask, 0, check_state_code, 235,
         show_help_line},
        {16, 0, nullptr, 62, app.vehicle1_date, date_mask, 0, check_date, 236, skip_hook},
        {17, 0, nullptr, 56, app.vehicle2_state, state_mask, 0, check_state_code, 237, skip_hook},
        {17, 0, nullptr, 62, app.vehicle2_date, date_mask, 0, check_date, 238, skip_hook},

        {20, 0, nullptr, 56, app.tax1_state, state_mask, 0, check_state_code, 239, show_help_line},
        {20, 0, nullptr, 63, app.tax1_year, tax_year_mask, 0, check_required, 240, skip_hook},
        {21, 0, nullptr, 56, app.tax2_state, state_mask, 0, check_state_code, 241, skip_hook},
        {21, 0, nullptr, 63, app.tax2_year, tax_year_mask, 0, check_required, 242, skip_hook},
        {22, 0, nullptr, 56, app.tax3_state, state_mask, 0, check_state_code, 243, skip_hook},
        {22, 0, nullptr, 63, app.tax3_year, tax_year_mask, 0, check_required, 244,
         last_tax_year_hook},
    };
    define_fields(fields);
}

}  // namespace

void evidence_screen() {
    run_screen(3, draw_evidence_screen);
}

void license_hook() {
    // The hook runs at each entry to the question, so the flag keeps the notes from returning when
    // the student comes back to it.
    if (nonres_pending) {
        show_document("NONRES.TXT");
        nonres_pending = false;
    }
    // Comes after the document, so that the hint is put up once the notes are done with.
    show_help_line();
}

int check_license_number(const FieldDef&, char* text) {
    if (navigating()) return 0;
    // The flag is used up here: the field is accepted this once without the test below and without
    // marking the application as changed. Left set, it would let the next check pass as well.
    if (cursor_left) {
        cursor_left = false;
        return 0;
    }
    application_changed = true;
    // Refuses only a blank number after a yes to the licence question. With any other flag a blank
    // passes, and a number that is not blank is accepted whatever its form.
    return answers[category::has_license] == 1 && all_blank(text) ? 1 : 0;
}
