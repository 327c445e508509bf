// SPDX-License-Identifier: MIT
// choose_from_table: when the list opens, what a choice writes, Esc, the free-entry
// row and its flags, the grid rows' colleges, the windows beside the list, and the
// tables and categories it cannot serve.
#include "screens/choose_from_table.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "../screens/adaptive_support.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/text.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "screens/answer_flags.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

using ChooseFromTable = AdaptiveTest;

// Resizing cuts as well as fills: a text longer than n loses its end. The texts compared below
// cover the whole field, so BREPAST in a field of 15 is expected with eight trailing blanks.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Takes blanks from the end and keeps those inside, so "HISTORY (BA)" stays whole; a text of
// blanks becomes empty.
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

struct Outcome {
    // Starts at a value no test expects, so a callback that did not run cannot pass for a 0 or a
    // 1.
    int result = -1;
    std::string text;             // the validated text afterwards
    std::vector<KeyCode> queued;  // keys the call queued
};

// Calls choose_from_table while a field of category help, `width` positions wide on
// `field`, is current, with `typed` as its text.
Outcome choose(HelpCategory help, std::span<char> field, int width, std::string typed,
               std::vector<KeyCode> keys = {}) {
    Outcome o;
    std::string mask(static_cast<std::size_t>(width), '?');
    char edit[64] = {};
    set_text(edit, pad(typed, static_cast<std::size_t>(width)));
    o.queued = while_in_field(
        help, field, mask.c_str(), [&] { o.result = run_check(choose_from_table, edit); },
        std::move(keys));
    o.text = edit;
    return o;
}

int bells() {
    // The cast is unchecked: it relies on the installed backend being the headless one.
    return static_cast<HeadlessBackend&>(backend()).bells();
}

TEST_F(ChooseFromTable, AListedTextIsAcceptedWithoutAList) {
    load_fixture_table(county_table, "COUNTY.TXT");
    // No keys: a list would wait for one and the test would run out of keys.
    Outcome o = choose(202, app.county, 15, "BREPAST   ");
    EXPECT_EQ(o.result, 0);
    // Acceptance shows in both places, the edit text and the answer buffer, and leaves no key
    // queued.
    EXPECT_EQ(o.text, pad("BREPAST", 15));
    EXPECT_EQ(trimmed(app.county), "BREPAST");
    EXPECT_TRUE(o.queued.empty());
}

TEST_F(ChooseFromTable, ChoosingFromTheList) {
    load_fixture_table(county_table, "COUNTY.TXT");
    struct Case {
        const char* name;
        const char* typed;
        // The list opens with the bar on the first row, so two Downs reach the third, CORMADA,
        // after ALONAVALE and BREPAST; End goes to the last.
        std::vector<KeyCode> keys;
        const char* want;
    } cases[] = {
        {"a question mark opens the list over a valid text", "?REPAST", {key::enter}, "ALONAVALE"},
        {"a text not in the table", "NOWHERE", {key::down, key::down, key::enter}, "CORMADA"},
        {"a letter jumps to the first row with it", "?", {'d', key::enter}, "DUNSTREL"},
        {"F2 types a question mark after the text", "BREPAST?", {key::end, key::enter}, "EASTWICK"},
    };
    for (const Case& c : cases) {
        // The reset comes first and the table is loaded again after it, so a case does not depend
        // on what the reset leaves of the table or on the answer chosen in the case before.
        reset_adaptive();
        load_fixture_table(county_table, "COUNTY.TXT");
        Outcome o = choose(202, app.county, 15, c.typed, c.keys);
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_EQ(o.text, pad(c.want, 15)) << c.name;
        EXPECT_EQ(std::string(app.county), pad(c.want, 15)) << c.name;
        EXPECT_TRUE(o.queued.empty()) << c.name;
    }
}

