// SPDX-License-Identifier: MIT
// The college-preparatory grids: the grade-level rules of each section, the
// semester grades and honors marks, the navigation keys the columns queue, rows
// offered only below a filled row, Up to the row above, and Ctrl-K.
#include "screens/prep_courses.h"

#include <gtest/gtest.h>

#include "forms/field_engine.h"
#include "forms/text.h"
#include "screen_support.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen06_high_school.h"
#include "storage/application_record.h"

namespace {

using Keys = std::vector<KeyCode>;

struct LevelCase {
    int row;
    const char* level;
    bool accepted;
};

class PrepCoursesTest : public HighSchoolScreenTest {
  protected:
    // Runs a validator on a member of a grid row, as the field of that member with
    // its category, and returns its result and the keys it queued.
    int validate(HelpCategory help, std::span<char> member, const char* mask, ValidateFn check,
                 const char* text, Keys* queued = nullptr) {
        int result = -1;
        Keys keys = while_in_field(help, member, mask, [&] {
            char buffer[32];
            set_text(buffer, text);
            result = run_check(check, buffer);
        });
        if (queued != nullptr) *queued = keys;
        return result;
    }
    // A row as the student filled it in.
    void fill_row(int r, const char* level, const char* title, const char* g1, const char* g2,
                  const char* honors = " ") {
        PrepCourse& c = app.prep_courses[r];
        set_text(c.level, level);
        set_text(c.title, title);
        set_text(c.sem1_grade, g1);
        set_text(c.sem2_grade, g2);
        set_text(c.honors, honors);
        row_filled[r] = 1;
        answers[10000] = 1;
    }
    void blank_rows() {
        for (int r = 0; r < 45; ++r) {
            PrepCourse& c = app.prep_courses[r];
            set_text(c.level, "  ");
            set_text(c.title, std::string(25, ' '));
            set_text(c.sem1_grade, " ");
            set_text(c.sem2_grade, " ");
            set_text(c.honors, " ");
        }
    }
    // A screen-6 high-school section that is complete, so that Enter passes it.
    void fill_high_school() {
        set_text(app.hs_state, "OREGON");
        set_text(app.hs_city, "SALEM");
        set_text(app.hs_name, "NORTH SALEM HIGH");
        set_text(app.hs_grad_date, "0695");
        set_text(app.hs_gpa, "300");
        set_text(app.act_date, "    ");
        set_text(app.sat_date, "    ");
        set_text(app.toefl_date, "    ");
        set_text(app.toefl_essay_date, "    ");
        collprep_pending = false;
    }
    std::string title_of(int r) {
        std::string s(text_of(app.prep_courses[r].title));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST_F(PrepCoursesTest, GradeLevelsRunFromTheSectionsLowestGradeTo12OrAreCOrS) {
    const LevelCase cases[] = {
        {0, "9 ", true},   {0, "12", true},   {0, "8 ", false}, {0, "13", false},
        {0, "C ", true},   {0, " S", true},   {0, "0 ", false}, {0, "X ", false},
        {0, "1 2", false}, {6, "7 ", true},   {12, "8 ", true}, {6, "6 ", false},
        {6, "13", false},  {13, "8 ", false}, {17, "9 ", true}, {18, "8 ", false},
        {23, "S ", true},  {24, "7 ", true},  {29, " 8", true}, {30, "8 ", false},
        {34, "10", true},  {35, "8 ", false}, {44, "C ", true},
    };
    for (const LevelCase& c : cases) {
        reset_adaptive();
        blank_rows();
        const int result =
            validate(static_cast<HelpCategory>(10000 + c.row), app.prep_courses[c.row].level, "??",
                     check_grade_level, c.level);
        EXPECT_EQ(result == 0, c.accepted) << c.row << " '" << c.level << "'";
        EXPECT_EQ(row_filled[c.row], c.accepted ? 1 : 0) << c.row << " '" << c.level << "'";
    }
}

TEST_F(PrepCoursesTest, ARowInsideAListIsNotEmptiedByBlankingItsGradeLevel) {
    blank_rows();
    fill_row(1, "10", "ENGLISH 10", "A", "A");
    fill_row(2, "11", "ENGLISH 11", "B", "B");
    // Row 1 with row 2 filled below it: refused with the bell.
    EXPECT_EQ(validate(10001, app.prep_courses[1].level, "??", check_grade_level, "  "), 1);
    // The last row of the section may be emptied even with its title still there.
    fill_row(5, "12", "ENGLISH 12", "A", "A");
    EXPECT_EQ(validate(10005, app.prep_courses[5].level, "??", check_grade_level, "  "), 0);
    EXPECT_EQ(row_filled[5], 0);
    // A row with nothing below it and no title is emptied freely.
    EXPECT_EQ(validate(10003, app.prep_courses[3].level, "??", check_grade_level, "  "), 0);
    // The title of the row keeps it in the list too.
    set_text(app.prep_courses[8].title, "GEOMETRY");
    EXPECT_EQ(validate(10008, app.prep_courses[8].level, "??", check_grade_level, "  "), 1);
}

TEST_F(PrepCoursesTest, AFilledRowNeedsATitleAndAtLeastOneSemesterGrade) {
    blank_rows();
    fill_row(13, "11", "US HISTORY", " ", " ");
    PrepCourse& c = app.prep_courses[13];
    EXPECT_EQ(validate(501, c.title, "?????", check_prep_title, "     "), 1);
    EXPECT_EQ(validate(501, c.title, "?????", check_prep_title, "US HI"), 0);
    EXPECT_EQ(validate(502, c.sem1_grade, "?", check_prep_grade, " "), 0);
    EXPECT_EQ(validate(503, c.sem2_grade, "?", check_prep_grade, " "), 1);  // both blank
    EXPECT_EQ(validate(502, c.sem1_grade, "?", check_prep_grade, "a"), 0);
    EXPECT_STREQ(c.sem1_grade, "a");
    EXPECT_EQ(validate(503, c.sem2_grade, "?", check_prep_grade, " "), 0);
    // The history section's mask takes an O, which is no grade.
    EXPECT_EQ(validate(503, c.sem2_grade, "?", check_prep_grade, "O"), 1);
    // A row that is not filled takes anything.
    EXPECT_EQ(validate(501, app.prep_courses[14].title, "?????", check_prep_title, "     "), 0);
    EXPECT_EQ(validate(503, app.prep_courses[14].sem2_grade, "?", check_prep_grade, "O"), 0);
}

struct HonorsCase {
    const char* sem1;
    const char* sem2;
    const char* mark;
    bool accepted;
};

TEST_F(PrepCoursesTest, AnHonorsMarkNeedsTheGradesOfItsSemesters) {
    const HonorsCase cases[] = {
        {"A", "A", "B", true},  {"A", " ", "B", false}, {" ", "A", "B", false},
        {"A", " ", "1", true},  {" ", "A", "1", false}, {" ", "A", "2", true},
        {"A", " ", "2", false}, {" ", " ", " ", true},  {"A", "A", "3", false},
    };
    for (const HonorsCase& h : cases) {
        blank_rows();
        fill_row(20, "10", "CHEMISTRY", h.sem1, h.sem2);
        EXPECT_EQ(validate(504, app.prep_courses[20].honors, "?", check_honors, h.mark) == 0,
                  h.accepted)
            << "'" << h.sem1 << h.sem2 << "' " << h.mark;
    }
    // On a row that is not filled any mark passes.
    blank_rows();
    EXPECT_EQ(validate(504, app.prep_courses[21].honors, "?", check_honors, "B"), 0);
}

TEST_F(PrepCoursesTest, UpInAColumnQueuesTheShiftTabsBackToTheGradeLevel) {
    struct Case {
        HelpCategory help;
        ValidateFn check;
        std::size_t shift_tabs;
    };
    blank_rows();
    fill_row(2, "11", "ENGLISH 11", "A", "A");
    for (const Case& c : {Case{501, check_prep_title, 1}, Case{502, check_prep_grade, 2},
                          Case{503, check_prep_grade, 3}, Case{504, check_honors, 4}}) {
        Keys queued;
        cursor_up = 1;
        // Blank texts that would be refused: the navigation case passes them.
        EXPECT_EQ(validate(c.help, app.prep_courses[2].title, "?", c.check, " ", &queued), 0);
        EXPECT_EQ(queued, Keys(c.shift_tabs, key::shift_tab)) << c.help;
        EXPECT_EQ(cursor_up, 0);
        // Left passes the field and queues nothing.
        cursor_left = true;
        EXPECT_EQ(validate(c.help, app.prep_courses[2].title, "?", c.check, " ", &queued), 0);
        EXPECT_TRUE(queued.empty());
        EXPECT_FALSE(cursor_left);
    }
}

TEST_F(PrepCoursesTest, ARowBelowAnEmptyRowIsPassedOverToTheNextSection) {
    blank_rows();
    const Keys keys = typed("8") + Keys{key::enter} + typed("ALGEBRA 1") + Keys{key::enter} +
                      typed("AB") + Keys{key::enter} +  // grades, no honors
                      Keys{key::enter};                 // row 7 left empty
    EXPECT_FALSE(run(math_history_screen, keys));
    // The grades are kept at once; the rest when the form is accepted.
    EXPECT_STREQ(app.prep_courses[6].level, "8 ");
    EXPECT_STREQ(app.prep_courses[6].sem2_grade, "B");
    // Rows 8 to 12 are passed over; the history section's first row is offered.
    ASSERT_NE(current_field(), nullptr);
    EXPECT_EQ(current_field()->help, 10013);
}

TEST_F(PrepCoursesTest, UpFromAnyColumnLandsOnTheGradeLevelOfTheRowAbove) {
    for (int column = 1; column <= 4; ++column) {
        reset_adaptive();
        blank_rows();
        fill_row(18, "10", "BIOLOGY", "A", "B");
        fill_row(19, "11", "CHEMISTRY", "B", "A");
        // Through row 18 to row 19's grade level, then into its column.
        const Keys keys = Keys(5, key::enter) + Keys(static_cast<std::size_t>(column), key::enter) +
                          Keys{key::up};
        EXPECT_FALSE(run(science_language_screen, keys));
        ASSERT_NE(current_field(), nullptr);
        EXPECT_EQ(current_field()->help, 10018) << "column " << column;
    }
}

TEST_F(PrepCoursesTest, CtrlKDeletesTheThirdOfSixEnglishRows) {
    blank_rows();
    fill_high_school();
    const char* titles[] = {"ENGLISH 9",  "ENGLISH 10", "ENGLISH 11",
                            "ENGLISH 12", "SPEECH",     "JOURNALISM"};
    for (int r = 0; r < 6; ++r)
        fill_row(r, r < 4 ? std::to_string(9 + r).c_str() : "12", titles[r], "A", "B");
    // Through the high-school fields (9) and rows 1 and 2 (5 each), then Ctrl-K on
    // row 3's grade level.
    EXPECT_FALSE(run(high_school_screen, Keys(9 + 10, key::enter) + Keys{key::ctrl_k}));
    const char* left[] = {"ENGLISH 9", "ENGLISH 10", "ENGLISH 12", "SPEECH", "JOURNALISM", ""};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(title_of(r), left[r]) << r;
    EXPECT_STREQ(app.prep_courses[5].level, "  ");
    EXPECT_STREQ(app.prep_courses[5].sem1_grade, " ");
    EXPECT_FALSE(row_delete_request);
    // The form runs again from its first field.
    EXPECT_EQ(current_field()->help, 400);
}

TEST_F(PrepCoursesTest, CtrlKOnScreen7MovesTheFilledFlagsWithTheRows) {
    blank_rows();
    for (int r = 6; r <= 12; ++r)
        fill_row(r, "10", ("MATH " + std::to_string(r)).c_str(), "A", "A");
    EXPECT_FALSE(run(math_history_screen, Keys{key::enter, key::ctrl_k}));  // on row 6's title
    EXPECT_EQ(title_of(6), "MATH 7");
    EXPECT_EQ(title_of(11), "MATH 12");
    EXPECT_EQ(title_of(12), "");
    EXPECT_EQ(row_filled[11], 1);
    EXPECT_EQ(row_filled[12], 0);
}

TEST_F(PrepCoursesTest, ScreensSevenToNineShowTheirSections) {
    struct Case {
        void (*screen)();
        int row;
        const char* text;
    };
    for (const Case& c : {Case{math_history_screen, 3, "(continued from screen 6)"},
                          Case{math_history_screen, 15, "List ALL U.S. Hist./Govt."},
                          Case{science_language_screen, 3, "(continued from screen 7)"},
                          Case{science_language_screen, 14, "List ALL Foreign Language"},
                          Case{arts_electives_screen, 3, "(continued from screen 8)"},
                          Case{arts_electives_screen, 12, "List ALL College Preparatory"},
                          Case{arts_electives_screen, 2, "SCREEN 9"}}) {
        reset_adaptive();
        EXPECT_FALSE(run(c.screen, {}));
        EXPECT_NE(screen_row(c.row).find(c.text), std::string::npos) << c.text;
        EXPECT_NE(screen_row(5).find("Level        Course Title          Sem1 Sem2 Hon"),
                  std::string::npos);
    }
}

}  // namespace
