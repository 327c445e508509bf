// SPDX-License-Identifier: MIT
// Screen 1: the zip code checks, the ethnicity with its tribe question, the social
// security number question, and the screen's layout.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "diskette_folder.h"
#include "forms/field_engine.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen01_personal.h"
#include "storage/application_record.h"

namespace {

// Returns a view into the argument, not a copy, so the text passed in must outlive the result.
// Blanks inside a name are kept.
std::string_view cut(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Unlike a check on bare text, this one runs with a field current, so a validator can store a list
// choice in the buffer. The mask is the caller's, since these fields differ in format.
int validate(ValidateFn check, HelpCategory help, std::span<char> buffer, const char* mask,
             std::string text, std::vector<KeyCode> keys = {}) {
    int result = -1;
    // The check receives 40 characters whatever the field's width: a zip code arrives as "12345"
    // and 35 blanks. An empty string becomes a wholly blank answer.
    text.resize(40, ' ');
    while_in_field(
        help, buffer, mask, [&] { result = run_check(check, text.data()); }, std::move(keys));
    return result;
}

const char* const ethnicity_mask = "??????????????????????????????????????";

using PersonalScreen = DisketteTest;

// A blank within the five characters counts as missing, so "1234 " is refused like an empty zip
// code, whereas the extension passes blank.
TEST_F(PersonalScreen, ZipCodeMustHaveFiveCharactersItsExtensionMayStayBlank) {
    struct Case {
        ValidateFn check;
        const char* text;
        int want;
    } cases[] = {
        {check_zip, "12345", 0}, {check_zip, "     ", 1}, {check_zip, "1234 ", 1},
        {check_zip4, "    ", 0}, {check_zip4, "6789", 0},
    };
    for (const Case& c : cases) {
        // Room for five characters and the terminator, fresh for each case so that nothing carries
        // over.
        char buffer[6] = {};
        EXPECT_EQ(validate(c.check, 111, buffer, "#####", c.text), c.want) << c.text;
    }
}

// The question is answered N unless the student changes it, so Enter alone refuses the blank
// number, as 'n' does. Either case of Y accepts it.
TEST_F(PersonalScreen, ABlankSsnAsksEveryTimeAndOnlyYLetsItStayBlank) {
    struct Case {
        KeyCode answer;
        int want;
    } cases[] = {{key::enter, 1}, {'n', 1}, {'Y', 0}, {'y', 0}};
    for (const Case& c : cases) {
        // Armed again for each case, so the screen examined is the one from that case's question
        // and not an earlier one.
        snapshot_on_key();
        EXPECT_EQ(
            validate(check_ssn, 104, app.ssn, "###'-'##'-'####", "", {snapshot_key, c.answer}),
            c.want);
        // Rows 5 to 11, columns 10 to 60: the question on the inside's row 4.
        EXPECT_EQ(snapshot_text(6, 17, 36), "Entering your social security number");
        EXPECT_EQ(snapshot_text(10, 13, 44), "Do you still want to leave your SSN blank? N");
        EXPECT_EQ(snapshot().cursor_row, 10);
        // The cursor stands on the default answer: the question text starts at column 13 and is 44
        // characters long, so its final N is at column 56.
        EXPECT_EQ(snapshot().cursor_col, 56);
    }
    // With nine digits there is no question, and so no key is supplied. The digits come without
    // the mask's hyphens.
    EXPECT_EQ(validate(check_ssn, 104, app.ssn, "###'-'##'-'####", "123456789"), 0);
}

TEST_F(PersonalScreen, NativeAmericanChosenFromTheListAsksForTheTribe) {
    // The order matters: the first Enter picks the ethnicity from the list, the letters go to the
    // tribe question that follows, and the last Enter closes it.
    std::vector<KeyCode> keys{key::enter};  // the first row of the list
    for (KeyCode k : keys_of("NAVAJO")) keys.push_back(k);
    keys.push_back(key::enter);
    EXPECT_EQ(validate(check_ethnicity, 106, app.ethnicity, ethnicity_mask, "?", keys), 0);
    EXPECT_EQ(cut(text_of(app.ethnicity)), "NATIVE AMERICAN OR ALASKAN");
    EXPECT_EQ(cut(text_of(app.tribe)), "NAVAJO");
}

TEST_F(PersonalScreen, TheTribeQuestionFollowsTheEthnicityJustTyped) {
    // Typed as listed: the question comes at once.
    std::vector<KeyCode> keys = keys_of("HOPI");
    // No leading Enter this time: the ethnicity is typed as listed, no list opens, and the first
    // key already belongs to the tribe.
    keys.push_back(key::enter);
    EXPECT_EQ(validate(check_ethnicity, 106, app.ethnicity, ethnicity_mask,
                       "NATIVE AMERICAN OR ALASKAN", keys),
              0);
    EXPECT_EQ(cut(text_of(app.tribe)), "HOPI");

    // Another ethnicity typed over it: no question (no key is read).
    EXPECT_EQ(validate(check_ethnicity, 106, app.ethnicity, ethnicity_mask, "WHITE"), 0);
    EXPECT_EQ(cut(text_of(app.ethnicity)), "WHITE");
}

TEST_F(PersonalScreen, EscInTheTribeQuestionKeepsTheTribe) {
    set_text(app.tribe, "HOPI");
    // The X is typed into the question before Esc, so this shows that an edit already begun is
    // dropped. The result is still 0: leaving the question does not refuse the ethnicity.
    EXPECT_EQ(validate(check_ethnicity, 106, app.ethnicity, ethnicity_mask,
                       "NATIVE AMERICAN OR ALASKAN", {'X', key::esc}),
              0);
    EXPECT_EQ(cut(text_of(app.tribe)), "HOPI");
}

TEST_F(PersonalScreen, FieldsStandWhereTheFormExpectsThem) {
    snapshot_on_key();
    // The first key captures the form while it waits for input, and PgUp then leaves it; without a
    // leaving key the screen would go on waiting.
    install_keys({snapshot_key, key::pgup});
    personal_screen();
    EXPECT_EQ(last_key, key::pgup);
    struct Label {
        int row, col;
        const char* text;
    } labels[] = {
        {2, 2, "[Personal Information]"},
        {2, 64, " SCREEN 1 "},
        {4, 2, "Legal Last Name:"},
        {10, 52, "Date of Birth:"},
        {14, 2, "[Mailing Address & Phone]"},
        {18, 47, "Message Phone:"},
        {20, 25, "-"},
    };
    for (const Label& l : labels)
        EXPECT_EQ(snapshot_text(l.row, l.col, static_cast<int>(std::string_view(l.text).size())),
                  l.text);
    // The blank social security number shows its mask's hyphens: 3, 2 and 4 blanks with two
    // hyphens make 11 columns.
    EXPECT_EQ(snapshot_text(10, 19, 11), "   -  -    ");
    EXPECT_EQ(snapshot_text(16, 62, 14), "(   )    -    ");
    // The attribute differs between the field being entered and one that is waiting, so these two
    // lines also fix which field the form starts in.
    EXPECT_EQ(snapshot().get(4, 19).attr, 15);  // the last name is entered first
    EXPECT_EQ(snapshot().get(4, 57).attr, 112);
}

}  // namespace
