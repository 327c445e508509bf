// SPDX-License-Identifier: MIT
// The screen frame: the key filter's table, the frame's lines and label, the run
// loop's endings, and a small screen driven through it with F2, a letter jump,
// Esc, the free-entry window, Down as Enter and PgDn.
#include "screens/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptive_support.h"
#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/run_state.h"
#include "screens/validators.h"
#include "shell/startup.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

using Frame = AdaptiveTest;

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

TEST_F(Frame, KeyFilterFollowsItsTable) {
    struct Case {
        KeyCode read, returned;
        int done;
        std::int16_t up;
        bool list, left;
        KeyCode last;
    } cases[] = {
        {key::esc, key::menu, 1, 0, false, false, 0},
        {key::f2, key::f2, 0, 0, true, false, 0},
        {key::up, key::up, 0, 1, false, false, 0},
        {key::pgup, key::pgup, 1, 0, false, false, 0},
        {key::left, key::left, 0, 0, false, true, 0},
        {key::down, key::enter, 0, 0, false, false, 0},
        {key::pgdn, key::pgdn, 1, 0, false, false, 0},
        {key::ctrl_home, key::ctrl_home, 0, 0, false, false, key::ctrl_home},
        {key::enter, key::enter, 0, 0, false, false, 0},
        {0x1E61, 0x1E61, 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        install_keys({c.read});
        cursor_up = 4;
        list_key = true;
        cursor_left = false;
        last_key = key::pgdn;
        int done = 0;
        EXPECT_EQ(screen_key_filter(&done), c.returned) << c.read;
        EXPECT_EQ(done, c.done) << c.read;
        EXPECT_EQ(cursor_up, c.up) << c.read;
        EXPECT_EQ(list_key, c.list) << c.read;
        EXPECT_EQ(cursor_left, c.left) << c.read;
        EXPECT_EQ(last_key, c.last) << c.read;
    }
    // Left stays recorded until a validator clears it, while the cursor goes on
    // backwards; a key that goes forwards drops it.
    install_keys({key::left, key::shift_tab, key::ctrl_home, key::up, key::enter});
    int done = 0;
    for (int i = 0; i < 4; ++i) {
        screen_key_filter(&done);
        EXPECT_TRUE(cursor_left) << i;
    }
    screen_key_filter(&done);
    EXPECT_FALSE(cursor_left);
}

// --- Refusals explained on the hint row ---

std::vector<std::string> hint_rows;  // the hint row each time capture_key was read
constexpr KeyCode capture_key = 0x4500;
void capture_hint_row() {
    std::string row;
    for (int c = 0; c < 80; ++c) row += static_cast<char>(screen().get(24, c).ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    hint_rows.push_back(row);
}

char zip[6] = {};
char name[11] = {};
char city[11] = {};
void draw_refusal_screen() {
    EXPECT_EQ(form_field(5, 20, zip, "#####", 0, 1, nullptr, 111), FormResult::done);
    EXPECT_EQ(field_hooks(show_help_line, nullptr), FormResult::done);
    EXPECT_EQ(form_field(6, 20, name, "??????????", 0, 1, check_required, 100), FormResult::done);
    EXPECT_EQ(field_hooks(show_help_line, nullptr), FormResult::done);
    EXPECT_EQ(form_field(7, 20, city, "??????????", 'M', 1, check_required, 109), FormResult::done);
    EXPECT_EQ(field_hooks(show_help_line, nullptr), FormResult::done);
}

TEST_F(Frame, ARefusalThatShowsNothingIsExplainedOnTheHintRowUntilTheNextKey) {
    std::string lines = "NULL\n";
    for (int c = 100; c < 111; ++c)
        lines += c == 100 ? "Your last name\n" : c == 109 ? "Your city\n" : "\n";
    lines += "Five digits\n";
    load_help_lines_from(lines);
    set_text(zip, "");
    set_text(name, "");
    set_text(city, "");
    hint_rows.clear();
    install_keys({'1',
                  '2',
                  '3',
                  key::pgdn,
                  capture_key,  // a half-typed zip: PgDn refused
                  '4',
                  capture_key,  // the next key: the hint is back
                  key::esc,
                  capture_key,  // Esc refused likewise
                  '5',
                  key::enter,  // the zip done: on to the name
                  key::shift_tab,
                  capture_key,  // a blank name refused
                  'S',
                  'M',
                  'I',
                  'T',
                  'H',
                  key::enter,  // all capitals: the box says so
                  key::enter,
                  capture_key,  // the box closed: no reason shown
                  'S',
                  'm',
                  'i',
                  't',
                  'h',
                  key::tab,  // Smith: on to the city
                  key::up,
                  capture_key,  // a blank city passes going up
                  key::pgup});
    set_hot_key(capture_key, capture_hint_row, 0);
    run_screen(5, draw_refusal_screen);
    const std::vector<std::string> expected = {
        "Finish this answer, or erase it with Home, then Ctrl-U",
        "Five digits",
        "Finish this answer, or erase it with Home, then Ctrl-U",
        "This answer is required: please type it before you move on",
        "Your last name",
        "Your last name",
    };
    EXPECT_EQ(hint_rows, expected);
    EXPECT_EQ(std::string(zip), "12345");
    EXPECT_EQ(last_key, key::pgup);
}

// --- A small screen ---

int draws = 0;
char plain[11] = {};

// County (a resident's, from its table), state of residence (with a free-entry
// row), and a required plain field.
void draw_small_screen() {
    ++draws;
    print_at(5, 2, 31, "County:");
    EXPECT_EQ(form_field(5, 20, app.county, "???????????????", 'U', 1, pick_if_applicable, 202),
              FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(202)), FormResult::done);
    EXPECT_EQ(
        form_field(6, 20, app.residence_state, "???????????????", 'U', 1, pick_if_applicable, 204),
        FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(204)), FormResult::done);
    EXPECT_EQ(form_field(7, 20, plain, "??????????", 'U', 1, check_required, 105),
              FormResult::done);
}

