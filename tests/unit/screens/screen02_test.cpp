// SPDX-License-Identifier: MIT
// Screen 2: the state or country of birth, the prior-residence From dates and the
// citizenship check, and the screen's layout.
#include <gtest/gtest.h>

#include <string>

#include "diskette_folder.h"
#include "forms/field_engine.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/dates.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen02_residence.h"
#include "storage/application_record.h"

namespace {

// Answers picked from a list or typed in a question may be padded to the field's width; this drops
// the padding so they compare equal to the plain name.
std::string_view cut(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

int validate(ValidateFn check, HelpCategory help, std::span<char> buffer, const char* mask,
             std::string text, std::vector<KeyCode> keys = {}) {
    int result = -1;
    // The width depends on the length of the mask string itself, brackets and quotes included, not
    // on the field's width: "<YNyn>" has 6 characters and gives 20, the From date mask has 42 and
    // gives 40.
    text.resize(std::string_view(mask).size() < 20 ? 20 : 40, ' ');
    while_in_field(
        help, buffer, mask, [&] { result = run_check(check, text.data()); }, std::move(keys));
    return result;
}

using ResidenceScreen = DisketteTest;

// A blank is refused without a question and Y passes without one. N asks for the place each time
// it is checked, even when a place is already stored.
TEST_F(ResidenceScreen, BornInLorvaneMustBeAnsweredAndNAsksWhereEveryTime) {
    EXPECT_EQ(validate(check_born_in_state, 245, app.born_in_state, "<YNyn>", " "), 1);
    EXPECT_EQ(validate(check_born_in_state, 245, app.born_in_state, "<YNyn>", "Y"), 0);

    // These keys answer the question that N opens; the field's own text is handed to the check
    // directly and needs no keys.
    std::vector<KeyCode> keys = keys_of("NEVADA");
    keys.push_back(key::enter);
    EXPECT_EQ(validate(check_born_in_state, 245, app.born_in_state, "<YNyn>", "N", keys), 0);
    EXPECT_EQ(cut(text_of(app.birth_place)), "NEVADA");
    // The place goes into its own field, so the Y/N answer must still read N afterwards.
    EXPECT_EQ(text_of(app.born_in_state), "N");

    // Again: the question shows the place given, and Esc keeps it.
    snapshot_on_key();
    // The snapshot comes before the X, so it shows the stored place unedited. Esc then drops the
    // X, and the answer N is still accepted.
    EXPECT_EQ(validate(check_born_in_state, 245, app.born_in_state, "<YNyn>", "N",
                       {snapshot_key, 'X', key::esc}),
              0);
    EXPECT_EQ(snapshot_text(7, 15, 30), "State/Country of Birth: NEVADA");
    EXPECT_EQ(cut(text_of(app.birth_place)), "NEVADA");
}

TEST_F(ResidenceScreen, EachFromDateIsKeptForTheToDateAfterIt) {
    // Month, day and year, while the From dates below have only month and year: "0180" is January
    // 1980, after this birth date, and "0170" is January 1970, before it.
    set_text(app.birth_date, "010177");
    const char* mask = "<01><0123456789>'/'<123456789><0123456789>";
    EXPECT_EQ(validate(check_prior_from, 215, app.prior1_from, mask, "0180"), 0);
    // One shared variable serves all the rows, so it holds the From date checked last. Checking
    // the rows out of order would leave the wrong date for a To date.
    EXPECT_EQ(text_of(prior_from_date), "0180");
    EXPECT_EQ(validate(check_prior_from, 219, app.prior2_from, mask, "0590"), 0);
    EXPECT_EQ(text_of(prior_from_date), "0590");
    // A date before the date of birth is refused, and still kept.
    EXPECT_EQ(validate(check_prior_from, 215, app.prior1_from, mask, "0170", {key::enter}), 5);
    // The date is stored whether or not it is accepted, so a value found here has not necessarily
    // passed the check.
    EXPECT_EQ(text_of(prior_from_date), "0170");
    // A blank From date is accepted and recorded: the rest of its row passes.
    EXPECT_EQ(validate(check_prior_from, 215, app.prior1_from, mask, "    "), 0);
    // The blank is recorded under this row's own help category, 215, so a blank in one row is kept
    // apart from the other rows.
    EXPECT_EQ(answers[215], 1);
}

// The flag follows the citizenship finally stored, not the text typed: "SOMETHING" opens the list,
// Enter takes the first row, U.S. CITIZEN, and the flag becomes 1.
TEST_F(ResidenceScreen, CitizenshipRecordsWhetherTheStudentIsAUsCitizen) {
    struct Case {
        const char* text;
        std::vector<KeyCode> keys;
        const char* answer;
        int flag;
    } cases[] = {
        {"U.S. CITIZEN", {}, nullptr, 1},
        {"STUDENT VISA", {}, nullptr, 0},
        {"?", {key::down, key::enter}, "PERM. RESIDENT", 0},
        {"SOMETHING", {key::enter}, "U.S. CITIZEN", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate(check_citizenship, 206, app.citizenship, "???????????????????", c.text,
                           c.keys),
                  0)
            << c.text;
        EXPECT_EQ(answers[206], c.flag) << c.text;
        // Only the cases that choose from the list name an expected answer. For a text typed as
        // listed, the result and the flag are what is checked.
        if (c.answer != nullptr) {
            EXPECT_EQ(cut(text_of(app.citizenship)), c.answer);
        }
    }
}

TEST_F(ResidenceScreen, FieldsStandWhereTheFormExpectsThem) {
    snapshot_on_key();
    // PgUp ends the form after the snapshot key has captured it, so the expectations below read
    // the saved picture and not the live screen.
    install_keys({snapshot_key, key::pgup});
    residence_screen();
    struct Label {
        int row, col;
        const char* text;
    } labels[] = {
        {2, 2, "[Residence Information]"},
        {2, 64, " SCREEN 2 "},
        {4, 27, "Were you born in Lorvane?"},
        {6, 0, "On what date did your present stay in Lorvane begin?"},
        {13, 31, "Citizenship Status:"},
        {14, 16, "What country are you a citizen of?"},
        {19, 2, "From Date  To Date  State or Country            Parent/Guardian"},
    };
    for (const Label& l : labels)
        EXPECT_EQ(snapshot_text(l.row, l.col, static_cast<int>(std::string_view(l.text).size())),
                  l.text);
    // An empty date still shows its slashes: 8 columns for a full date here, 5 for the month and
    // year of a prior residence on the next line.
    EXPECT_EQ(snapshot_text(6, 56, 8), "  /  /  ");
    EXPECT_EQ(snapshot_text(21, 13, 5), "  /  ");
    // With 24 columns ending at 73, the guardian field starts at column 50. The different
    // attribute at column 74 shows that it does not run over its edge.
    EXPECT_EQ(snapshot().get(21, 73).attr, 112);  // the last place's guardian, 24 wide
    EXPECT_EQ(snapshot().get(21, 74).attr, 27);
}

}  // namespace