TEST_F(ChooseFromTable, EscBlanksTheAnswerAndQueuesCtrlU) {
    load_fixture_table(county_table, "COUNTY.TXT");
    // The field starts with an answer, so the blanks checked below show that Esc erased it and not
    // that it was empty all along.
    set_text(app.county, "OLD COUNTY");
    Outcome o = choose(202, app.county, 15, "?", {key::esc});
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.text, pad("", 15));
    EXPECT_EQ(std::string(app.county), pad("", 15));
    // A refusal leaves a Ctrl-U in the key queue, while the accepting cases above leave the queue
    // empty.
    EXPECT_EQ(o.queued, std::vector<KeyCode>{key::ctrl_u});
}

TEST_F(ChooseFromTable, TheListStandsBesideItsHelpBoxDuringHelpCategory81) {
    load_fixture_table(county_table, "COUNTY.TXT");
    snapshot_on_key();
    HelpCategory before = 0, after = 0;
    char edit[16] = "?";
    while_in_field(202, app.county, "???????????????",
                   [&] {
                       before = current_help_category;
                       run_check(choose_from_table, edit);
                       after = current_help_category;
                   },
                   {snapshot_key, key::enter});
    // The wide help box: rows 3 to 9, columns 1 to 31, no border.
    EXPECT_EQ(snapshot_text(3, 1, 29), "  Use the arrow keys to move ");
    EXPECT_EQ(snapshot_text(9, 1, 20), "  for faster access.");
    EXPECT_EQ(snapshot().get(3, 3).attr, 47);
    // The list: top row 3, left column 35, single border in 0x4F, rows in 0x4B, the
    // first row under the bar in 0x71.
    EXPECT_EQ(snapshot().get(3, 35).ch, 0xDA);
    EXPECT_EQ(snapshot().get(3, 35).attr, 0x4F);
    EXPECT_EQ(snapshot_text(4, 36, 9), "ALONAVALE");
    EXPECT_EQ(snapshot().get(4, 36).attr, 0x71);
    EXPECT_EQ(snapshot_text(5, 36, 7), "BREPAST");
    EXPECT_EQ(snapshot().get(5, 36).attr, 0x4B);
    // No free-entry box for a table without a free-entry row.
    EXPECT_EQ(snapshot_text(12, 1, 30), std::string(30, ' '));
    EXPECT_EQ(snapshot_help_category(), 81);
    EXPECT_EQ(after, before) << "the category before the list comes back";
    // Everything the list opened is gone.
    EXPECT_EQ(screen_text(3, 1, 20), std::string(20, ' '));
}

TEST_F(ChooseFromTable, MajorsListShowsTheCampusUnderItsHeading) {
    load_fixture_table(majors_table, "01.TXT");
    set_text(app.campus, "NORTHVALE                        ");
    snapshot_on_key();
    Outcome o = choose(210, app.major, 45, "?", {snapshot_key, key::down, key::enter});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(trimmed(app.major), "HISTORY (BA)");
    // Rows 18 to 21, columns 15 to 60, double border: inner width 44.
    EXPECT_EQ(snapshot().get(18, 15).ch, 0xC9);
    // The inner columns start at 16 and are 44 wide, so the middle is at 16 + 22. The sentence has
    // 31 characters and starts 15 to the left of it, at column 23.
    EXPECT_EQ(snapshot_text(19, 16 + 22 - 15, 31), "The above majors are offered by");
    // Nine characters start four to the left of the middle, at column 34. The blanks padding
    // app.campus must not count, or the name would stand further left.
    EXPECT_EQ(snapshot_text(20, 16 + 22 - 4, 9), "NORTHVALE");
    // The narrow help box and the list at column 29.
    EXPECT_EQ(snapshot_text(3, 3, 20), "  Use the arrow keys");
    EXPECT_EQ(snapshot_text(10, 3, 20), "  choice selects it.");
    // 0xDA is the single-line top left corner of code page 437; the 0xC9 checked above is the
    // double-line one.
    EXPECT_EQ(snapshot().get(3, 29).ch, 0xDA);
}

// --- The free-entry row ---

