// SPDX-License-Identifier: MIT
// Screen 11, colleges attended: the layout as first shown, a row entered in full
// with its refusals, the home-state question, the rows passed over, the last two
// questions, Up to the row above, Ctrl-K, and the hooks and the degree rule.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "college_screens_support.h"
#include "forms/field_engine.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/dates.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen11_colleges.h"
#include "screens/screen12_courses.h"
#include "storage/application_record.h"

namespace {

struct Screen11 : CollegeScreensTest {
    void SetUp() override {
        CollegeScreensTest::SetUp();
        set_text(app.birth_date, "061577");  // from dates from 06/91 on
    }
    // A filled row as a saved application brings it: the name was once typed as a
    // college outside the home state.
    static void store_row(int i, const char* name, const char* from, const char* to,
                          const char* degree, const char* date) {
        CollegeAttended& c = app.colleges[i];
        set_text(c.name, pad(name, 30));
        set_text(c.from_date, from);
        set_text(c.to_date, to);
        set_text(c.units, "60 ");
        set_text(c.term_system, "Q");
        set_text(c.degree, degree);
        set_text(c.degree_date, date);
        set_text(c.institution_checked, " ");
        c.institution_confirmed = 0;
    }
    // The members of a row, trailing blanks cut.
    static std::string row_text(int i) {
        const CollegeAttended& c = app.colleges[i];
        std::string s;
        for (const char* m :
             {c.name, c.from_date, c.to_date, c.units, c.term_system, c.degree, c.degree_date}) {
            std::string t(m);
            t.erase(t.find_last_not_of(' ') + 1);
            s += t + "|";
        }
        return s;
    }
    // Does the screen row hold the text?
    static bool snapshot_row_holds(int row, const std::string& text) {
        return snapshot_text(row).find(text) != std::string::npos;
    }
};

TEST_F(Screen11, FirstShownLayout) {
    run(colleges_screen, {snapshot_key, key::pgup});
    EXPECT_EQ(snapshot_text(2, 64, 11), " SCREEN 11 ");
    EXPECT_EQ(snapshot_text(3, 2, 77),
              "List all colleges attended, even if no course work was completed.  Begin with");
    EXPECT_EQ(snapshot_text(5, 2, 20), "you need more space.");
    EXPECT_EQ(snapshot_text(7, 2, 29), "(use CTRL-K to delete a line)");
    EXPECT_EQ(snapshot_text(9, 0, 80),
              "          Colleges and          FROM   TO      UNITS    SEM./  DEGREE    DATE   ");
    EXPECT_EQ(snapshot_text(10, 0, 80),
              "     Universities Attended      mo/yr mo/yr  COMPLETED  QUAR.   RCVD     RCVD   ");
    EXPECT_EQ(snapshot_text(19, 2, 71),
              "Are you eligible to reenroll at all institutions previously attended?: ");
    EXPECT_EQ(snapshot_text(20, 22, 50), "All transferable college work grade point average:");
    EXPECT_EQ(snapshot().get(12, 1).attr, 15) << "the first name is being entered";
    for (int row = 12; row <= 17; ++row) {
        for (int col : {32, 38, 48, 57, 63, 72}) EXPECT_EQ(snapshot().get(row, col).attr, 112);
        EXPECT_EQ(snapshot().get(row, 30).attr, row == 12 ? 15 : 112) << "30 positions";
        EXPECT_EQ(snapshot().get(row, 31).attr, 27);
    }
    EXPECT_EQ(snapshot_text(12, 32, 5), "  /  ") << "the month/year mask";
    EXPECT_EQ(snapshot().get(19, 73).attr, 112);
    EXPECT_EQ(snapshot_text(20, 73, 4), " .  ");
}

TEST_F(Screen11, ARowEnteredInFullWithItsRefusals) {
    HeadlessBackend& b =
        run(colleges_screen, keys_then({typed("ADISTA COLLEGE"),
                                        {key::enter},
                                        {key::enter},  // Y: listed, stands
                                        typed("0591"),
                                        {key::enter},   // before DOB + 14: the box, then a key
                                        typed("0991"),  // the From date
                                        typed("0590"),  // a To date in an earlier year
                                        {snapshot_key, key::enter},  // the box
                                        typed("0593"),               // the To date
                                        typed("12A"),
                                        typed("4"),    // refused on position 3, which takes the 4
                                        typed("s"),    // the semester system
                                        {key::enter},  // a blank degree: NONE, the date passed over
                                        {key::enter},  // a blank second row ends the grid
                                        typed("y"),
                                        typed("32"),
                                        {key::enter}}));
    EXPECT_TRUE(snapshot_row_holds(12, "Date less than FROM Date"));
    EXPECT_EQ(row_text(0), "ADISTA COLLEGE|0991|0593|124|S|NONE||");
    EXPECT_EQ(std::string(app.colleges[0].institution_checked), "Y");
    EXPECT_EQ(app.colleges[0].institution_confirmed, 1);
    EXPECT_EQ(no_degree[45], 1);
    EXPECT_EQ(std::string(app.eligible_to_reenroll), "Y");
    EXPECT_EQ(std::string(app.college_gpa), "32 ");
    EXPECT_EQ(std::string(college_from_date), "0991");
    EXPECT_EQ(std::string(college_from_year), "91");
    EXPECT_EQ(b.bells(), 2) << "the two date boxes; the units refusal is silent";
    EXPECT_EQ(last_key, key::enter);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
}

TEST_F(Screen11, ALeftInsideARefusedFieldDoesNotLetItPass) {
    // Left lets a field pass unchecked only when it leaves the field backwards.
    run(colleges_screen, keys_then({typed("ADISTA COLLEGE"),
                                    {key::enter},
                                    typed("n"),
                                    typed("0991"),
                                    typed("0593"),
                                    typed("12A"),  // refused: the cursor on position 3
                                    {key::left},   // to position 2, inside the field
                                    {key::enter},  // still refused
                                    {snapshot_key, key::pgup}}));
    EXPECT_EQ(snapshot().cursor_row, 12);
    EXPECT_EQ(snapshot().cursor_col, 50);
    EXPECT_FALSE(cursor_left);
}

TEST_F(Screen11, AFromDateBeforeDobPlusFourteenIsRefusedWithTheBox) {
    run(colleges_screen, keys_then({typed("ADISTA COLLEGE"),
                                    {key::enter},
                                    typed("n"),
                                    typed("0591"),
                                    {snapshot_key, key::enter},
                                    {key::pgup}}));
    EXPECT_TRUE(snapshot_row_holds(11, "Incorrect date format:"));
    EXPECT_TRUE(snapshot_row_holds(12, "Date less than DOB + 14"));
    EXPECT_EQ(std::string(college_from_year), "") << "only an accepted From date gives the year";
    EXPECT_EQ(std::string(college_from_date), "0591");
}

TEST_F(Screen11, ANewNameAsksOnceAndTheUnchangedNameAsksNothing) {
    run(colleges_screen,
        keys_then({typed("MY COLLEGE"), {key::enter}, {snapshot_key}, typed("n"), {key::pgup}}));
    EXPECT_TRUE(snapshot_row_holds(11, "Is \"MY COLLEGE\" a Lorvane college? Y"));
    EXPECT_EQ(std::string(app.colleges[0].name), pad("MY COLLEGE", 30));
    EXPECT_EQ(app.colleges[0].institution_confirmed, 0);
    EXPECT_EQ(std::string(last_institution), "MY COLLEGE");
    // Shown again: Enter on the same name goes on without a question (a question
    // would take the PgUp for its answer and wait for more keys).
    HeadlessBackend& b = run(colleges_screen, {key::enter, key::pgup});
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(Screen11, AHomeStateNameNotListedOpensTheCollegeList) {
    run(colleges_screen, keys_then({typed("CORV"),
                                    {key::enter},
                                    {key::enter},  // Y
                                    typed("c"),
                                    {key::enter},  // CORVEN
                                    {key::pgup}}));
    EXPECT_EQ(std::string(app.colleges[0].name), pad("CORVEN COMMUNITY COLLEGE", 30));
    EXPECT_EQ(std::string(app.colleges[0].institution_checked), "Y");
}

TEST_F(Screen11, WithTheFirstRowEmptyTheLastTwoQuestionsMayStayBlank) {
    HeadlessBackend& b = run(colleges_screen, {key::enter, key::enter, key::enter});
    EXPECT_EQ(last_key, key::enter);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
    for (int r = 45; r <= 50; ++r) EXPECT_EQ(row_filled[r], 0);
}

TEST_F(Screen11, WithTheFirstRowFilledTheLastTwoQuestionsAreRequired) {
    store_row(0, "ADISTA COLLEGE", "0991", "0593", "B.A.", "0593");
    HeadlessBackend& b =
        run(colleges_screen, keys_then({{key::enter, key::enter, key::enter, key::enter, key::enter,
                                         key::enter, key::enter},  // the stored row
                                        {key::enter},              // a blank row
                                        {key::enter},              // a blank eligibility: refused
                                        typed("n"),
                                        {key::enter},  // a blank GPA: refused
                                        typed("30"),
                                        {key::enter}}));
    EXPECT_EQ(std::string(app.eligible_to_reenroll), "N");
    EXPECT_EQ(std::string(app.college_gpa), "30 ");
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(b.bells(), 0);
    EXPECT_EQ(last_key, key::enter);
    EXPECT_EQ(no_degree[45], 0);
}

TEST_F(Screen11, UpFromAColumnLandsOnTheNameOfTheRowAbove) {
    store_row(0, "ADISTA COLLEGE", "0991", "0593", "B.A.", "0593");
    store_row(1, "BADOLT ART INSTITUTE", "0993", "0594", "NONE", "    ");
    HeadlessBackend& b =
        run(colleges_screen, {key::enter, key::enter, key::enter, key::enter, key::enter,
                              key::enter, key::enter,              // the first row
                              key::enter, key::enter, key::enter,  // name, From, To of the second
                              key::up, snapshot_key, key::pgup});
    // On the way the first row's To date (05/93) is checked again, against its own
    // From date (09/91), not the second row's (09/93) checked last.
    EXPECT_EQ(b.bells(), 0);
    EXPECT_EQ(snapshot().cursor_row, 12);
    EXPECT_EQ(snapshot().cursor_col, 1);
}

TEST_F(Screen11, UpAfterALeftQueuesTheShiftTabsOfItsColumnAndSpendsTheLeft) {
    struct Case {
        HelpCategory help;
        std::span<char> buffer;
        const char* mask;
        ValidateFn check;
        std::size_t shift_tabs;
    };
    CollegeAttended& c = app.colleges[1];
    CollegeCourse& now = app.current_courses[1];
    CollegeCourse& planned = app.planned_courses[1];
    const char* const date_mask = "<01>#'/'<123456789>#";
    const Case cases[] = {
        {802, c.from_date, date_mask, check_college_date, 1},
        {803, c.to_date, date_mask, check_college_date, 2},
        {804, c.units, "???", check_college_units, 3},
        {805, c.term_system, "?", check_term_system, 4},
        {806, c.degree, "????", check_degree, 5},
        {807, c.degree_date, date_mask, check_degree_date, 6},
        {903, now.year, "<9><456>", check_course_year, 1},
        {902, now.term, "??????", check_course_term, 2},
        {904, now.title, "????????????????????????", check_course_title, 3},
        {911, planned.units, "??", check_course_units, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.help);
        int result = -1;
        const std::vector<KeyCode> queued = while_in_field(k.help, k.buffer, k.mask, [&] {
            cursor_up = 1;
            cursor_left = true;
            result = run_check(k.check, current_field()->edit_buffer);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(queued, std::vector<KeyCode>(k.shift_tabs, key::shift_tab));
        EXPECT_EQ(cursor_up, 0);
        EXPECT_FALSE(cursor_left) << "the field above is checked on the way";
    }
}

TEST_F(Screen11, CtrlKDeletesTheRowAndTheRowsBelowMoveUp) {
    store_row(0, "ADISTA COLLEGE", "0991", "0593", "B.A.", "0593");
    store_row(1, "BADOLT ART INSTITUTE", "0993", "0594", "NONE", "    ");
    store_row(2, "CORMAR TECHNICAL INST.", "0994", "0595", "A.A.", "0595");
    const std::string third = row_text(2);
    run(colleges_screen, {key::enter, key::enter, key::enter, key::enter, key::enter, key::enter,
                          key::enter,   // the first row
                          key::ctrl_k,  // on the second row's name
                          key::pgup});
    EXPECT_EQ(row_text(1), third);
    EXPECT_EQ(row_text(2), "|||||||");
    EXPECT_FALSE(row_delete_request);
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(Screen11, AStoredFromDateWhoseNameWasNotAcceptedSendsTheCursorBack) {
    store_row(0, "ADISTA COLLEGE", "0991", "0593", "B.A.", "0593");
    auto from_hook = [] { college_from_hook(); };
    std::vector<KeyCode> queued =
        while_in_field(802, app.colleges[0].from_date, "<01>#'/'<123456789>#", from_hook);
    EXPECT_EQ(queued, std::vector<KeyCode>{key::shift_tab});
    EXPECT_TRUE(cursor_left) << "the date passes unchecked on the way back";

    // Once the name is accepted, the date is entered as any other.
    cursor_left = false;
    set_text(last_institution, "ADISTA COLLEGE");
    answers[8000] = 1;
    EXPECT_TRUE(
        while_in_field(802, app.colleges[0].from_date, "<01>#'/'<123456789>#", from_hook).empty());
    // A row whose name was blanked holds no cursor: it is passed over.
    set_text(last_institution, "");
    set_text(app.colleges[0].name, pad("", 30));
    answers[8000] = 0;
    EXPECT_EQ(while_in_field(802, app.colleges[0].from_date, "<01>#'/'<123456789>#", from_hook),
              std::vector<KeyCode>{key::enter});
    EXPECT_FALSE(cursor_left);
}

TEST_F(Screen11, ADegreeDateThatDoesNotApplyReachedByUpGoesToTheFirstField) {
    answers[806] = 0;
    cursor_up = 1;
    std::vector<KeyCode> queued = while_in_field(
        807, app.colleges[0].degree_date, "<01>#'/'<123456789>#", [] { degree_date_hook(); });
    EXPECT_EQ(queued, std::vector<KeyCode>{key::ctrl_home});
    EXPECT_EQ(cursor_up, 0);
}

TEST_F(Screen11, DegreeRule) {
    struct Case {
        const char* typed;
        bool filled;
        std::vector<KeyCode> list_keys;
        const char* degree;
        std::uint16_t none;
    } cases[] = {
        {"    ", true, {}, "NONE", 1},                       // blank on a filled row
        {"B.S.", true, {}, "B.S.", 0},                       // listed: stands
        {"BA  ", true, {key::down, key::enter}, "A.S.", 0},  // not listed: the list
        {"BA  ", true, {key::esc}, "NONE", 1},               // the list left: NONE
        {"    ", false, {}, "    ", 0},                      // an empty row keeps it blank
    };
    for (const Case& c : cases) {
        row_filled[45] = c.filled ? 1 : 0;
        const std::span<char> degree = app.colleges[0].degree;
        set_text(app.colleges[0].degree, c.typed);
        char text[5] = {};
        int result = -1;
        while_in_field(
            806, degree, "????",
            [&] {
                copy_text(text, sizeof text, c.typed);
                result = run_check(check_degree, text);
            },
            c.list_keys);
        EXPECT_EQ(result, 0) << c.typed;
        EXPECT_EQ(std::string(text), c.degree) << c.typed;
        EXPECT_EQ(no_degree[45], c.none) << c.typed;
        EXPECT_EQ(answers[806], c.none == 1 || !c.filled ? 0 : 1) << c.typed;
    }
}

}  // namespace
