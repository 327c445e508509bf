// SPDX-License-Identifier: MIT
// Screen 4: the years of earlier terms, the previous-application pop-up and its
// terms from the campus's term system, and the opportunity program's checks.
#include <gtest/gtest.h>

#include "forms/windows.h"
#include "screen_test_support.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen04_previous.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

using Screen4 = AdaptiveTest;

TEST_F(Screen4, EarlierYearsLieBeforeTheApplicationAndAfterTheFourteenthBirthday) {
    struct Case {
        const char* year;
        int result;
    } cases[] = {
        {"  ", 1}, {"95", 1}, {"99", 1}, {"90", 1},  // born 77: not before 91
        {"91", 0}, {"94", 0}, {"9 ", 1},
    };
    for (ValidateFn check : {check_prev_app_year, check_last_term_year}) {
        for (const Case& c : cases) {
            reset_adaptive();
            set_text(app.birth_date, "061577");
            char text[3];
            set_text(text, c.year);
            EXPECT_EQ(run_check(check, text), c.result) << c.year;
            EXPECT_TRUE(application_changed);
        }
    }
    // Without the term it belongs to, a year is not asked for.
    char blank[3] = "  ";
    answers[300] = 1;
    EXPECT_EQ(run_check(check_prev_app_year, blank), 0);
    EXPECT_EQ(run_check(check_last_term_year, blank), 1);
    answers[301] = 1;
    EXPECT_EQ(run_check(check_last_term_year, blank), 0);
}

TEST_F(Screen4, OpportunityProgramNumbersAreDigits) {
    struct Case {
        ValidateFn check;
        const char* text;
        int result;
        int bells;
    } cases[] = {
        {check_eop_income, "12a45", 3, 1},   {check_eop_income, "     ", 1, 0},
        {check_eop_income, "12045", 0, 0},   {check_eop_income, "500  ", 0, 0},
        {check_eop_income, " 500 ", 1, 1},   {check_eop_family_size, "4 ", 0, 0},
        {check_eop_family_size, "0 ", 1, 0}, {check_eop_family_size, "00", 1, 0},
        {check_eop_family_size, "a3", 1, 1}, {check_eop_family_size, "  ", 1, 0},
        {check_single_parent, " ", 1, 0},    {check_single_parent, "N", 0, 0},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        install_keys({});
        answers[307] = 1;
        char text[8];
        set_text(text, c.text);
        EXPECT_EQ(run_check(c.check, text), c.result) << "'" << c.text << "'";
        EXPECT_EQ(bells(), c.bells) << "'" << c.text << "'";
        // Not applying through the program: nothing is asked.
        answers[307] = 0;
        EXPECT_EQ(run_check(c.check, text), 0) << "'" << c.text << "'";
    }
}

TEST_F(Screen4, ApplyingThroughTheProgramIsRecorded) {
    EXPECT_EQ(validate_in_field(check_eop_apply, 307, "Y"), 0);
    EXPECT_EQ(answers[307], 1);
    EXPECT_EQ(validate_in_field(check_eop_apply, 307, "N"), 0);
    EXPECT_EQ(answers[307], 0);
    EXPECT_EQ(validate_in_field(check_eop_apply, 307, " "), 1);
}

TEST_F(Screen4, PreviousTermsComeFromTheCampusTermSystem) {
    load_screen_table(trm_sem_table, "TRM_SEM.TXT");
    load_screen_table(trm_qua_table, "TRM_QUA.TXT");
    set_text(app.campus, "BELMARA STATE UNIVERSITY");  // a semester campus
    EXPECT_EQ(validate_in_field(check_prev_term, 300, "FALL  "), 0);
    EXPECT_EQ(campus_trm_table, &trm_sem_table);
    EXPECT_EQ(answers[300], 0);
    EXPECT_EQ(validate_in_field(check_prev_term, 300, "      "), 0);
    EXPECT_EQ(answers[300], 1);
    // WINTER is no semester: the list opens; Esc leaves it and refuses the term.
    EXPECT_EQ(validate_in_field(check_prev_term, 301, "WINTER", {key::esc}), 1);
    set_text(app.campus, "DUNMERE STATE UNIVERSITY");  // a quarter campus
    EXPECT_EQ(validate_in_field(check_prev_term, 301, "WINTER"), 0);
    EXPECT_EQ(campus_trm_table, &trm_qua_table);
    // '?' opens the list: the second row is taken.
    std::string after;
    EXPECT_EQ(validate_in_field(check_prev_term, 301, "?     ", {key::down, key::enter},
                                app.last_term_attended, &after),
              0);
    EXPECT_EQ(after, "WINTER");
    EXPECT_EQ(answers[301], 0);
}