struct SmallScreen : AdaptiveTest {
    void SetUp() override {
        AdaptiveTest::SetUp();
        draws = 0;
        set_text(plain, "");
        load_fixture_table(county_table, "COUNTY.TXT");
        load_fixture_table(state_table, "STATE.TXT");
        set_text(app.county, "BREPAST");
        set_text(app.residence_state, "ALABAMA");
        answers[200] = 1;  // a resident: the county applies
        answers[203] = 0;  // and the state of residence too
    }
    void run(std::vector<KeyCode> keys, int n = 5) {
        install_keys(std::move(keys));
        set_hot_key(key::f2, pick_list_hot_key, 0);
        set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
        run_screen(n, draw_small_screen);
    }
};

TEST_F(SmallScreen, F2LetterJumpFreeEntryDownAndTheEnd) {
    run({key::f2, 'c', key::enter,                       // the county list, C jumps to CORMADA
         key::f2, key::end, key::enter,                  // the state list's free-entry row
         'o', 'n', 't', 'a', 'r', 'i', 'o', key::enter,  // the name typed
         'x', key::down});                               // Down on the last field accepts
    EXPECT_EQ(std::string(app.county), pad("CORMADA", 15));
    EXPECT_EQ(std::string(app.residence_state), pad("ONTARIO", 15));
    EXPECT_EQ(app.residence_state_not_listed, 1);
    EXPECT_EQ(std::string(plain), pad("X", 10));
    EXPECT_EQ(last_key, key::enter);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(window_open()) << "the screen's window is closed";
    EXPECT_TRUE(application_changed);
}

// F2 inside a list takes the row under the bar, as Enter does: in a list with a
// free-entry row it neither jumps to that row nor opens its window.
TEST_F(SmallScreen, F2InAListTakesTheRowUnderTheBar) {
    run({key::f2, 'c', key::f2,        // the county list, C jumps to CORMADA, F2 takes it
         key::f2, key::down, key::f2,  // the state list: its second row
         'x', key::down});             // Down on the last field accepts
    EXPECT_EQ(std::string(app.county), pad("CORMADA", 15));
    EXPECT_EQ(std::string(app.residence_state), pad("LORVANE", 15));  // the second row
    EXPECT_EQ(app.residence_state_not_listed, 0);
    EXPECT_EQ(last_key, key::enter);
}

