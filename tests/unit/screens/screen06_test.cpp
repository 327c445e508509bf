// SPDX-License-Identifier: MIT
// Screen 6: the high school from the city table and the directory, or typed for a
// school elsewhere; the test dates against the graduation date, their score forms
// and the score ranges; the English grid's start for upper-division transfers.
#include <gtest/gtest.h>

#include "forms/field_engine.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "screen_support.h"
#include "screens/answer_flags.h"
#include "screens/prep_courses.h"
#include "screens/run_state.h"
#include "screens/screen06_high_school.h"
#include "shell/sequence.h"
#include "storage/application_record.h"
#include "tables/hs_directory.h"
#include "tables/tables.h"

namespace {

using Keys = std::vector<KeyCode>;

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// An answer without its trailing blanks (the completeness test cuts them).
template <std::size_t N>
std::string trimmed(const char (&answer)[N]) {
    std::string s(text_of(answer));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The high-school section of a school in the home state, its name from the
// directory's list for the city, graduated 06/95 with a 3.50 average.
Keys home_state_school() {
    return typed("LORVANE") + Keys{key::enter} + typed("AGIRA") + Keys{key::enter} + typed("?") +
           Keys{key::enter, key::enter} + typed("0695") + typed("350");
}

using Screen6Test = HighSchoolScreenTest;

TEST_F(Screen6Test, AHomeStateSchoolComesFromTheCityTableAndTheDirectory) {
    EXPECT_TRUE(run(high_school_screen, home_state_school() + Keys{key::pgdn}));
    EXPECT_EQ(last_key, key::pgdn);
    EXPECT_EQ(trimmed(app.hs_state), "LORVANE");
    EXPECT_EQ(trimmed(app.hs_city), "AGIRA");
    EXPECT_EQ(trimmed(app.hs_name), "AGIRA HIGH SCHOOL");
    EXPECT_STREQ(app.hs_grad_date, "0695");
    EXPECT_STREQ(app.hs_gpa, "350");
    EXPECT_EQ(answers[400], 1);
}

TEST_F(Screen6Test, ACityOutsideTheTableOpensTheCityList) {
    // "AGIRAX" is no city of the table: the list opens and its first row is taken.
    EXPECT_FALSE(run(high_school_screen, typed("LORVANE") + Keys{key::enter} + typed("AGIRAX") +
                                             Keys{key::enter, snapshot_key, key::enter}));
    EXPECT_TRUE(snapshot_shows("ANISTA SPRINGS"));
    EXPECT_EQ(text_of(app.hs_city), padded("AGIRA", 20));
}

TEST_F(Screen6Test, ASchoolElsewhereIsTypedFreelyButNotLeftBlank) {
    const Keys keys = typed("OREGON") + Keys{key::enter} +  // a listed state
                      Keys{key::enter} +                    // a blank city is refused
                      typed("SALEM") + Keys{key::enter} + Keys{key::enter} +  // so is the name
                      typed("NORTH SALEM HIGH") + Keys{key::enter} + typed("0695") + typed("300") +
                      Keys{key::pgdn};
    const std::uint64_t opens = file_stats().opens;
    EXPECT_TRUE(run(high_school_screen, keys));
    EXPECT_EQ(trimmed(app.hs_city), "SALEM");
    EXPECT_EQ(trimmed(app.hs_name), "NORTH SALEM HIGH");
    EXPECT_EQ(answers[400], 0);
    EXPECT_EQ(file_stats().opens, opens);  // the directory was not searched
    EXPECT_EQ(bells(), 0);
}

TEST_F(Screen6Test, CancellingTheStateListKeepsTheCursorInTheBlankStateField) {
    EXPECT_FALSE(run(high_school_screen, typed("NOWHERE") + Keys{key::enter, key::esc}));
    EXPECT_EQ(text_of(app.hs_state), std::string(17, ' '));
    ASSERT_NE(current_field(), nullptr);
    EXPECT_EQ(current_field()->help, 400);
}

TEST_F(Screen6Test, ATestDateBeforeGraduationLessFourYearsIsRefused) {
    const Keys keys = home_state_school() + typed("0591") +
                      Keys{snapshot_key, key::enter} +  // the date box
                      typed("0691");                    // four years: accepted
    EXPECT_FALSE(run(high_school_screen, keys));
    EXPECT_TRUE(snapshot_shows("Date less than Grad Date - 4"));
    EXPECT_STREQ(app.act_date, "0691");
    // The accepted date opened the ACT score form.
    EXPECT_EQ(current_field()->help, 406);
}

TEST_F(Screen6Test, TheScoreFormOpensForAValidDateAndRefusesAScoreOutOfRange) {
    const Keys keys = home_state_school() + typed("0595") + typed("37") +  // refused, bell
                      typed("25") + Keys{key::enter, key::enter, key::enter} + typed("30") +
                      Keys{snapshot_key, key::enter} +  // composite 30: the form ends
                      Keys{key::pgdn};
    EXPECT_TRUE(run(high_school_screen, keys));
    EXPECT_TRUE(snapshot_shows("ACT Scores"));
    EXPECT_TRUE(snapshot_shows("Composite (1-36):"));
    EXPECT_EQ(bells(), 1);
    EXPECT_STREQ(app.act_date, "0595");
    EXPECT_STREQ(app.act_english, "25");
    EXPECT_STREQ(app.act_composite, "30");
}

TEST_F(Screen6Test, EscInTheScoreFormLeavesTheScoresAsTheyWere) {
    set_text(app.sat_verbal, "550");
    const Keys keys = home_state_school() + Keys{key::enter} +  // no ACT date: no form
                      typed("0395") + typed("700") + Keys{key::esc} + Keys{key::pgdn};
    EXPECT_TRUE(run(high_school_screen, keys));
    EXPECT_STREQ(app.act_date, "    ");
    EXPECT_STREQ(app.sat_date, "0395");
    EXPECT_STREQ(app.sat_verbal, "550");
}

struct ScoreCase {
    HelpCategory help;
    const char* score;
    bool accepted;
};

TEST_F(Screen6Test, EachScoreMustLieInTheRangeOfItsTest) {
    const ScoreCase cases[] = {
        {406, "37", false},  {406, "36", true},   {407, " 1", true},  {408, " 0", false},
        {410, "  ", true},   {412, "199", false}, {412, "200", true}, {413, "800", true},
        {413, "801", false}, {414, "19", false},  {414, "20", true},  {414, "60", true},
        {414, "61", false},  {416, "199", false}, {416, "700", true}, {416, "701", false},
        {418, "70", true},   {419, "71", false},  {420, " 0", false}, {421, "  0", true},
        {421, "800", true},  {421, "801", false}, {422, "0", false},  {422, "6", true},
        {422, "7", false},
    };
    for (const ScoreCase& c : cases) {
        char buffer[4] = {};
        set_text(buffer, c.score);
        int result = -1;
        while_in_field(c.help, buffer, "???", [&] {
            char text[4];
            set_text(text, c.score);
            result = run_check(check_score, text);
        });
        EXPECT_EQ(result == 0, c.accepted) << c.help << " '" << c.score << "'";
    }
    ScoreRange range{};
    EXPECT_FALSE(score_range(405, range));
    EXPECT_FALSE(score_range(411, range));
}

int next_after_six = -1;
void sequence_from_screen6() {
    next_after_six = run_sequence_step(6);
}

TEST_F(Screen6Test, AnUpperDivisionTransferPassesFromTheTestDatesToScreen10) {
    transfer_units = 57;
    reset_screen_procedures();
    const Keys keys = home_state_school() + Keys{key::enter, key::enter, key::enter, key::enter};
    EXPECT_TRUE(run(sequence_from_screen6, keys));
    // Reaching the English grid ended the screen as PgDn does; it was complete.
    EXPECT_EQ(last_key, key::pgdn);
    EXPECT_EQ(next_after_six, 10);
    EXPECT_TRUE(collprep_pending);  // the explanation is not shown to a transfer
}

TEST_F(Screen6Test, TheEnglishGridShowsTheExplanationOnlyTheFirstTime) {
    const Keys to_grid = home_state_school() + Keys{key::enter, key::enter, key::enter, key::enter};
    // The explanation's first page waits for a key: Esc leaves it.
    EXPECT_TRUE(run(high_school_screen, to_grid + Keys{snapshot_key, key::esc, key::pgdn}));
    EXPECT_TRUE(snapshot_shows("(press RETURN/ENTER now"));
    EXPECT_FALSE(collprep_pending);
    // The second time the cursor is on the grid at once, the screen uncovered.
    EXPECT_FALSE(run(high_school_screen, Keys(9, key::enter)));
    EXPECT_EQ(current_field()->help, 10000);
    EXPECT_NE(screen_row(4).find("School State: LORVANE"), std::string::npos);
}

TEST_F(Screen6Test, CtrlKInTheHighSchoolFieldsOnlyClearsTheRequest) {
    set_text(app.hs_name, "SOMEWHERE");
    EXPECT_FALSE(run(high_school_screen, Keys{key::ctrl_k}));
    EXPECT_FALSE(row_delete_request);
    EXPECT_EQ(trimmed(app.hs_name), "SOMEWHERE");
    EXPECT_EQ(current_field()->help, 400);
}

}  // namespace