TEST_F(Screen4, NotTheFirstApplicationAsksForThePreviousOne) {
    load_screen_table(trm_sem_table, "TRM_SEM.TXT");
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    set_text(app.birth_date, "061577");
    snapshot_on_key();
    // The pop-up: FALL 93, last attended SPRING 94.
    const auto popup = std::vector<KeyCode>{snapshot_key} + typed("FALL") +
                       std::vector<KeyCode>{key::enter} + typed("93SPRING94") +
                       std::vector<KeyCode>{key::enter};
    EXPECT_EQ(validate_in_field(check_first_application, 304, "N", popup), 0);
    EXPECT_NE(snapshot_text(7).find("For the OVK of application, please indicate"),
              std::string::npos);
    EXPECT_NE(snapshot_text(9).find("Term of previous application:"), std::string::npos);
    EXPECT_STREQ(app.prev_app_term, "FALL  ");
    EXPECT_STREQ(app.prev_app_year, "93");
    EXPECT_STREQ(app.last_term_attended, "SPRING");
    EXPECT_STREQ(app.last_term_year, "94");

    // A blank term passes over the rest of the pop-up.
    reset_adaptive();
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(validate_in_field(check_first_application, 304, "N", {key::enter}), 0);
    EXPECT_EQ(answers[300], 1);
    EXPECT_EQ(answers[301], 1);
    EXPECT_STREQ(app.prev_app_year, "  ");

    // The term erased (Ctrl-U) after an earlier N that gave the last term attended: the
    // last term and its year, passed over, are emptied too.
    set_text(app.prev_app_term, "FALL  ");
    set_text(app.prev_app_year, "93");
    set_text(app.last_term_attended, "SPRING");
    set_text(app.last_term_year, "94");
    EXPECT_EQ(validate_in_field(check_first_application, 304, "N", {key::ctrl_u, key::enter}), 0);
    EXPECT_STREQ(app.prev_app_term, "      ");
    EXPECT_STREQ(app.prev_app_year, "  ");
    EXPECT_STREQ(app.last_term_attended, "      ");
    EXPECT_STREQ(app.last_term_year, "  ");
    EXPECT_EQ(answers[301], 1);
    // Only the last term erased: its year goes with it.
    load_screen_table(trm_sem_table, "TRM_SEM.TXT");
    set_text(app.last_term_attended, "SPRING");
    set_text(app.last_term_year, "94");
    EXPECT_EQ(validate_in_field(check_first_application, 304, "N",
                                typed("FALL") + std::vector<KeyCode>{key::enter} + typed("93") +
                                    std::vector<KeyCode>{key::ctrl_u, key::enter}),
              0);
    EXPECT_STREQ(app.prev_app_term, "FALL  ");
    EXPECT_STREQ(app.prev_app_year, "93");
    EXPECT_STREQ(app.last_term_attended, "      ");
    EXPECT_STREQ(app.last_term_year, "  ");

    // Y asks nothing more and drops what an earlier N gave; a blank is refused.
    set_text(app.prev_app_term, "FALL  ");
    set_text(app.last_term_year, "94");
    EXPECT_EQ(validate_in_field(check_first_application, 304, "Y"), 0);
    EXPECT_STREQ(app.prev_app_term, "");
    EXPECT_STREQ(app.last_term_year, "");
    EXPECT_EQ(validate_in_field(check_first_application, 304, " "), 1);
}

TEST_F(Screen4, TheProgramBlockIsPassedOverWithoutTheProgram) {
    // A first-time freshman answers everything and does not apply through the
    // program: the block is passed over and the form ends.
    answers[209] = 1;
    auto& b = install_keys(typed("YNNNNN"));
    previous_applications_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
    EXPECT_STREQ(app.first_application, "Y");
    EXPECT_STREQ(app.attended_other_college, "N");
    EXPECT_STREQ(app.eop_apply, "N");
    EXPECT_STREQ(app.eop_family_income, "     ");
}