TEST_F(ChooseFromTable, FreeEntryRowTakesATypedNameAndSetsItsFlag) {
    load_fixture_table(state_table, "STATE.TXT");
    snapshot_on_key();
    // End moves to the free-entry row and Enter opens its window. The small letters come out as
    // ONT. The snapshot is taken before the last Enter, while the window is still up.
    Outcome o = choose(400, app.hs_state, 17, "?",
                       {key::end, key::enter, 'o', 'n', 't', snapshot_key, key::enter});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(std::string(app.hs_state), pad("ONT", 17));
    EXPECT_EQ(o.text, pad("ONT", 17));
    // The flag marks a typed name; the text of the answer alone does not tell it from a listed
    // one.
    EXPECT_EQ(app.hs_state_not_listed, 1);
    // The free-entry window: rows 9 to 15, columns 20 to 60, the question on row 1.
    EXPECT_EQ(snapshot().get(9, 20).ch, 0xC9);
    EXPECT_EQ(snapshot_text(11, 23, 29), "Please enter the country name");
    EXPECT_EQ(snapshot_text(13, 23, 4), "ONT ");
    EXPECT_EQ(snapshot().get(13, 23).attr, 15);
    // The free-entry explanation box beside the list (rows 12 to 16, columns 1 to 32),
    // partly under the window.
    EXPECT_EQ(snapshot_text(12, 1, 19), "  If the selection ");
    // Row 12 is read up to column 19, just left of the window at column 20; row 16 lies below the
    // window's last row, 15.
    EXPECT_EQ(snapshot_text(16, 1, 20), "  enter your choice.");
}

// Esc in the free-entry window goes back to the list, on the free-entry row; Esc
// there leaves the field as it was, the not-listed flag untouched.
TEST_F(ChooseFromTable, EscInTheFreeEntryWindowGoesBackToTheList) {
    load_fixture_table(state_table, "STATE.TXT");
    Outcome o =
        choose(204, app.residence_state, 15, "?", {key::end, key::enter, 'x', key::esc, key::esc});
    EXPECT_EQ(std::string(app.residence_state), pad("", 15));
    EXPECT_EQ(app.residence_state_not_listed, 0) << "nothing was typed as not listed";
    // Back in the list, Enter on the same row opens the window again, and a name
    // typed there is taken as not listed.
    o = choose(204, app.residence_state, 15, "?",
               {key::end, key::enter, key::esc, key::enter, 'O', 'Z', key::enter});
    EXPECT_EQ(std::string(app.residence_state), pad("OZ", 15));
    EXPECT_EQ(app.residence_state_not_listed, 1);
}

// Runs choose_from_table on `typed` in a field holding `held`; with `f2`, as F2
// does it: the field's text is kept just before its '?' is typed.
Outcome choose_after(HelpCategory help, std::span<char> field, int width, const char* held,
                     std::string typed, bool f2, std::vector<KeyCode> keys) {
    copy_text(field.data(), field.size(), held);
    Outcome o;
    const std::string mask(static_cast<std::size_t>(width), '?');
    char edit[64] = {};
    set_text(edit, pad(typed, static_cast<std::size_t>(width)));
    o.queued = while_in_field(
        help, field, mask.c_str(),
        [&] {
            if (f2) remember_text_before_list(current_field());
            o.result = run_check(choose_from_table, edit);
        },
        std::move(keys));
    o.text = edit;
    return o;
}

