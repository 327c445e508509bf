// SPDX-License-Identifier: MIT
// The screen sequence against scripted screens: the forward skips, the backward
// table, the level derivation, and the save and menu after the last screen.
#include "shell/sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../test_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/keycodes.h"
#include "screens/run_state.h"
#include "shell/program_state.h"
#include "storage/application_record.h"

namespace {

// What the scripted run saw.
std::vector<int> visited;
std::deque<KeyCode> script;  // the key each visited screen ends with
std::function<void(int)> on_screen;
std::vector<std::string> services_called;

// A scripted screen: records itself, lets the test change answers, ends with the
// next key of the script.
void scripted_screen(int n) {
    visited.push_back(n);
    if (on_screen) on_screen(n);
    last_key = script.front();
    script.pop_front();
}

template <int N>
void scripted() {
    scripted_screen(N);
}

template <int... N>
std::array<ScreenProcedure, screen_count> scripted_screens(std::integer_sequence<int, N...>) {
    return {scripted<N>...};
}

constexpr KeyCode fwd = key::enter;
constexpr KeyCode back = key::pgup;

class SequenceTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        reset_program_state();
        visited.clear();
        script.clear();
        on_screen = nullptr;
        services_called.clear();
        screen_procedures = scripted_screens(std::make_integer_sequence<int, screen_count>());
        sequence_services = {
            [] { services_called.push_back("title"); },
            [](bool another) {
                services_called.push_back(another ? "save another" : "save");
                return 1;
            },
            [] {
                services_called.push_back("menu");
                return 0;
            },
        };
    }
    void TearDown() override {
        reset_program_state();
        on_screen = nullptr;
        FormsTest::TearDown();
    }
    // Runs the sequence from `from` with one key per screen; returns the screens
    // shown.
    std::vector<int> walk(std::vector<KeyCode> keys, int from = 0) {
        script.assign(keys.begin(), keys.end());
        int n = from;
        while (!script.empty()) n = run_sequence_step(n);
        next_ = n;
        return visited;
    }
    int next_ = -1;  // the screen the walk would show next
};

std::vector<KeyCode> forward(int n) {
    return std::vector<KeyCode>(n, fwd);
}

}  // namespace

TEST(TransferUnits, EachLevelTextGivesItsNumber) {
    struct Case {
        const char* level;
        std::int16_t before;
        std::int16_t units;
        const char* attended;
    } cases[] = {
        {"FIRST-TIME FRESHMAN", 57, 0, "N"},
        {"FEWER THAN 30 SEMESTER UNITS", 0, 29, "Y"},
        {"30 - 55.5 UNITS", 0, 31, "Y"},
        {"56 - 89.5 SEMESTER UNITS", 0, 57, "Y"},
        {"90 OR MORE SEMESTER UNITS", 0, 91, "Y"},
        {"FIRST-TIME FRESHMAN         ", 91, 0, "N"},  // trailing blanks are cut
        {"first-time freshman", 31, 31, "Y"},          // exact: the case counts
        {" FIRST-TIME FRESHMAN", 29, 29, "Y"},
        {"FIRST-TIME", 57, 57, "Y"},  // equality, not a prefix
        {"", 0, 0, "N"},              // unknown: the number stays
        {"", 57, 57, "Y"},
    };
    for (const auto& c : cases) {
        reset_application_record();
        set_text(app.student_level, c.level);
        set_text(app.attended_other_college, c.attended[0] == 'Y' ? "N" : "Y");
        transfer_units = c.before;
        derive_transfer_units();
        EXPECT_EQ(transfer_units, c.units) << '"' << c.level << '"';
        EXPECT_STREQ(app.attended_other_college, c.attended) << '"' << c.level << '"';
    }
    reset_application_record();
    reset_run_state();
}

TEST_F(SequenceTest, FirstPassWithNoAnswersShowsTheLowerDivisionScreens) {
    // No level: transfer_units stays 0, so screens 7 to 9 and not 10 to 12; no
    // answer on residence, so screen 3.
    EXPECT_EQ(walk(forward(11)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13}));
    EXPECT_STREQ(app.attended_other_college, "N");
    EXPECT_EQ(next_, 13);
}

