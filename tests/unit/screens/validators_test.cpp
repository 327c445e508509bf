// SPDX-License-Identifier: MIT
// The shared validators: the navigation test, required answers with the mixed-case
// rule, state codes, yes/no questions, conditional pick lists, grade point averages
// and college names with the home-state question.
#include "screens/validators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "adaptive_support.h"
#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

using Validators = AdaptiveTest;

// Runs a validator on text while a field of category help is current; the field's
// buffer is `field` (a scratch buffer when none is given).
// The keys the validator queued go to *queued when asked for.
int validate(ValidateFn fn, HelpCategory help, std::string text, std::vector<KeyCode> keys = {},
             std::span<char> field = {}, std::vector<KeyCode>* queued = nullptr) {
    char scratch[64] = {};
    const std::span<char> buffer = !field.empty() ? field : std::span<char>(scratch);
    std::string mask(text.empty() ? 1 : text.size(), '?');
    int result = -1;
    char edit[64] = {};
    set_text(edit, text);
    auto got = while_in_field(
        help, buffer, mask.c_str(), [&] { result = run_check(fn, edit); }, std::move(keys));
    if (queued != nullptr) *queued = got;
    return result;
}

TEST_F(Validators, NavigationTestLetsTheFieldPassWhileLeavingOrMovingUp) {
    struct Case {
        std::int16_t up;
        KeyCode last;
        bool navigating;
    } cases[] = {{0, 0, false},          {1, 0, true},
                 {4, 0, true},           {0, key::menu, true},
                 {0, key::pgup, true},   {0, key::pgdn, true},
                 {0, key::enter, false}, {0, key::ctrl_home, false}};
    for (const Case& c : cases) {
        cursor_up = c.up;
        last_key = c.last;
        EXPECT_EQ(navigating(), c.navigating) << c.up << " " << c.last;
        // check_gpa refuses a blank: it passes only in the navigation case.
        application_changed = false;
        EXPECT_EQ(validate(check_gpa, 600, "   "), c.navigating ? 0 : 1);
        EXPECT_EQ(application_changed, !c.navigating);
    }
}