TEST_F(ChooseFromTable, EscInAListOpenedOnAListedAnswerPutsItBackAsItWas) {
    struct Case {
        const char* name;
        const char* held;   // the answer when the list was asked for
        const char* typed;  // the text the list opens on
        // With F2 the text from before the '?' is known, so ?REPAST can go back to BREPAST.
        // Without it the typed text decides: BREPAST? still begins with a row, but ?REPAST does
        // not and is refused, although the field held BREPAST.
        bool f2;
        // In the last case BREPAST was kept but the list opens on ?ORMADA, which differs from it
        // beyond the '?', so the kept text is not put back.
        const char* want;  // the answer afterwards; blank: refused as ever
    } cases[] = {
        {"F2 over the first letter", "BREPAST", "?REPAST", true, "BREPAST"},
        {"F2 over a later letter", "BREPAST", "BRE?AST", true, "BREPAST"},
        {"'?' typed after the answer", "BREPAST", "BREPAST?", false, "BREPAST"},
        {"'?' typed over a letter: not a row", "BREPAST", "?REPAST", false, ""},
        {"F2 on a text that is not a row", "NOWHERE", "?OWHERE", true, ""},
        {"F2 on a blank field", "", "?", true, ""},
        {"the field changed after F2", "BREPAST", "?ORMADA", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_adaptive();
        load_fixture_table(county_table, "COUNTY.TXT");
        const Outcome o = choose_after(202, app.county, 15, c.held, c.typed, c.f2, {key::esc});
        EXPECT_EQ(o.text, pad(c.want, 15));
        EXPECT_EQ(std::string(app.county), pad(c.want, 15));
        // A blank want stands for the refusal: result 1 and a queued Ctrl-U, as for Esc on a plain
        // '?'.
        if (*c.want != 0) {
            EXPECT_EQ(o.result, 0);  // accepted: the cursor goes on
            EXPECT_TRUE(o.queued.empty());
        } else {
            EXPECT_EQ(o.result, 1);
            EXPECT_EQ(o.queued, std::vector<KeyCode>{key::ctrl_u});
        }
    }
}

TEST_F(ChooseFromTable, AnAnswerPutBackKeepsTheFlagsOfWhatDependsOnIt) {
    load_fixture_table(state_table, "STATE.TXT");
    load_fixture_table(city_table, "COUNTY.TXT");
    const std::string state = trimmed(state_table.row(0));
    // Both flags start set, so that a call which wrongly cleared them would be noticed.
    app.hs_city_not_listed = app.hs_name_not_listed = 1;
    // The edit text is the state with its first letter replaced, as F2 leaves it on the first
    // position: OHIO would become ?HIO.
    const Outcome o =
        choose_after(400, app.hs_state, 17, state.c_str(), "?" + state.substr(1), true, {key::esc});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(trimmed(app.hs_state), state);
    EXPECT_EQ(app.hs_city_not_listed, 1);  // the typed city and school stay typed
    EXPECT_EQ(app.hs_name_not_listed, 1);
    // The text F2 kept serves one list only.
    const Outcome later = choose(400, app.hs_state, 17, "?" + state.substr(1), {key::esc});
    // The same text and the same Esc, but with nothing remembered for this list: the answer is
    // refused, and the refusal clears the city flag.
    EXPECT_EQ(later.result, 1);
    EXPECT_EQ(app.hs_city_not_listed, 0);
}

TEST_F(ChooseFromTable, AnyOtherOutcomeClearsTheFlagsOfItsAnswerAndOfThoseThatDependOnIt) {
    load_fixture_table(state_table, "STATE.TXT");
    load_fixture_table(city_table, "COUNTY.TXT");
    struct Case {
        HelpCategory help;
        std::span<char> field;
        int width;
        // The dependence runs from state to city to name. An answer clears its own flag and those
        // to its right: after a new city, state stays 1 while city and name become 0.
        bool state, city, name;  // the flags left set
    } cases[] = {
        {400, app.hs_state, 17, false, false, false},
        {401, app.hs_city, 20, true, false, false},
        {402, app.hs_name, 30, true, true, false},
    };
    for (const Case& c : cases) {
        // Set again on each pass, since the pass before cleared some of them.
        app.hs_state_not_listed = app.hs_city_not_listed = app.hs_name_not_listed = 1;
        // A listed state and city; hs_results is empty, its list closes at once.
        choose(c.help, c.field, c.width, "?", {key::enter});
        EXPECT_EQ(app.hs_state_not_listed, c.state) << c.help;
        EXPECT_EQ(app.hs_city_not_listed, c.city) << c.help;
        EXPECT_EQ(app.hs_name_not_listed, c.name) << c.help;
    }
}

TEST_F(ChooseFromTable, AFreeEntryRowWithoutAWordRingsAndRefuses) {
    load_fixture_table(sdegree_table, "SDEGREE.TXT");
    // End reaches the free-entry row, but category 806 opens no window for it: the call rings once
    // and ends as Esc in the list does, with a blank answer and a Ctrl-U.
    Outcome o = choose(806, app.colleges[0].degree, 4, "?", {key::end, key::enter});
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(std::string(app.colleges[0].degree), "    ");
    EXPECT_EQ(o.queued, std::vector<KeyCode>{key::ctrl_u});
}

// --- Grid rows ---

TEST_F(ChooseFromTable, AGridRowsCollegeGoesThroughTheScratchIntoItsCell) {
    load_fixture_table(cc_table, "CC.TXT");
    Outcome o = choose(8003, app.colleges[3].name, 30, "?", {key::down, key::enter});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(std::string(app.colleges[3].name), pad("BADOLT ART INSTITUTE", 30));
    EXPECT_EQ(std::string(pick_scratch), pad("BADOLT ART INSTITUTE", 30));
    // The same number indexes institution_not_listed: 48 for colleges[3], and 59 for
    // planned_courses[2] in the next test. The grids share that array, so a wrong offset would
    // touch the flag of another row.
    EXPECT_EQ(current_row, 48);
    EXPECT_STREQ(app.colleges[3].institution_checked, "Y");
    EXPECT_EQ(app.institution_not_listed[48], 0);
}

TEST_F(ChooseFromTable, AGridRowsCollegeTypedAsNotListed) {
    load_fixture_table(cc_table, "CC.TXT");
    // MY COLLEGE is not in the table, so the list opens without a '?'; the name typed in the
    // free-entry window then replaces it.
    Outcome o = choose(9008, app.planned_courses[2].college, 25, "MY COLLEGE",
                       {key::end, key::enter, 'a', 'b', key::enter});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(std::string(app.planned_courses[2].college), pad("AB", 25));
    EXPECT_EQ(app.institution_not_listed[59], 1);
    EXPECT_STREQ(app.planned_courses[2].institution_checked, "Y");
    // A listed college chosen later clears the row's flag.
    choose(9008, app.planned_courses[2].college, 25, "?", {key::enter});
    EXPECT_EQ(app.institution_not_listed[59], 0);
}

TEST_F(ChooseFromTable, AGridCategoryKeepsItsOwnCategory) {
    load_fixture_table(cc_table, "CC.TXT");
    HelpCategory after = 0;
    char edit[31] = "ADISTA COLLEGE";
    while_in_field(8004, app.colleges[4].name, "??????????????????????????????", [&] {
        run_check(choose_from_table, edit);
        after = current_field()->help;
    });
    EXPECT_EQ(after, 8004);
}

TEST_F(ChooseFromTable, ACourseCollegeMayContinueAfterAListedName) {
    load_fixture_table(cc_table, "CC.TXT");
    // No keys are given, so a list would fail the test. The text passes because it begins with the
    // listed ADISTA COLLEGE, and it is not cut back to that name.
    Outcome o = choose(9001, app.current_courses[1].college, 25, "ADISTA COLLEGE NORTH");
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.text, pad("ADISTA COLLEGE NORTH", 25));
    EXPECT_STREQ(app.current_courses[1].institution_checked, "Y");
}