TEST_F(SequenceTest, ScreenThreeIsSkippedOnlyForAStayThatBeganAtBirth) {
    struct Case {
        const char* born;
        const char* stay;
        const char* birth;
        bool shown;
    } cases[] = {
        {"Y", "040577", "040577", false}, {"Y", "040578", "040577", true},
        {"N", "040577", "040577", true},  {"Y", "04057", "040577", true},
        {"y", "040577", "040577", true},  {"Y", "", "", false},
    };
    for (const auto& c : cases) {
        SetUp();
        set_text(app.born_in_state, c.born);
        set_text(app.stay_began, c.stay);
        set_text(app.birth_date, c.birth);
        std::vector<int> shown = walk(forward(4));
        EXPECT_EQ(shown, c.shown ? (std::vector<int>{0, 1, 2, 3}) : (std::vector<int>{0, 1, 2, 4}))
            << c.born << " " << c.stay << " " << c.birth;
        EXPECT_EQ(previous_screen(4), c.shown ? 3 : 2);
    }
}

TEST_F(SequenceTest, UpperDivisionWithCollegesSkipsTheCourseGrids) {
    set_text(app.student_level, "90 OR MORE SEMESTER UNITS");
    EXPECT_EQ(walk(forward(11)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
    EXPECT_EQ(transfer_units, 91);
}

TEST_F(SequenceTest, LowerDivisionTransferShowsGridsAndColleges) {
    set_text(app.student_level, "30 - 55.5 UNITS");
    EXPECT_EQ(walk(forward(13)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
}

TEST_F(SequenceTest, UpperDivisionWhoSaysNoOtherCollegeGoesFromTenToThirteenAndBack) {
    set_text(app.student_level, "56 - 89.5 SEMESTER UNITS");
    on_screen = [](int n) {
        if (n == 4) set_text(app.attended_other_college, "N");
    };
    std::vector<KeyCode> keys = forward(8);       // 0 1 2 3 4 5 6 10
    keys.insert(keys.end(), {back, back, back});  // 13 10 6
    EXPECT_EQ(walk(keys), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 13, 10, 6}));
    EXPECT_EQ(next_, 5);
}

TEST_F(SequenceTest, ScreenFourAnswerCountsUntilScreenOneIsPassedAgain) {
    // Screen 4 says the student attended another college: screens 11 and 12 appear.
    on_screen = [](int n) {
        if (n == 4 && visited.size() < 6) set_text(app.attended_other_college, "Y");
    };
    std::vector<KeyCode> keys = forward(9);  // 0 1 2 3 4 5 6 7 8
    keys.insert(keys.end(), {fwd, fwd});     // 9 11
    EXPECT_EQ(walk(keys), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(next_, 12);

    // Going back to screen 1 and forward again resets the answer from the level.
    visited.clear();
    walk({fwd, fwd}, 1);  // 1 2
    EXPECT_STREQ(app.attended_other_college, "N");
}

TEST_F(SequenceTest, PgUpOnScreenZeroShowsItAgainAndOnScreenOneGoesBackToIt) {
    EXPECT_EQ(walk({back, fwd, back, fwd}), (std::vector<int>{0, 0, 1, 0}));
    // The title step runs at the start of every pass through screen 0.
    EXPECT_EQ(services_called, (std::vector<std::string>{"title", "title", "title"}));
    EXPECT_EQ(next_, 1);
}

TEST_F(SequenceTest, TheLevelIsDerivedOnlyWhenScreenOneEndsForward) {
    set_text(app.student_level, "90 OR MORE SEMESTER UNITS");
    walk({fwd, back});  // 0, then PgUp on 1
    EXPECT_EQ(transfer_units, 0);
    walk({fwd, fwd});  // 0, 1 forward
    EXPECT_EQ(transfer_units, 91);
    // Going back does not change it, even with a new level.
    set_text(app.student_level, "FIRST-TIME FRESHMAN");
    walk({back, back}, 2);  // 2 back to 1, 1 back to 0
    EXPECT_EQ(transfer_units, 91);
}

TEST_F(SequenceTest, AfterTheLastScreenTheSaveAndTheMenuRunAndTheScreenComesBack) {
    EXPECT_EQ(walk({fwd, fwd}, 13), (std::vector<int>{13, 13}));
    EXPECT_EQ(services_called, (std::vector<std::string>{"save", "menu", "save", "menu"}));
    EXPECT_EQ(next_, 13);
}

TEST_F(SequenceTest, TheLastScreensWindowIsClosedBeforeItIsShownAgain) {
    // The last screen leaves its window open when it ends forward; the menu and
    // save dialogs open over it.
    on_screen = [](int) { open_window(0, 0, 25, 79, border_none, 27, 27); };
    open_window(5, 5, 10, 20, border_single, 47, 47);  // something underneath
    WindowInfo under{};
    ASSERT_TRUE(active_window(under));
    for (int i = 0; i < 5; ++i) {
        walk({fwd}, 13);
        WindowInfo now{};
        ASSERT_TRUE(active_window(now));
        EXPECT_EQ(now.handle, under.handle);
    }
}

TEST_F(SequenceTest, BackwardTable) {
    struct Case {
        int screen;
        const char* level;
        std::int16_t units;
        const char* attended;
        int previous;
    } cases[] = {
        {0, "", 0, "N", 0},
        {1, "", 0, "N", 0},
        {2, "", 0, "N", 1},
        {3, "", 0, "N", 2},
        {5, "", 0, "N", 4},
        {6, "", 0, "N", 5},
        {7, "", 0, "N", 6},
        {8, "", 0, "N", 7},
        {9, "", 0, "N", 8},
        // 10: by the first letter of the level, whatever the number says
        {10, "FIRST-TIME FRESHMAN", 57, "N", 9},
        {10, "30 - 55.5 UNITS", 57, "N", 9},
        {10, "56 - 89.5 SEMESTER UNITS", 57, "N", 6},
        {10, "90 OR MORE SEMESTER UNITS", 91, "Y", 6},
        {10, "FEWER THAN 30 SEMESTER UNITS", 29, "Y", 9},
        {10, "", 0, "N", 6},
        {11, "", 91, "Y", 10},
        {11, "", 57, "N", 10},
        {11, "", 31, "Y", 9},
        {11, "", 0, "N", 6},
        {11, "", 29, "", 6},
        {12, "", 91, "Y", 11},
        {12, "", 0, "Y", 11},
        {12, "", 91, "N", 9},
        {13, "", 0, "Y", 12},
        {13, "", 91, "Y", 12},
        {13, "", 0, "N", 9},
        {13, "", 31, "N", 9},
        {13, "", 57, "N", 10},
        {13, "", 91, "", 10},
    };
    for (const auto& c : cases) {
        set_text(app.student_level, c.level);
        set_text(app.attended_other_college, c.attended);
        transfer_units = c.units;
        EXPECT_EQ(previous_screen(c.screen), c.previous)
            << "screen " << c.screen << " level \"" << c.level << "\" units " << c.units
            << " attended \"" << c.attended << '"';
    }
}

TEST_F(SequenceTest, ForwardSkipsFollowTheAnswersOfTheMoment) {
    struct Case {
        int screen;
        std::int16_t units;
        const char* attended;
        int next;
    } cases[] = {
        {6, 0, "N", 7},   {6, 31, "Y", 7},   {6, 57, "Y", 10},  {6, 91, "N", 10},
        {9, 29, "Y", 11}, {9, 0, "N", 13},   {10, 57, "Y", 11}, {10, 57, "N", 13},
        {11, 0, "Y", 12}, {12, 57, "Y", 13}, {0, 0, "N", 1},    {13, 0, "N", 13},
    };
    for (const auto& c : cases) {
        transfer_units = c.units;
        set_text(app.attended_other_college, c.attended);
        EXPECT_EQ(next_screen(c.screen), c.next)
            << "screen " << c.screen << " units " << c.units << " attended " << c.attended;
    }
}
