// SPDX-License-Identifier: MIT
// Screen 10, general education courses: the layout as first shown, the rows passed
// over while their institution is blank, the term list, the grade rule and the
// institution's refusal of '?'.
#include <gtest/gtest.h>

#include <string>

#include "college_screens_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen10_ge_courses.h"
#include "storage/application_record.h"

namespace {

using Screen10 = CollegeScreensTest;

TEST_F(Screen10, FirstShownLayout) {
    run(ge_courses_screen, {snapshot_key, key::pgup});
    EXPECT_EQ(snapshot_text(2, 64, 11), " SCREEN 10 ");
    EXPECT_EQ(snapshot_text(4, 2, 66),
              "For upper division transfers with 56 or more transferable semester");
    EXPECT_EQ(snapshot_text(7, 2, 68),
              "Written Communication, Critical Thinking and Quantitative Reasoning.");
    EXPECT_EQ(snapshot_text(9, 6, 73),
              "Institution                Term    Year Course No./Title     Units  Grade");
    EXPECT_EQ(snapshot_text(11, 0, 20), "Oral Communications:");
    EXPECT_EQ(snapshot_text(14, 0, 23), "Written Communications:");
    EXPECT_EQ(snapshot_text(17, 0, 17), "Critical Thinking");
    EXPECT_EQ(snapshot_text(20, 0, 22), "Quantitative Reasoning");
    EXPECT_EQ(snapshot().get(11, 0).attr, 31);
    // The cursor starts in the oral institution; every other field shows inactive.
    EXPECT_EQ(snapshot().get(12, 6).attr, 15);
    EXPECT_EQ(snapshot().get(12, 31).attr, 15) << "26 positions";
    EXPECT_EQ(snapshot().get(12, 32).attr, 27);
    for (int row : {12, 15, 18, 21}) {
        for (int col : {33, 42, 46, 68, 75}) EXPECT_EQ(snapshot().get(row, col).attr, 112) << row;
    }
    EXPECT_EQ(snapshot().get(21, 6).attr, 112);
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(Screen10, FourBlankInstitutionsPassTheCursorThroughTheScreen) {
    HeadlessBackend& b = run(ge_courses_screen, {key::enter, key::enter, key::enter, key::enter});
    EXPECT_EQ(last_key, key::enter) << "the form ended on the last grade";
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
    for (const HelpCategory h : std::initializer_list<HelpCategory>{505, 511, 517, 523})
        EXPECT_EQ(answers[h], 1) << h;
    EXPECT_EQ(std::string(app.ge_quantitative.grade), "  ");
    EXPECT_EQ(b.bells(), 0);
}

TEST_F(Screen10, AGivenInstitutionRequiresTheRowTermFromTheListAndAListedGrade) {
    HeadlessBackend& b =
        run(ge_courses_screen,
            keys_then({typed("ADISTA COLLEGE"),
                       {key::enter},
                       typed("n"),                             // not a home-state college
                       {key::enter},                           // a blank term opens the list
                       {snapshot_key, key::down, key::enter},  // WINTER
                       typed("91SPEECH 1"),
                       {key::enter},  // year, then course
                       typed("3"),    // units
                       typed("B+"),   // refused with the bell
                       {key::ctrl_u},
                       typed("b"),
                       {key::enter},                             // B
                       {key::enter, key::enter, key::enter}}));  // the other areas blank
    EXPECT_EQ(snapshot_text(4, 36, 6), "FALL  ") << "the term list beside the field";
    EXPECT_EQ(std::string(app.ge_oral.institution), pad("ADISTA COLLEGE", 26));
    EXPECT_EQ(std::string(app.ge_oral.term), "WINTER");
    EXPECT_EQ(std::string(app.ge_oral.year), "91");
    EXPECT_EQ(std::string(app.ge_oral.course), pad("SPEECH 1", 20));
    EXPECT_EQ(std::string(app.ge_oral.units), "3");
    EXPECT_EQ(std::string(app.ge_oral.grade), "B ");
    EXPECT_EQ(answers[505], 0);
    EXPECT_EQ(b.bells(), 1);
    EXPECT_EQ(last_key, key::enter);
    EXPECT_EQ(b.keys_left(), 0u);
}

TEST_F(Screen10, UpIntoAPassedOverFieldOnTheTopRowPassesItForwards) {
    // From the written term, Up reaches the oral term, which does not apply: with
    // nothing above it the movement ends there and the oral row is passed over
    // forwards to the written institution, which takes the next key.
    HeadlessBackend& b = run(ge_courses_screen, keys_then({{key::enter},
                                                           typed("ADISTA COLLEGE"),
                                                           {key::enter},
                                                           typed("n"),
                                                           {key::enter, key::esc},  // no term
                                                           {key::up},
                                                           {snapshot_key, key::pgup},
                                                           typed("n")}));  // asked again
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(last_key, key::pgup);
    EXPECT_EQ(snapshot().cursor_row, 15);
    EXPECT_EQ(snapshot().cursor_col, 6);
    EXPECT_EQ(std::string(app.ge_oral.term), pad("", 6));
}

TEST_F(Screen10, AQuestionMarkInAnInstitutionRingsAndKeepsTheCursorThere) {
    HeadlessBackend& b =
        run(ge_courses_screen, keys_then({typed("?"),
                                          {key::enter},
                                          // typed over the refused text, still in the field
                                          typed("ADISTA COLLEGE"),
                                          {key::enter},
                                          typed("n"),
                                          {key::pgup}}));
    EXPECT_EQ(b.bells(), 1);
    EXPECT_EQ(std::string(app.ge_oral.institution), pad("ADISTA COLLEGE", 26));
    EXPECT_EQ(last_key, key::pgup);
}

TEST_F(Screen10, AHomeStateCollegeComesFromTheCollegeList) {
    run(ge_courses_screen, keys_then({typed("CORV"),
                                      {key::enter},
                                      {key::enter},  // Y: a Lorvane college
                                      typed("c"),
                                      {key::enter},  // C jumps to CORVEN
                                      {key::pgup}}));
    EXPECT_EQ(std::string(app.ge_oral.institution), pad("CORVEN COMMUNITY COLLEGE", 26));
}

TEST_F(Screen10, GradeRule) {
    struct Case {
        const char* grade;
        bool institution_blank;
        int result;
    } cases[] = {
        {"A ", false, 0}, {"F ", false, 0}, {"IP", false, 0}, {"B+", false, 1},
        {"E ", false, 1}, {"I ", false, 1}, {"  ", false, 1}, {"  ", true, 0},
    };
    for (const Case& c : cases) {
        answers[505] = c.institution_blank ? 1 : 0;
        char grade[3] = {};
        set_text(grade, c.grade);
        int result = -1;
        while_in_field(510, grade, "??", [&] { result = run_check(check_ge_grade, grade); });
        EXPECT_EQ(result, c.result) << c.grade << c.institution_blank;
    }
}

TEST_F(Screen10, ATermIsBlankOnlyInARowWithoutInstitution) {
    // The row of the critical-thinking area: its institution is category 517.
    answers[517] = 1;
    char term[7] = "      ";
    int result = -1;
    while_in_field(518, term, "??????", [&] { result = run_check(check_ge_term, term); });
    EXPECT_EQ(result, 0);
    answers[517] = 0;
    set_text(term, "SPRING");
    while_in_field(518, term, "??????", [&] { result = run_check(check_ge_term, term); });
    EXPECT_EQ(result, 0) << "a listed term stands";
}

}  // namespace