TEST_F(ChooseFromTable, LeavingTheScreenSkipsTheCheckExceptForTheGridColleges) {
    load_fixture_table(county_table, "COUNTY.TXT");
    load_fixture_table(cc_table, "CC.TXT");
    for (KeyCode k : {key::menu, key::pgup, key::pgdn}) {
        // NOWHERE would otherwise open the list; with no keys to answer it, a result of 0 shows
        // that the check was skipped.
        last_key = k;
        EXPECT_EQ(choose(202, app.county, 15, "NOWHERE").result, 0);
    }
    // Cleared so that cursor_up alone accounts for the next skip.
    last_key = 0;
    cursor_up = 1;
    EXPECT_EQ(choose(202, app.county, 15, "NOWHERE").result, 0);
    cursor_up = 0;
    last_key = key::pgdn;
    // PgDn let the county pass unchecked, but here the list still opens, and Esc closes it with a
    // refusal.
    EXPECT_EQ(choose(8000, app.colleges[0].name, 30, "NOWHERE", {key::esc}).result, 1);
}

TEST_F(ChooseFromTable, IncomeComesFromTheTableOfTheStudentsDependence) {
    // The two tables get different fixtures, so the accepted text tells which one was searched:
    // BREPAST is a row of COUNTY.TXT, NEVADA of STATE.TXT. No keys are given, so a text missing
    // from the searched table would fail.
    load_fixture_table(incomed_table, "COUNTY.TXT");
    load_fixture_table(incomei_table, "STATE.TXT");
    set_text(app.dependent_student, "Y");
    EXPECT_EQ(choose(314, app.income, 20, "BREPAST").result, 0);
    set_text(app.dependent_student, "N");
    EXPECT_EQ(choose(314, app.income, 20, "NEVADA").result, 0);
}