TEST_F(Validators, GpaBoundaries) {
    struct Case {
        HelpCategory help;
        const char* text;
        int want;
    } cases[] = {
        {600, "450", 0},
        {600, "451", 1},
        {600, "46 ", 0},
        {600, "099", 1},
        {600, "100", 0},
        {600, "399", 0},
        {600, "400", 0},
        {600, "500", 1},
        {600, "   ", 1},
        {600, "35X", 1},
        {600, "3", 0},  // a short text reads as padded with
                        // blanks: 3.
        {809, "   ", 0},
        {809, "320", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(validate(check_gpa, c.help, c.text), c.want) << c.text;
    row_filled[45] = 1;  // with a college listed its GPA is required
    EXPECT_EQ(validate(check_gpa, 809, "   "), 1);
}

TEST_F(Validators, RequiredNamesMustNotBeAllCapitals) {
    struct Case {
        HelpCategory help;
        const char* text;
        int want;
    } cases[] = {
        {100, "SMITH                    ", 1},
        {100, "Smith", 0},
        {101, "O'BRIEN", 0},
        {102, "VAN DYKE", 0},
        {101, "JO", 1},
        {100, "MCDONALD3", 0},
        {103, "SMITH", 0},  // other names are not names of the student
    };
    for (const Case& c : cases) {
        // The box waits for a key: give it one, after a snapshot of the box.
        snapshot_on_key();
        EXPECT_EQ(validate(check_required, c.help, c.text, {snapshot_key, key::enter}), c.want)
            << c.text;
    }
}

TEST_F(Validators, MixedCaseBoxIsShownUntilAKey) {
    snapshot_on_key();
    EXPECT_EQ(validate(check_required, 100, "SMITH", {snapshot_key, 'x'}), 1);
    // Rows 5 to 9, columns 10 to 55: the texts are centred inside the border.
    EXPECT_EQ(snapshot_text(6, 23, 21), "Please use mixed case");
    EXPECT_EQ(snapshot_text(7, 24, 18), "when entering name");
    EXPECT_EQ(snapshot_text(8, 26, 15), "(press any key)");
    EXPECT_EQ(snapshot().get(6, 23).attr, 47);
    EXPECT_EQ(snapshot().get(5, 10).ch, 0xDA);  // single-line border
}

TEST_F(Validators, BlankRequiredAnswerOnlyWhereItsQuestionMakesItOptional) {
    struct Case {
        HelpCategory help;
        int flag;
        std::uint16_t value;
        int want;
    } cases[] = {
        {217, 215, 1, 0}, {217, 215, 0, 1}, {222, 219, 1, 0}, {240, 239, 1, 0}, {242, 241, 1, 0},
        {244, 243, 1, 0}, {244, 243, 0, 1}, {315, 313, 1, 0}, {508, 505, 1, 0}, {514, 511, 1, 0},
        {520, 517, 1, 0}, {527, 523, 1, 0}, {527, 523, 0, 1}, {105, 0, 0, 1},   {1000, 0, 0, 1},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        answers[c.flag] = c.value;
        EXPECT_EQ(validate(check_required, c.help, "    "), c.want) << c.help;
    }
    reset_adaptive();
    EXPECT_EQ(validate(check_required, 808, " "), 0);  // no college listed
    row_filled[45] = 1;
    EXPECT_EQ(validate(check_required, 808, " "), 1);
}

TEST_F(Validators, RequiredClearsTheMovementFlagsWhenItLetsAFieldPass) {
    cursor_up = 1;
    EXPECT_EQ(validate(check_required, 105, "  "), 0);
    EXPECT_EQ(cursor_up, 0);
    cursor_left = true;
    EXPECT_EQ(validate(check_required, 105, "  "), 0);
    EXPECT_FALSE(cursor_left);
    last_key = key::pgdn;
    EXPECT_EQ(validate(check_required, 105, "  "), 0);
}

TEST_F(Validators, StateCodes) {
    EXPECT_EQ(state_codes.size(), 62u);
    for (auto code : state_codes) EXPECT_EQ(validate(check_state_code, 107, std::string(code)), 0);
    struct Case {
        HelpCategory help;
        const char* text;
        int flag;
        std::uint16_t value;
        int want;
    } cases[] = {
        {107, "NY", 0, 0, 0},   {107, "WY", 0, 0, 0},   {107, "LV", 0, 0, 0},
        {107, "XX", 0, 0, 1},   {107, "CA", 0, 0, 1},   {107, "ny", 0, 0, 1},
        {107, "  ", 0, 0, 1},   {235, "  ", 0, 0, 0},   {243, "  ", 0, 0, 0},
        {224, "  ", 223, 0, 0}, {224, "  ", 223, 1, 1}, {228, "  ", 227, 0, 0},
        {228, "  ", 227, 1, 1}, {233, "  ", 231, 0, 0}, {233, "  ", 231, 1, 1},
        {226, "  ", 0, 0, 1},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        answers[c.flag] = c.value;
        EXPECT_EQ(validate(check_state_code, c.help, c.text), c.want) << c.help << " " << c.text;
    }
}

TEST_F(Validators, StateCodeRecordsItsAnswer) {
    validate(check_state_code, 235, "  ");
    EXPECT_EQ(answers[235], 1);
    validate(check_state_code, 235, "NY");
    EXPECT_EQ(answers[235], 0);
}

TEST_F(Validators, YesNoRefusesABlankExceptForTheDependentStudent) {
    char field[2] = {};
    EXPECT_EQ(validate(check_yes_no, 200, "Y", {}, field), 0);
    EXPECT_EQ(answers[200], 1);
    EXPECT_EQ(validate(check_yes_no, 200, "N", {}, field), 0);
    EXPECT_EQ(answers[200], 0);
    EXPECT_EQ(validate(check_yes_no, 200, " ", {}, field), 1);
    EXPECT_EQ(validate(check_yes_no, 313, " ", {}, field), 0);
    EXPECT_EQ(answers[313], 1);
}

TEST_F(Validators, YesNoWritesTheAnswerAtOnce) {
    char field[2] = {};
    int result = -1;
    char edit[2] = "Y";
    while_in_field(200, field, "?", [&] {
        result = run_check(check_yes_no, edit);
        EXPECT_STREQ(current_field()->user_buffer, "Y");
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Validators, PickIfApplicableLooksAtTheTextOnlyWhenTheFieldApplies) {
    load_fixture_table(county_table, "COUNTY.TXT");
    // The county applies only to a resident.
    answers[200] = 0;
    EXPECT_EQ(validate(pick_if_applicable, 202, "N/A            "), 0);
    // A resident's county is taken from the table: a listed one is accepted.
    answers[200] = 1;
    EXPECT_EQ(validate(pick_if_applicable, 202, "BREPAST        "), 0);
    // Anything else opens the list; Esc leaves it without a choice.
    EXPECT_EQ(validate(pick_if_applicable, 202, "NOWHERE        ", {key::esc}), 1);
    struct Case {
        HelpCategory help;
        std::vector<std::pair<int, std::uint16_t>> flags;
        bool applies;
    } cases[] = {
        {204, {{200, 1}, {203, 0}}, true},
        {204, {{200, 1}, {203, 1}}, false},
        {204, {{200, 0}, {203, 1}}, true},
        {204, {{200, 0}, {203, 0}}, false},
        {205, {{203, 0}}, true},
        {205, {{203, 1}}, false},
        {207, {{206, 0}}, true},
        {207, {{206, 1}}, false},
        {311, {{307, 1}}, true},
        {312, {{307, 0}}, false},
        {105, {}, false},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        for (auto [i, v] : c.flags) answers[i] = v;
        // Tables are empty: a field that applies opens an empty list, Esc refuses.
        EXPECT_EQ(validate(pick_if_applicable, c.help, "TEXT", {key::esc}), c.applies ? 1 : 0)
            << c.help;
    }
}

// --- College names ---

int bells() {
    return static_cast<HeadlessBackend&>(backend()).bells();
}

TEST_F(Validators, ScreenTenRefusesAQuestionMarkWithTheBell) {
    load_fixture_table(cc_table, "CC.TXT");
    EXPECT_EQ(validate(check_institution, 505, "?"), 1);
    EXPECT_EQ(bells(), 1);
    // The colleges grid opens its list instead.
    EXPECT_EQ(validate(check_institution, 8000, "?", {key::enter}), 0);
    EXPECT_EQ(bells(), 0);
}

TEST_F(Validators, ANewCollegeNameAsksWhetherItIsInTheHomeState) {
    load_fixture_table(cc_table, "CC.TXT");
    snapshot_on_key();
    // Answered N: the typed name stands, the row is marked as not checked.
    EXPECT_EQ(validate(check_institution, 8001, "FAR AWAY UNIVERSITY", {snapshot_key, 'N'},
                       app.colleges[1].name),
              0);
    EXPECT_STREQ(app.colleges[1].institution_checked, " ");
    EXPECT_EQ(app.colleges[1].institution_confirmed, 0);
    EXPECT_STREQ(last_institution, "FAR AWAY UNIVERSITY");
    // The question as shown: centred on row 1 of rows 9 to 13, columns 8 to 72, with the
    // cursor on the default answer.
    const std::string q = "Is \"FAR AWAY UNIVERSITY\" a Lorvane college? Y";
    const int start = 9 + 63 / 2 - static_cast<int>(q.size()) / 2;
    EXPECT_EQ(snapshot_text(11, start, static_cast<int>(q.size())), q);
    EXPECT_EQ(snapshot().cursor_row, 11);
    EXPECT_EQ(snapshot().cursor_col, start + static_cast<int>(q.size()) - 1);
}

TEST_F(Validators, AHomeStateCollegeMustBeListed) {
    load_fixture_table(cc_table, "CC.TXT");
    // Enter takes the default Y; a listed college is accepted without a list.
    EXPECT_EQ(
        validate(check_institution, 8000, "ADISTA COLLEGE", {key::enter}, app.colleges[0].name), 0);
    EXPECT_STREQ(app.colleges[0].institution_checked, "Y");
    EXPECT_EQ(app.colleges[0].institution_confirmed, 1);
    // An unlisted one opens the list; Esc leaves the field blank and refused.
    EXPECT_EQ(validate(check_institution, 8002, "NOT A COLLEGE", {key::enter, key::esc},
                       app.colleges[2].name),
              1);
    EXPECT_EQ(std::string(app.colleges[2].name).find_first_not_of(' '), std::string::npos);
}

TEST_F(Validators, AnUnchangedConfirmedNameAsksNothingAgain) {
    load_fixture_table(cc_table, "CC.TXT");
    set_text(app.colleges[0].name, "ADISTA COLLEGE");
    app.colleges[0].institution_confirmed = 1;
    // No key at all: a question would read past the end of the keys.
    EXPECT_EQ(validate(check_institution, 8000, "ADISTA COLLEGE", {}, app.colleges[0].name), 0);
    // Confirmed as not in the home state: still no question, and no list.
    app.colleges[0].institution_confirmed = 0;
    set_text(app.colleges[0].name, "FAR AWAY");
    EXPECT_EQ(validate(check_institution, 8000, "FAR AWAY", {}, app.colleges[0].name), 0);
    EXPECT_STREQ(app.colleges[0].institution_checked, " ");
}

TEST_F(Validators, ACollegeTypedAsNotListedIsNotLookedUpAgain) {
    load_fixture_table(cc_table, "CC.TXT");
    institution_not_listed[46] = 1;
    EXPECT_EQ(
        validate(check_institution, 8001, "MY OWN COLLEGE", {key::enter}, app.colleges[1].name), 0);
    EXPECT_STREQ(last_institution, "MY OWN COLLEGE");
}

TEST_F(Validators, InstitutionIsCheckedEvenWhenLeavingTheScreen) {
    load_fixture_table(cc_table, "CC.TXT");
    last_key = key::pgdn;
    EXPECT_EQ(validate(check_institution, 9000, "SOMEWHERE", {key::enter, key::esc},
                       app.current_courses[0].college),
              1);
    cursor_up = 1;
    EXPECT_EQ(validate(check_institution, 9000, "SOMEWHERE", {}, app.current_courses[0].college),
              0);
}

TEST_F(Validators, ScreenTenAlwaysAsksAndKeepsNothing) {
    load_fixture_table(cc_table, "CC.TXT");
    char field[27] = {};
    std::vector<KeyCode> left;
    EXPECT_EQ(validate(check_institution, 505, "FAR AWAY", {'N'}, field, &left), 0);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(validate(check_institution, 505, "FAR AWAY", {'N'}, field, &left), 0);
    EXPECT_TRUE(left.empty()) << "the unchanged name is asked about again";
    for (const auto& c : app.colleges) EXPECT_EQ(c.institution_checked[0], 0);
}

}  // namespace
