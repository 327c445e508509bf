// SPDX-License-Identifier: MIT
// Screen 5: the income from the table of the student's dependency, the parents'
// education from its table, and the optional dependency passing over the income.
#include <gtest/gtest.h>

#include "forms/windows.h"
#include "screen_test_support.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen05_income.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

class Screen5 : public AdaptiveTest {
  protected:
    void SetUp() override {
        AdaptiveTest::SetUp();
        load_screen_table(incomed_table, "INCOMED.TXT");
        load_screen_table(incomei_table, "INCOMEI.TXT");
        load_screen_table(parents_table, "PARENTS.TXT");
    }
};

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

TEST_F(Screen5, IncomeComesFromTheTableOfTheDependency) {
    const std::string dependent_row = pad("LESS THAN $12,000", 20);
    set_text(app.dependent_student, "Y");
    EXPECT_EQ(validate_in_field(check_income, 314, dependent_row, {}, app.income), 0);
    // The same text is no row of the independent student's table: the list opens
    // there, and Esc leaves it without a choice.
    set_text(app.dependent_student, "N");
    EXPECT_EQ(validate_in_field(check_income, 314, dependent_row, {key::esc}, app.income), 1);
    // Enter takes the list's first row.
    std::string after;
    EXPECT_EQ(validate_in_field(check_income, 314, pad("?", 20), {key::enter}, app.income, &after),
              0);
    EXPECT_EQ(after, pad("LESS THAN $6,000", 20));
}

TEST_F(Screen5, ABlankIncomeStandsOnlyWithoutADependencyAnswer) {
    answers[313] = 1;
    EXPECT_EQ(validate_in_field(check_income, 314, pad("", 20), {}, app.income), 0);
    answers[313] = 0;
    set_text(app.dependent_student, "Y");
    snapshot_on_key();
    EXPECT_EQ(
        validate_in_field(check_income, 314, pad("", 20), {snapshot_key, key::esc}, app.income), 1);
    EXPECT_NE(snapshot_text(4).find("LESS THAN $12,000"), std::string::npos);
}

TEST_F(Screen5, ParentsEducationIsOptionalButListed) {
    EXPECT_EQ(validate_in_field(check_parent_education, 316, pad("", 17)), 0);
    EXPECT_EQ(validate_in_field(check_parent_education, 316, pad("HIGH SCHOOL GRAD", 17)), 0);
    EXPECT_EQ(validate_in_field(check_parent_education, 317, pad("SOME COLLEGE", 17), {key::esc}),
              1);
    std::string after;
    EXPECT_EQ(validate_in_field(check_parent_education, 317, pad("?", 17), {key::down, key::enter},
                                app.father_education, &after),
              0);
    EXPECT_EQ(after, pad("HIGH SCHOOL GRAD", 17));
}

TEST_F(Screen5, ABlankDependencyPassesOverIncomeAndFamilySize) {
    // Enter on the dependency question, then on both education answers: the form
    // ends with income and family size passed over.
    auto& b = install_keys({key::enter, key::enter, key::enter});
    income_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(answers[313], 1);
    EXPECT_STREQ(app.income, pad("", 20).c_str());
    EXPECT_STREQ(app.family_size, "  ");
}

TEST_F(Screen5, ADependencyAnswerTakenBackEmptiesIncomeAndFamilySize) {
    const std::string income = pad("LESS THAN $12,000", 20);
    struct Case {
        const char* how;
        const char* before;
        std::vector<KeyCode> keys;
    } cases[] = {
        // The answer erased, then Enter through the form.
        {"erased", "Y", {key::del, key::enter, key::enter, key::enter}},
        // Already blank, and PgDn from it.
        {"pgdn", " ", {key::pgdn}},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        set_text(app.dependent_student, c.before);
        set_text(app.income, income);
        set_text(app.family_size, "4 ");
        auto& b = install_keys(c.keys);
        income_screen();
        EXPECT_EQ(b.keys_left(), 0u) << c.how;
        EXPECT_STREQ(app.dependent_student, " ") << c.how;
        EXPECT_STREQ(app.income, pad("", 20).c_str()) << c.how;
        EXPECT_STREQ(app.family_size, "  ") << c.how;
        EXPECT_TRUE(application_changed) << c.how;
    }
    // With an answer they stay.
    reset_adaptive();
    set_text(app.dependent_student, "Y");
    set_text(app.income, income);
    set_text(app.family_size, "4 ");
    install_keys({key::enter, key::pgdn});
    income_screen();
    EXPECT_EQ(app.income, income);
    EXPECT_STREQ(app.family_size, "4 ");
}

TEST_F(Screen5, AFamilySizeIsRequiredWithADependencyAnswer) {
    // N, the first independent income from the list, then a blank family size:
    // refused, the cursor stays; PgUp leaves.
    snapshot_on_key();
    install_keys(typed("N") +
                 std::vector<KeyCode>{key::enter, key::enter, key::enter, snapshot_key, key::pgup});
    income_screen();
    EXPECT_EQ(snapshot().cursor_row, 18);
    EXPECT_EQ(snapshot().cursor_col, 67);
    EXPECT_STREQ(app.income, pad("LESS THAN $6,000", 20).c_str());
}

}  // namespace