// --- What it cannot serve ---

TEST_F(ChooseFromTable, AnEmptyOrMissingTableBlanksAndRefuses) {
    // Without rows there is nothing to choose, so the typed text ends blank and refused, as after
    // Esc in a list.
    load_fixture_table(county_table, "EMPTY.TXT");
    Outcome o = choose(202, app.county, 15, "ANYTHING", {key::enter});
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(std::string(app.county), pad("", 15));
    // The term table of a campus not chosen yet.
    o = choose(4, app.term, 23, "FALL 1995", {key::enter});
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(std::string(app.term), pad("", 23));
}

TEST_F(ChooseFromTable, ACategoryNoTableServesLeavesTheTextAsItIs) {
    for (const HelpCategory c : std::initializer_list<HelpCategory>{
             HelpCategory{0}, HelpCategory{105}, HelpCategory{8006}, HelpCategory{9012},
             HelpCategory{10001}, HelpCategory{65535}}) {
        // A local buffer is enough, because the result and the edit text are checked and not the
        // field.
        char field[16] = {};
        Outcome o = choose(c, field, 10, "TYPED");
        EXPECT_EQ(o.result, 0) << c;
        // Result 0 with the text untouched sets this apart from an empty table, which blanks and
        // refuses.
        EXPECT_EQ(o.text, pad("TYPED", 10)) << c;
    }
}

TEST_F(ChooseFromTable, EveryCodedAnswerFitsItsAnswerBuffer) {
    const FieldRules* all[] = {
        &rules::campus,
        &rules::alt_campus,
        &rules::term,
        &rules::ethnicity,
        &rules::county,
        &rules::residence_state,
        &rules::residence_country,
        &rules::citizenship,
        &rules::citizenship_country,
        &rules::student_level,
        &rules::major,
        &rules::alt_major,
        &rules::credential_interest,
        &rules::credential,
        &rules::prev_app_term,
        &rules::last_term_attended,
        &rules::eop_prev_campus,
        &rules::eops_prev_college,
        &rules::income,
        &rules::mother_education,
        &rules::father_education,
        &rules::hs_state,
        &rules::hs_city,
        &rules::hs_name,
        &rules::ge_college,
        &rules::quarter_term,
        &rules::college_degree,
        &rules::college_name,
        &rules::course_college,
    };
    for (const FieldRules* r : all) {
        ASSERT_NE(r->table, nullptr);
        ASSERT_NE(r->answer, nullptr);
        EXPECT_LT(static_cast<std::size_t>(r->width), r->answer_size) << r->answer();
    }
}

}  // namespace

// F2 opens a list only where the field's rules say the student may ask for one:
// screen 10's institutions list colleges only through their check, so F2 there (and
// in a typed field) has no list, only the bell, and puts no '?' into the answer.
TEST(FieldHasPickList, OnlyFieldsWhoseListTheStudentMayAskFor) {
    struct Case {
        const FieldRules* rules;
        bool want;
    } cases[] = {
        {&rules::campus, true},       {&rules::county, true},      {&rules::hs_state, true},
        {&rules::college_name, true}, {&rules::ge_college, false}, {nullptr, false},
    };
    for (const auto& c : cases) {
        FieldDef f{};
        f.rules = c.rules;
        EXPECT_EQ(field_has_pick_list(&f), c.want);
    }
    EXPECT_FALSE(field_has_pick_list(nullptr));
}
