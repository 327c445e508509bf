// SPDX-License-Identifier: MIT
// Screen 12, current and planned courses: the layout as first shown, the question
// that offers the college named last (and the marks the row takes with it), the
// refusals of the course columns, the section passed over, Ctrl-K within a
// section, and the hooks of the course columns.
#include <gtest/gtest.h>

#include <string>

#include "college_screens_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen11_colleges.h"
#include "screens/screen12_courses.h"
#include "storage/application_record.h"

namespace {

// Fixture for screen 12. Its helpers read and write the shared application record and the
// snapshot, so rows stored by a test have to be in place before run() shows the screen.
struct Screen12 : CollegeScreensTest {
    // Fills a course row as if it came from a saved application. Texts are padded to the full
    // field widths, 25 for the college and 24 for the title, and both acceptance marks are
    // cleared, so the row has a college name that nobody has confirmed in this run.
    static void store_course(CollegeCourse& c, const char* college, const char* title) {
        set_text(c.college, pad(college, 25));
        set_text(c.year, "95");
        set_text(c.term, "FALL  ");
        set_text(c.title, pad(title, 24));
        set_text(c.units, "3 ");
        set_text(c.institution_checked, " ");
        c.institution_confirmed = 0;
    }
    // Cuts trailing blanks so that padded fields compare with plain text. For an all-blank field
    // find_last_not_of gives npos, npos + 1 wraps to 0, and erase(0) leaves the empty string,
    // which is why an empty row can be compared with "".
    static std::string trimmed(const char* s) {
        std::string t(s);
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    }
    // Searches the whole screen row, so a test for a box's text doesn't depend on the column where
    // the box is drawn.
    static bool snapshot_row_holds(int row, const std::string& text) {
        return snapshot_text(row).find(text) != std::string::npos;
    }
};

// The snapshot comes before PgUp, so it shows the screen with nothing typed yet.
TEST_F(Screen12, FirstShownLayout) {
    run(courses_screen, {snapshot_key, key::pgup});
    const std::string heading =
        "College Name              Year  Term        Course Title               Units";
    EXPECT_EQ(snapshot_text(2, 64, 11), " SCREEN 12 ");
    EXPECT_EQ(snapshot_text(3, 2, 51), "College courses in which you are currently enrolled");
    EXPECT_EQ(snapshot().get(3, 2).attr, 30);
    EXPECT_EQ(snapshot_text(3, 55, 22), "(Use CTRL-K to delete)");
    EXPECT_EQ(snapshot().get(3, 55).attr, 31);
    EXPECT_EQ(snapshot_text(4, 2, 76), heading);
    EXPECT_EQ(snapshot().get(4, 2).attr, 31);
    EXPECT_EQ(snapshot_text(13, 2, 23), "College courses planned");
    EXPECT_EQ(snapshot().get(13, 2).attr, 30);
    EXPECT_EQ(snapshot_text(14, 2, 76), heading);
    EXPECT_EQ(snapshot().get(6, 2).attr, 15) << "the first college is being entered";
    // The field starts in column 2, so its 25th position is column 2 + 24 = 26, and column 27
    // already has the screen's own colour.
    EXPECT_EQ(snapshot().get(6, 26).attr, 15) << "25 positions";
    // The first and last rows of the two sections: 6 to 11 for current courses and 16 to 21 for
    // planned ones.
    for (int row : {6, 11, 16, 21}) {
        for (int col : {29, 34, 46, 74}) EXPECT_EQ(snapshot().get(row, col).attr, 112) << row;
        EXPECT_EQ(snapshot().get(row, 27).attr, 27);
        EXPECT_EQ(snapshot().get(row, 76).attr, 27);
    }
    EXPECT_EQ(snapshot().get(16, 2).attr, 112);
}

// The keys depend on field widths. A value that fills its field moves on by itself, while a
// shorter one needs Enter: "95" fills the year, "FALL" leaves two of six term positions open, and
// "96WINTERMATH 2" runs through year, term and title in one go.
TEST_F(Screen12, ANewRowOffersTheCollegeNamedLast) {
    HeadlessBackend& b =
        run(courses_screen,
            keys_then({typed("ADISTA COLLEGE"),
                       {key::enter},
                       {key::enter},  // Y: listed
                       typed("95"),
                       typed("FALL"),
                       {key::enter},
                       typed("ENGLISH 1A"),
                       {key::enter},
                       typed("3"),
                       {key::enter},
                       {snapshot_key},
                       typed("y"),    // another course there: the name is typed in
                       {key::enter},  // and accepted without a question
                       typed("96WINTERMATH 2"),
                       {key::enter},
                       typed("4"),
                       {key::enter},
                       typed("n"),       // no third course there: the college is forgotten
                       {key::enter},     // a blank third row ends the section
                       {key::enter}}));  // the first planned row, asked nothing, left blank
    // The snapshot was taken after Enter on the first row's units, when the question for the
    // second row is open with Y already offered as its answer.
    EXPECT_TRUE(snapshot_row_holds(11, "Are (will) you be taking another course at"));
    EXPECT_TRUE(snapshot_row_holds(12, "ADISTA COLLEGE? Y"));
    const CollegeCourse& second = app.current_courses[1];
    EXPECT_EQ(trimmed(second.college), "ADISTA COLLEGE");
    EXPECT_EQ(trimmed(second.year), "96");
    EXPECT_EQ(trimmed(second.term), "WINTER");
    EXPECT_EQ(trimmed(second.title), "MATH 2");
    EXPECT_EQ(std::string(second.institution_checked), "Y");
    EXPECT_EQ(second.institution_confirmed, 1) << "taken from the row above";
    // The answer N empties the remembered name, so neither the blank third row nor the first
    // planned row has a college to offer.
    EXPECT_EQ(std::string(last_institution), "");
    EXPECT_EQ(answers[9006], 0) << "the planned rows below the empty first are passed over";
    EXPECT_EQ(b.bells(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(last_key, key::enter);
    EXPECT_FALSE(window_open());
}

TEST_F(Screen12, TheFirstRowTakesTheMarksTheCollegeWasAcceptedWith) {
    // On screen 11 a home-state college is confirmed, and one not listed typed in.
    run(colleges_screen,
        keys_then({typed("CORVEN COMMUNITY COLLEGE"), {key::enter}, {key::enter}, {key::pgup}}));
    // These three keys are enough only if the offered name is accepted as it stands. A further
    // question or an opened list would need keys of its own.
    HeadlessBackend& b = run(courses_screen, {'y', key::enter, key::pgup});
    EXPECT_EQ(b.keys_left(), 0u) << "no home-state question, no list";
    EXPECT_EQ(trimmed(app.current_courses[0].college), "CORVEN COMMUNITY COLLEGE");
    EXPECT_EQ(std::string(app.current_courses[0].institution_checked), "Y");
    EXPECT_EQ(app.current_courses[0].institution_confirmed, 1);

    // Google Test calls SetUp once per test, so the second college calls it by hand to start from
    // a fresh fixture rather than from the first college's answers.
    reset_adaptive();
    SetUp();
    run(colleges_screen, keys_then({typed("MY LOCAL CC"),
                                    {key::enter},
                                    {key::enter},            // Y, not in the list
                                    {key::end, key::enter},  // ? NOT LISTED
                                    typed("MY LOCAL CC"),
                                    {key::enter},
                                    {key::pgup}}));
    // The not-listed mark is kept by row number: 45 is the first row of screen 11 and 51 the first
    // row here. Without the mark on row 45 the check on row 51 would prove nothing, so the test
    // stops at this point.
    ASSERT_EQ(app.institution_not_listed[45], 1);
    HeadlessBackend& again = run(courses_screen, {'y', key::enter, key::pgup});
    EXPECT_EQ(again.keys_left(), 0u);
    EXPECT_EQ(trimmed(app.current_courses[0].college), "MY LOCAL CC");
    EXPECT_EQ(std::string(app.current_courses[0].institution_checked), "Y");
    EXPECT_EQ(app.institution_not_listed[51], 1);
}

TEST_F(Screen12, TheOfferedCollegeIsTypedOnlyAsFarAsTheFieldIsWide) {
    // Thirty characters from screen 11, of which the college field holds 25.
    run(colleges_screen,
        keys_then({typed("EAST COAST COMMUNITY C 9495"), {key::enter}, typed("n"), {key::pgup}}));
    // The name has 27 characters, and the first 25 end after "94". The remaining "95" also fits
    // the year mask <9><456>, so an overrun would be taken as a valid year without any refusal;
    // this is what the blank year below rules out.
    ASSERT_EQ(std::string(last_institution), "EAST COAST COMMUNITY C 9495");
    run(courses_screen, {'y', key::pgup});
    EXPECT_EQ(std::string(app.current_courses[0].college), "EAST COAST COMMUNITY C 94");
    EXPECT_EQ(trimmed(app.current_courses[0].year), "") << "nothing ran on into the year";
    EXPECT_EQ(trimmed(app.current_courses[0].term), "");
}

// Walks one row through a refusal or list in its year, term, title and units. In the units, "3A"
// leaves the cursor on the A, the 5 replaces it and the value becomes "35". That fills the field,
// so the next key, N, already answers the question about another course.
TEST_F(Screen12, TheCourseColumnsOfAFilledRowAreRequired) {
    HeadlessBackend& b =
        run(courses_screen, keys_then({typed("ADISTA COLLEGE"),
                                       {key::enter},
                                       typed("n"),
                                       {key::enter},  // a blank year: the bell
                                       typed("94"),   //
                                       {key::enter},
                                       {snapshot_key, key::enter},  // a blank term: the list, FALL
                                       {key::enter},                // a blank title: refused
                                       typed("HISTORY 17"),
                                       {key::enter},  //
                                       typed("3A"),   // refused on position 2
                                       typed("5"),    // which takes the 5
                                       typed("n"),
                                       {key::enter},
                                       {key::enter}}));
    // The term list is open here, with FALL in its first line, which is why a plain Enter chooses
    // it.
    EXPECT_EQ(snapshot_text(4, 36, 6), "FALL  ");
    const CollegeCourse& c = app.current_courses[0];
    EXPECT_EQ(trimmed(c.year), "94");
    EXPECT_EQ(trimmed(c.term), "FALL");
    EXPECT_EQ(trimmed(c.title), "HISTORY 17");
    EXPECT_EQ(trimmed(c.units), "35");
    // The term list, the blank title and the wrong units character make no sound, so a count above
    // one would mean that one of them had started to ring.
    EXPECT_EQ(b.bells(), 1) << "the blank year only";
    EXPECT_EQ(b.keys_left(), 0u);
}

// Each stored row takes five Enters, one per column. Row 52 is blank and therefore asks about
// another course first, whereas row 58 already names a college, so Ctrl-K reaches it directly.
TEST_F(Screen12, CtrlKDeletesWithinThePlannedSection) {
    store_course(app.current_courses[0], "ADISTA COLLEGE", "CURRENT ONE");
    store_course(app.planned_courses[0], "BADOLT ART INSTITUTE", "PLANNED ONE");
    store_course(app.planned_courses[1], "BADOLT ART INSTITUTE", "PLANNED TWO");
    store_course(app.planned_courses[2], "CORMAR TECHNICAL INST.", "PLANNED THREE");
    run(courses_screen, {key::enter, key::enter, key::enter, key::enter, key::enter,  // row 51
                         'n',         // no other course at ADISTA
                         key::enter,  // row 52 blank
                         key::enter, key::enter, key::enter, key::enter, key::enter,  // row 57
                         key::ctrl_k,                                                 // on row 58
                         key::pgup});
    EXPECT_EQ(trimmed(app.planned_courses[0].title), "PLANNED ONE");
    // The third planned course has moved up from index 2 to index 1 and left its old place blank.
    // The current section above stays as it was.
    EXPECT_EQ(trimmed(app.planned_courses[1].title), "PLANNED THREE");
    EXPECT_EQ(trimmed(app.planned_courses[1].college), "CORMAR TECHNICAL INST.");
    EXPECT_EQ(trimmed(app.planned_courses[2].college), "");
    EXPECT_EQ(trimmed(app.current_courses[0].title), "CURRENT ONE");
    EXPECT_EQ(last_key, key::pgup);
}

// Covers two reasons why a course column can't take the cursor. A row with a stored but unaccepted
// college sends it back to the name with Shift-Tab, and a row without a college sends it forward
// with Enter.
TEST_F(Screen12, AStoredCourseValueWhoseCollegeWasNotAcceptedSendsTheCursorBack) {
    store_course(app.current_courses[0], "ADISTA COLLEGE", "ONE");
    std::vector<KeyCode> queued =
        while_in_field(903, app.current_courses[0].year, "<9><456>", [] { course_field_hook(); });
    EXPECT_EQ(queued, std::vector<KeyCode>{key::shift_tab});
    EXPECT_TRUE(cursor_left);
    // The first hook left this flag set, so it is cleared to keep the second call from starting
    // with a backward move already under way.
    cursor_left = false;
    queued =
        while_in_field(909, app.planned_courses[0].year, "<9><456>", [] { planned_year_hook(); });
    EXPECT_EQ(queued, std::vector<KeyCode>{key::enter}) << "an empty planned row is passed over";
}

TEST_F(Screen12, ALongClimbUpTheCourseColumnsEndsAtTheFirstField) {
    // Each case gives up_count before the hook, then the expected cursor_up, cursor_left and
    // up_count after it. From 0 and 4 the count rises by one and cursor_up stays 1. From 5, the
    // sixth Up in a row, cursor_up becomes 4, cursor_left is set and the count returns to 0.
    struct Case {
        std::int16_t count_before;
        std::int16_t up_after;
        bool left_after;
        std::int16_t count_after;
    } cases[] = {{0, 1, false, 1}, {4, 1, false, 5}, {5, 4, true, 0}};
    for (const Case& c : cases) {
        up_count = c.count_before;
        cursor_left = false;
        answers[9000] = 1;  // the fields apply: the hook leaves cursor_up as it made it
        set_text(last_institution, "ADISTA COLLEGE");
        // No case expects -1, so a hook that never ran would fail the comparison.
        std::int16_t up = -1;
        // cursor_up is set and read back inside the callback, so the value compared is what the
        // hook itself made of it, not what is left once the field has ended.
        while_in_field(902, app.current_courses[0].term, "??????", [&] {
            cursor_up = 1;
            course_field_hook();
            up = cursor_up;
        });
        EXPECT_EQ(up, c.up_after) << c.count_before;
        EXPECT_EQ(cursor_left, c.left_after) << c.count_before;
        EXPECT_EQ(up_count, c.count_after) << c.count_before;
    }
}

}  // namespace