TEST_F(Screen4, AFreshmanApplyingThroughTheProgramIsNotAskedForEarlierEnrolment) {
    answers[209] = 1;
    auto& b = install_keys(typed("YNNNNY12045") + std::vector<KeyCode>{key::enter} + typed("4") +
                           std::vector<KeyCode>{key::enter} + typed("N"));
    previous_applications_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
    EXPECT_STREQ(app.eop_family_income, "12045");
    EXPECT_STREQ(app.eop_family_size, "4 ");
    EXPECT_STREQ(app.single_parent, "N");
    EXPECT_STREQ(app.eop_prev_campus, std::string(30, ' ').c_str());
}

// The block as an earlier pass through the screen left it.
void fill_opportunity_block() {
    set_text(app.eop_family_income, "12045");
    set_text(app.eop_family_size, "4 ");
    set_text(app.single_parent, "Y");
    set_text(app.eop_prev_campus, "EARLIER CAMPUS");
    set_text(app.eops_prev_college, "EARLIER COLLEGE");
    app.eops_college_not_listed = 1;
}

TEST_F(Screen4, NotApplyingThroughTheProgramDropsTheBlocksEarlierAnswers) {
    const std::string blank30(30, ' ');
    struct Case {
        const char* how;
        const char* eop_before;
        std::vector<KeyCode> keys;
    } cases[] = {
        // N typed: the block is passed over and the form ends.
        {"typed", "Y", typed("YNNNNN")},
        // An N already there, and PgDn from it: no validation goes past the
        // navigation test, yet the block must go.
        {"pgdn", "N", typed("YNNNN") + std::vector<KeyCode>{key::pgdn}},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        answers[209] = 1;
        set_text(app.eop_apply, c.eop_before);
        fill_opportunity_block();
        auto& b = install_keys(c.keys);
        previous_applications_screen();
        EXPECT_EQ(b.keys_left(), 0u) << c.how;
        EXPECT_STREQ(app.eop_apply, "N") << c.how;
        EXPECT_STREQ(app.eop_family_income, "     ") << c.how;
        EXPECT_STREQ(app.eop_family_size, "  ") << c.how;
        EXPECT_STREQ(app.single_parent, " ") << c.how;
        EXPECT_EQ(app.eop_prev_campus, blank30) << c.how;
        EXPECT_EQ(app.eops_prev_college, blank30) << c.how;
        EXPECT_EQ(app.eops_college_not_listed, 0) << c.how;
        EXPECT_TRUE(application_changed) << c.how;
    }
}

TEST_F(Screen4, AFreshmanApplyingThroughTheProgramLosesOnlyTheEarlierEnrolment) {
    answers[209] = 1;
    fill_opportunity_block();
    // Y, then Enter through the kept income and size, N to single parent.
    auto& b =
        install_keys(typed("YNNNNY") + std::vector<KeyCode>{key::enter, key::enter} + typed("N"));
    previous_applications_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_STREQ(app.eop_family_income, "12045");
    EXPECT_STREQ(app.eop_family_size, "4 ");
    EXPECT_STREQ(app.single_parent, "N");
    EXPECT_EQ(app.eop_prev_campus, std::string(30, ' '));
    EXPECT_EQ(app.eops_prev_college, std::string(30, ' '));
    EXPECT_EQ(app.eops_college_not_listed, 0);
}

TEST_F(Screen4, AStudentWithUnitsIsNotAskedAboutOtherColleges) {
    transfer_units = 31;
    set_text(app.attended_other_college, "Y");
    snapshot_on_key();
    install_keys({snapshot_key, key::pgup});
    previous_applications_screen();
    const std::string question =
        "Is this your first application to the OVK you are applying to now?:";
    EXPECT_EQ(snapshot_text(5).substr(5, question.size()), question);
    EXPECT_EQ(snapshot_text(3).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(snapshot_text(6).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(snapshot().cursor_row, 5);
    EXPECT_EQ(snapshot().cursor_col, 73);
    EXPECT_STREQ(app.attended_other_college, "Y");
}

}  // namespace