TEST_F(SmallScreen, EscInTheListPutsBackWhatTheFieldHeldAndKeepsTheCursorThere) {
    set_text(app.county, "BREPAST");
    run({key::home, 'z', 'z', key::enter,  // not a county: the list opens
         key::esc,                         // left without a choice: BREPAST again
         'b', 'r', key::pgup});            // typed where the cursor stood; PgUp leaves
    EXPECT_EQ(std::string(app.county), pad("BRBRAST", 15));
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(SmallScreen, PgDnOnAnIncompleteScreenShowsItAgainWithTheAnswersKept) {
    // Screen 1 requires answers this test never gives.
    run({key::down, key::ctrl_u, 'n', 'e', 'v', 'a', 'd', 'a', key::pgdn, key::enter, key::pgup},
        1);  // Enter closes the mandatory-fields notice
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(last_key, key::pgup);
    EXPECT_EQ(std::string(app.residence_state), pad("NEVADA", 15));
}

TEST_F(SmallScreen, EscRunsTheMenuAndShowsTheScreenAgain) {
    run({key::esc, key::esc, key::pgup});  // the second Esc leaves the menu
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(SmallScreen, UpLeavesAFieldWithoutValidatingIt) {
    // From the blank required field Up goes to the state above, where the typing lands;
    // had the blank been refused, it would have gone into the required field.
    run({key::down, key::down, key::up, key::ctrl_u, 'n', 'e', 'v', 'a', 'd', 'a', key::pgup});
    EXPECT_EQ(std::string(app.residence_state), pad("NEVADA", 15));
    EXPECT_EQ(std::string(plain), pad("", 10));
}

TEST_F(SmallScreen, FrameLinesAndLabel) {
    snapshot_on_key();
    run({snapshot_key, key::pgup}, 12);
    EXPECT_EQ(snapshot_text(0, 1, 78),
              "Press ENTER after input / F1 for help / ESC for menu / DEL to erase characters");
    const std::string line1 = "Press PgUp for previous screen / PgDn for next screen";
    EXPECT_EQ(
        snapshot_text(1, 40 - static_cast<int>(line1.size()) / 2, static_cast<int>(line1.size())),
        line1);
    EXPECT_EQ(snapshot().get(0, 1).attr, 31);
    EXPECT_EQ(snapshot().get(2, 0).ch, 0xCD);
    EXPECT_EQ(snapshot().get(23, 79).ch, 0xCD);
    EXPECT_EQ(snapshot_text(2, 64, 11), " SCREEN 12 ");
    EXPECT_EQ(snapshot().get(2, 64).attr, 31);
    EXPECT_EQ(snapshot().get(10, 10).attr, 27) << "the window's own colour";
    EXPECT_EQ(snapshot().get(5, 20).attr, 15) << "the field being entered";
    EXPECT_EQ(snapshot().get(6, 20).attr, 112) << "a field not being entered";
}

TEST_F(SmallScreen, ScreenThirteenEndsForwardWithItsWindowOpen) {
    snapshot_on_key();
    run({snapshot_key, key::pgdn}, 13);
    const std::string line1 = "Press PgUp for previous screen / PgDn to end app.";
    EXPECT_EQ(
        snapshot_text(1, 40 - static_cast<int>(line1.size()) / 2, static_cast<int>(line1.size())),
        line1);
    EXPECT_EQ(last_key, key::pgdn);
    EXPECT_TRUE(window_open());
    WindowInfo w{};
    ASSERT_TRUE(active_window(w));
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.bottom, 25);
    // Shown again: the window left open is closed first; PgUp closes the new one.
    run({key::pgup}, 13);
    EXPECT_FALSE(window_open());
}

TEST_F(SmallScreen, ScreenThirteenIncompleteIsShownAgainUnlessLeftWithPgDn) {
    run({key::ctrl_enter, key::enter, key::pgup}, 13);  // Enter closes the notice
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(window_open());
    set_text(app.housing_interest, "Y");
    set_text(app.financial_aid, "N");
    set_text(app.signature, "Pat Doe");
    draws = 0;
    run({key::ctrl_enter}, 13);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(window_open());
}

// --- Row deletion through the frame ---

void draw_english_rows() {
    ++draws;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form_field(5 + i, 2, app.prep_courses[i].level, "??", 'U', 1, nullptr,
                             static_cast<HelpCategory>(10000 + i)),
                  FormResult::done);
        EXPECT_EQ(field_hooks(grid_row_hook, nullptr), FormResult::done);
        EXPECT_EQ(form_field(5 + i, 6, app.prep_courses[i].title, std::string(25, '?').c_str(), 'U',
                             1, nullptr, 501),
                  FormResult::done);
    }
}

TEST_F(Frame, CtrlKOnAGridScreenDeletesTheRowAndRunsTheFormAgain) {
    const char* titles[] = {"ONE", "TWO", "THREE"};
    for (int i = 0; i < 3; ++i) {
        set_text(app.prep_courses[i].level, "9");
        set_text(app.prep_courses[i].title, titles[i]);
        row_filled[i] = 1;
    }
    draws = 0;
    // Down twice to the second row's level (row hooks set current_row), Ctrl-K there.
    install_keys({key::down, key::down, key::ctrl_k, key::pgup});
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    run_screen(6, draw_english_rows);
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(row_delete_request);
    EXPECT_EQ(std::string(app.prep_courses[1].title), pad("THREE", 25));
    EXPECT_EQ(std::string(app.prep_courses[5].title), pad("", 25));
}

TEST_F(Frame, CtrlKOnAScreenWithoutAGridLeavesTheRequestForTheNextGridScreen) {
    set_text(app.prep_courses[0].title, "ONE");
    draws = 0;
    install_keys({key::ctrl_k, key::esc, key::pgup});  // Esc leaves the menu
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    run_screen(5, draw_small_screen);
    EXPECT_TRUE(row_delete_request) << "the menu opened instead";
    EXPECT_EQ(draws, 2);
    // On a grid screen the request only clears: its category is not the screen's.
    draws = 0;
    install_keys({key::esc, key::pgup});
    run_screen(6, draw_english_rows);
    EXPECT_FALSE(row_delete_request);
    EXPECT_EQ(std::string(app.prep_courses[0].title), pad("ONE", 25));
}

}  // namespace
