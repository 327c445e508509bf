// SPDX-License-Identifier: MIT
// Required answers of each screen, on an application that starts complete and is
// then changed one answer at a time.
#include "shell/completeness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "../answer_support.h"
#include "forms/text.h"
#include "storage/application_record.h"

namespace {

// Every screen of this application is complete, the residency answers included.
void fill_complete_application() {
    // Clears the record first, so a call in the middle of a test also undoes earlier changes and
    // empties the college and course rows, which nothing below fills. The loops over case tables
    // depend on this to start each round from the same state.
    reset_application_record();
    answer(app.payment_method, "0");
    answer(app.campus, "NORTH CAMPUS", 33);
    answer(app.term, "FALL 1995", 23);
    answer(app.term_year, "1995");
    answer(app.student_level, "FIRST-TIME FRESHMAN");
    answer(app.major, "BIOLOGY");
    answer(app.credential_interest, "NOT INTERESTED IN A CREDENTIAL PROGRAM");

    answer(app.last_name, "Smith");
    answer(app.first_name, "Ann");
    answer(app.sex, "F");
    answer(app.ethnicity, "OTHER");
    // Has to differ from stay_began below: equal dates would lift the residency answers, and
    // blanking one of those would no longer fail a screen.
    answer(app.birth_date, "061577", 6);
    answer(app.street, "1 Main St");
    answer(app.city, "Dorn");
    answer(app.state, "LV");
    answer(app.zip, "90001");
    answer(app.home_phone, "5550001111", 10);

    // Two conditions keep the rest of screen 2 and all of screen 3 required: this "N", and a
    // stay_began (090185) that is not the birth date (061577). With either shortcut in force,
    // cases such as a blank citizenship would pass instead of failing.
    answer(app.born_in_state, "N");
    answer(app.state_resident, "Y");
    answer(app.stay_began, "090185");
    answer(app.us_resident, "Y");
    answer(app.citizenship, "U.S. CITIZEN");

    // "Y" here, and for registered_to_vote and military below, makes the detail answers that
    // follow each of them required. With "N" a blank license_state or vote_state would be
    // accepted, and its case in the table of required answers would fail.
    answer(app.has_license, "Y");
    answer(app.license_state, "LV");
    answer(app.license_date, "0693", 4);
    answer(app.license_number, "D1234567");
    answer(app.registered_to_vote, "Y");
    answer(app.vote_state, "LV");
    answer(app.vote_registered, "0795", 4);
    answer(app.vote_last_voted, "1195", 4);
    answer(app.military, "Y");
    answer(app.military_joined, "0195", 4);
    answer(app.military_state, "LV");
    answer(app.military_separated, "0295", 4);

    answer(app.special_services, "N");
    answer(app.eop_apply, "N");

    answer(app.hs_state, "LORVANE");
    answer(app.hs_city, "DORN");
    answer(app.hs_name, "DORN HIGH");
    answer(app.hs_grad_date, "0695");
    answer(app.hs_gpa, "350");

    answer(app.housing_interest, "Y");
    answer(app.financial_aid, "N");
    answer(app.signature, "Ann Smith");
}

// Fills one row so that it passes as a named college. The degree is not "NONE", so the degree date
// counts too, and a test can break the row by changing a single cell.
void fill_college_row(CollegeAttended& row) {
    answer(row.name, "DORN COLLEGE");
    answer(row.from_date, "0993", 4);
    answer(row.to_date, "0695", 4);
    answer(row.units, "30", 3);
    answer(row.term_system, "S");
    answer(row.degree, "A.A.");
    answer(row.degree_date, "0695", 4);
}

// Fills one row for either the current or the planned courses. "FALL" has the four characters the
// term check accepts, where the three of "FAL" are refused.
void fill_course_row(CollegeCourse& row) {
    answer(row.college, "DORN COLLEGE");
    answer(row.term, "FALL", 6);
    answer(row.year, "95", 2);
    answer(row.title, "BIOLOGY", 24);
    answer(row.units, "3");
}

// The tests change the shared global record app, so every test starts from the complete
// application and makes just the changes it is about. A test that needs an empty record resets it
// again itself.
class ScreenComplete : public ::testing::Test {
  protected:
    void SetUp() override { fill_complete_application(); }
    // app outlives the fixture object, so the answers are cleared here to keep them from reaching
    // a test that runs later.
    void TearDown() override { reset_application_record(); }
};

TEST_F(ScreenComplete, CompleteApplicationPassesEveryScreen) {
    for (int n = 0; n <= 13; ++n) EXPECT_TRUE(screen_complete(n)) << "screen " << n;
    EXPECT_TRUE(application_complete());
}

// The record is emptied first so that a pass can't come from filled answers: even with nothing
// entered, -1, 14 and 100 count as complete.
TEST_F(ScreenComplete, NumbersOutsideTheScreensAreComplete) {
    reset_application_record();
    for (int n : {-1, 14, 100}) EXPECT_TRUE(screen_complete(n)) << n;
}

TEST_F(ScreenComplete, EmptyRecordLeavesOnlyTheScreensWithoutRequiredAnswers) {
    reset_application_record();
    for (int n = 0; n <= 13; ++n) {
        // Screens 5 and 7 to 12 ask for nothing while their rows are unnamed. Screen 3 passes for
        // another reason: stay_began and birth_date are equally blank, and equal dates lift the
        // residency answers. Screen 2 still fails, because born_in_state is needed in any case.
        const bool expected = n == 3 || n == 5 || (n >= 7 && n <= 12);
        EXPECT_EQ(screen_complete(n), expected) << "screen " << n;
    }
    EXPECT_FALSE(application_complete());
}

// One required answer blanked (blank padded, as a screen leaves it) makes its
// screen incomplete.
TEST_F(ScreenComplete, EachRequiredAnswerLeftBlankMakesItsScreenIncomplete) {
    // One required answer: the name goes into failure messages, the screen is the one that must
    // turn incomplete, and the function blanks the field directly in app. A function is used
    // because the fields differ in size and some calls pass a width.
    struct Case {
        const char* name;
        int screen;
        std::function<void()> blank;
    };
    const Case cases[] = {
        {"payment_method", 0, [] { answer(app.payment_method, ""); }},
        {"campus", 0, [] { answer(app.campus, ""); }},
        {"term_year", 0, [] { answer(app.term_year, ""); }},
        {"term", 0, [] { answer(app.term, ""); }},
        {"student_level", 0, [] { answer(app.student_level, ""); }},
        {"major", 0, [] { answer(app.major, ""); }},
        {"credential_interest", 0, [] { answer(app.credential_interest, ""); }},
        {"last_name", 1, [] { answer(app.last_name, ""); }},
        {"first_name", 1, [] { answer(app.first_name, ""); }},
        {"sex", 1, [] { answer(app.sex, ""); }},
        {"ethnicity", 1, [] { answer(app.ethnicity, ""); }},
        {"birth_date", 1, [] { answer(app.birth_date, "", 6); }},
        {"street", 1, [] { answer(app.street, ""); }},
        {"city", 1, [] { answer(app.city, ""); }},
        {"state", 1, [] { answer(app.state, ""); }},
        {"zip", 1, [] { answer(app.zip, ""); }},
        {"home_phone", 1, [] { answer(app.home_phone, "", 10); }},
        {"born_in_state", 2, [] { answer(app.born_in_state, ""); }},
        {"state_resident", 2, [] { answer(app.state_resident, ""); }},
        {"us_resident", 2, [] { answer(app.us_resident, ""); }},
        {"citizenship", 2, [] { answer(app.citizenship, ""); }},
        {"has_license", 3, [] { answer(app.has_license, ""); }},
        {"registered_to_vote", 3, [] { answer(app.registered_to_vote, ""); }},
        {"military", 3, [] { answer(app.military, ""); }},
        {"license_state", 3, [] { answer(app.license_state, ""); }},
        {"license_date", 3, [] { answer(app.license_date, "", 4); }},
        {"license_number", 3, [] { answer(app.license_number, ""); }},
        {"vote_state", 3, [] { answer(app.vote_state, ""); }},
        {"vote_registered", 3, [] { answer(app.vote_registered, "", 4); }},
        {"vote_last_voted", 3, [] { answer(app.vote_last_voted, "", 4); }},
        {"military_joined", 3, [] { answer(app.military_joined, "", 4); }},
        {"military_state", 3, [] { answer(app.military_state, ""); }},
        {"military_separated", 3, [] { answer(app.military_separated, "", 4); }},
        {"special_services", 4, [] { answer(app.special_services, ""); }},
        {"eop_apply", 4, [] { answer(app.eop_apply, ""); }},
        {"hs_state", 6, [] { answer(app.hs_state, ""); }},
        {"hs_name", 6, [] { answer(app.hs_name, ""); }},
        {"hs_city", 6, [] { answer(app.hs_city, ""); }},
        {"hs_grad_date", 6, [] { answer(app.hs_grad_date, ""); }},
        {"hs_gpa", 6, [] { answer(app.hs_gpa, ""); }},
        {"housing_interest", 13, [] { answer(app.housing_interest, ""); }},
        {"financial_aid", 13, [] { answer(app.financial_aid, ""); }},
        {"signature", 13, [] { answer(app.signature, ""); }},
    };
    for (const Case& c : cases) {
        // Refilled for each case; otherwise the answer blanked in the previous round would still
        // be missing and would fail its own screen here.
        fill_complete_application();
        c.blank();
        EXPECT_FALSE(screen_complete(c.screen)) << c.name;
        // Checks the other thirteen screens as well, so that an answer tested on the wrong screen,
        // or on two screens, is noticed. Blanking birth_date, for example, must fail screen 1 but
        // leave 2 and 3 complete.
        for (int n = 0; n <= 13; ++n) {
            if (n == c.screen) continue;
            EXPECT_TRUE(screen_complete(n)) << c.name << " on screen " << n;
        }
        EXPECT_FALSE(application_complete()) << c.name;
    }
}

TEST_F(ScreenComplete, TrailingBlanksAreCutFromTheBuffersLookedAt) {
    // The check has to run before the buffers are read, since cutting the padding is its side
    // effect. Screen 1 covers the two name and city fields compared next, and screen 13 does the
    // same for the signature.
    EXPECT_TRUE(screen_complete(1));
    EXPECT_EQ(text_of(app.last_name), "Smith");
    EXPECT_EQ(text_of(app.city), "Dorn");
    EXPECT_TRUE(screen_complete(13));
    EXPECT_EQ(text_of(app.signature), "Ann Smith");
}

TEST_F(ScreenComplete, BornInTheHomeStateNeedsOnlyTheFirstTwoResidenceAnswers) {
    answer(app.born_in_state, "Y");
    answer(app.us_resident, "");
    answer(app.citizenship, "");
    answer(app.has_license, "");
    answer(app.registered_to_vote, "");
    answer(app.military, "");
    // Guards the meaning of the test: were the two dates equal, the screens would pass by the
    // other shortcut and the "Y" in born_in_state would prove nothing.
    ASSERT_NE(text_of(app.stay_began), text_of(app.birth_date));
    EXPECT_TRUE(screen_complete(2));
    EXPECT_TRUE(screen_complete(3));
}

TEST_F(ScreenComplete, StayFromBirthNeedsNoResidencyAnswers) {
    // Keeps the birthplace shortcut out of play, so that the matching dates alone must lift the
    // requirement.
    answer(app.born_in_state, "N");
    // The same six digits as the birth date in the complete application.
    answer(app.stay_began, "061577");
    answer(app.us_resident, "");
    answer(app.citizenship, "");
    answer(app.has_license, "");
    answer(app.registered_to_vote, "");
    answer(app.military, "");
    EXPECT_TRUE(screen_complete(2));
    EXPECT_TRUE(screen_complete(3));
    // One character different and the answers are needed again.
    answer(app.stay_began, "061578");
    // 061578 against 061577 is no match, so the answers blanked above are missing again on both
    // screens.
    EXPECT_FALSE(screen_complete(2));
    EXPECT_FALSE(screen_complete(3));
}

TEST_F(ScreenComplete, DetailsAreNeededOnlyAfterAYes) {
    // An explicit "N" is itself an answer. Leaving the question blank would fail the screen,
    // whatever the details hold.
    answer(app.has_license, "N");
    answer(app.license_state, "");
    answer(app.license_date, "", 4);
    answer(app.license_number, "");
    answer(app.registered_to_vote, "N");
    answer(app.vote_state, "");
    answer(app.vote_registered, "", 4);
    answer(app.vote_last_voted, "", 4);
    answer(app.military, "N");
    answer(app.military_joined, "", 4);
    answer(app.military_state, "");
    answer(app.military_separated, "", 4);
    EXPECT_TRUE(screen_complete(3));
}

TEST_F(ScreenComplete, TermAcceptedWithoutTermYearIsIncomplete) {
    // Stores the empty text with set_text, not through answer as the table of required answers
    // does, so the year is tested without going through the screen-style helper.
    set_text(app.term_year, "");
    EXPECT_FALSE(screen_complete(0));
}

TEST_F(ScreenComplete, CollegeRowsAreCheckedOnlyWhenNamed) {
    struct Case {
        const char* name;
        // Takes the row as an argument, so the same change can be tried at each position in the
        // grid.
        std::function<void(CollegeAttended&)> change;
        bool complete;
    };
    const Case cases[] = {
        {"full row", [](CollegeAttended&) {}, true},
        {"degree NONE needs no degree date",
         [](CollegeAttended& r) {
             answer(r.degree, "NONE");
             answer(r.degree_date, "", 4);
         },
         true},
        {"another degree needs its date", [](CollegeAttended& r) { answer(r.degree_date, "", 4); },
         false},
        {"short degree date", [](CollegeAttended& r) { answer(r.degree_date, "069", 4); }, false},
        {"short From date", [](CollegeAttended& r) { answer(r.from_date, "099", 4); }, false},
        {"blank To date", [](CollegeAttended& r) { answer(r.to_date, "", 4); }, false},
        {"no units", [](CollegeAttended& r) { answer(r.units, "", 3); }, false},
        {"one unit digit is enough", [](CollegeAttended& r) { answer(r.units, "3", 3); }, true},
        {"no term system", [](CollegeAttended& r) { answer(r.term_system, ""); }, false},
        {"no degree", [](CollegeAttended& r) { answer(r.degree, ""); }, false},
        {"four-character degree", [](CollegeAttended& r) { answer(r.degree, "B.S."); }, true},
        {"degree shorter than four characters", [](CollegeAttended& r) { answer(r.degree, "BS"); },
         false},
        {"blank name, other cells half filled",
         [](CollegeAttended& r) {
             // On a named row the blank To date or the blank degree would each be enough to fail;
             // without a name neither is looked at.
             answer(r.name, "");
             answer(r.to_date, "", 4);
             answer(r.degree, "");
         },
         true},
    };
    for (const Case& c : cases) {
        for (std::size_t row = 0; row < college_rows; ++row) {
            fill_complete_application();
            // All rows are filled before one is changed, so the changed row alone decides the
            // result, and a check that stopped after the first row would be caught in the later
            // rounds.
            for (CollegeAttended& r : app.colleges) fill_college_row(r);
            c.change(app.colleges[row]);
            EXPECT_EQ(screen_complete(11), c.complete) << c.name << " in row " << row + 1;
        }
    }
}

TEST_F(ScreenComplete, CourseRowsAreCheckedOnlyWhenNamed) {
    struct Case {
        const char* name;
        std::function<void(CollegeCourse&)> change;
        bool complete;
    };
    const Case cases[] = {
        {"full row", [](CollegeCourse&) {}, true},
        {"term of three characters", [](CollegeCourse& r) { answer(r.term, "FAL", 6); }, false},
        {"one-digit year", [](CollegeCourse& r) { answer(r.year, "9", 2); }, false},
        {"no units", [](CollegeCourse& r) { answer(r.units, ""); }, false},
        {"title of two characters", [](CollegeCourse& r) { answer(r.title, "PE", 24); }, false},
        {"title of three characters", [](CollegeCourse& r) { answer(r.title, "ART", 24); }, true},
        {"blank college, other cells empty",
         [](CollegeCourse& r) {
             // The name of the college is what switches the row's checks on, so the empty title
             // and term no longer matter.
             answer(r.college, "");
             answer(r.title, "", 24);
             answer(r.term, "", 6);
         },
         true},
    };
    for (const Case& c : cases) {
        // Screen 12 covers both course grids, so each case runs through every row of the current
        // courses and then of the planned ones.
        for (bool planned : {false, true}) {
            for (std::size_t row = 0; row < course_rows; ++row) {
                fill_complete_application();
                for (CollegeCourse& r : app.current_courses) fill_course_row(r);
                for (CollegeCourse& r : app.planned_courses) fill_course_row(r);
                // Both operands are lvalues of the same type, so the conditional yields the chosen
                // row itself and the change lands in app, not in a copy.
                c.change(planned ? app.planned_courses[row] : app.current_courses[row]);
                EXPECT_EQ(screen_complete(12), c.complete)
                    << c.name << (planned ? " in planned row " : " in current row ") << row + 1;
            }
        }
    }
}

// The fixture leaves the grids as the reset made them. This differs from the blank-name cases
// above, where the other cells had been filled before the name was removed.
TEST_F(ScreenComplete, NeverVisitedGridsAreComplete) {
    EXPECT_TRUE(screen_complete(11));
    EXPECT_TRUE(screen_complete(12));
}

TEST_F(ScreenComplete, BufferWithoutTerminatorIsReadWithinItsSize) {
    // Overwrites the terminator too, leaving no end mark inside the buffer. The text must then
    // stop at one character less than the buffer's size: a 10-byte buffer, for example, would give
    // nine X's. Reading on would run into whatever is stored next.
    std::memset(app.last_name, 'X', sizeof app.last_name);
    EXPECT_TRUE(screen_complete(1));
    EXPECT_EQ(text_of(app.last_name), std::string(sizeof app.last_name - 1, 'X'));
    EXPECT_EQ(text_of(app.first_name), "Ann");  // the next buffer is untouched
}

}  // namespace
