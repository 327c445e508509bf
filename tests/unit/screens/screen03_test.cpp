// SPDX-License-Identifier: MIT
// Screen 3: the residency notes shown once per run, the licence number, and the
// screen's chains run through the real form.
#include <gtest/gtest.h>

#include <filesystem>

#include "forms/windows.h"
#include "screen_test_support.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen03_evidence.h"
#include "storage/application_record.h"

namespace {

namespace fs = std::filesystem;

class Screen3 : public AdaptiveTest {
  protected:
    void SetUp() override {
        AdaptiveTest::SetUp();
        reset_evidence_screen();
        previous_ = fs::current_path();
        fs::current_path(std::string(VANTOLY_FIXTURES) + "/screens");
    }
    void TearDown() override {
        fs::current_path(previous_);
        reset_evidence_screen();
        AdaptiveTest::TearDown();
    }
    fs::path previous_;
};

TEST_F(Screen3, ResidencyNotesOpenTheFirstTimeOnly) {
    char field[2] = {};
    snapshot_on_key();
    // The notes wait for a key; Esc leaves them.
    while_in_field(223, field, "?", license_hook, {snapshot_key, key::esc});
    EXPECT_NE(snapshot_text(6).find("NOTES FOR NON-RESIDENTS"), std::string::npos);
    EXPECT_FALSE(nonres_pending);
    // The second time nothing waits for a key: the hook reads none.
    EXPECT_NO_THROW(while_in_field(223, field, "?", license_hook));
    EXPECT_FALSE(nonres_pending);
}

TEST_F(Screen3, LicenceNumberIsRequiredOnlyWithALicence) {
    struct Case {
        std::uint16_t has_license;
        const char* number;
        bool left;
        int result;
    } cases[] = {
        {1, "          ", false, 1},
        {1, "A1234567  ", false, 0},
        {0, "          ", false, 0},
        {1, "          ", true, 0},  // Left lets the field pass
    };
    for (const Case& c : cases) {
        reset_adaptive();
        answers[223] = c.has_license;
        cursor_left = c.left;
        EXPECT_EQ(validate_in_field(check_license_number, 226, c.number), c.result)
            << c.has_license << " '" << c.number << "' " << c.left;
        EXPECT_FALSE(cursor_left);
    }
    // Leaving the screen accepts a blank number without looking.
    answers[223] = 1;
    last_key = key::pgdn;
    EXPECT_EQ(validate_in_field(check_license_number, 226, "          "), 0);
}

// The screen run through its form: the keys after the residency notes.
void run_evidence(std::vector<KeyCode> keys) {
    install_keys(std::vector<KeyCode>{key::esc} + keys);
    evidence_screen();
}

TEST_F(Screen3, NoAnswersPassOverTheDetailsAndABlankStateOverTheRest) {
    set_text(app.birth_date, "061577");
    // No licence, vote or forces; no vehicle; one tax return, then no second.
    run_evidence(typed("NNN") + std::vector<KeyCode>{key::enter} + typed("LV94") +
                 std::vector<KeyCode>{key::enter});
    EXPECT_EQ(last_key, key::enter);
    EXPECT_FALSE(window_open());
    EXPECT_STREQ(app.has_license, "N");
    EXPECT_STREQ(app.license_state, "  ");
    EXPECT_STREQ(app.license_number, "          ");
    EXPECT_STREQ(app.vote_state, "  ");
    EXPECT_STREQ(app.military_state, "  ");
    EXPECT_STREQ(app.vehicle1_state, "  ");
    EXPECT_STREQ(app.vehicle2_state, "  ");
    EXPECT_STREQ(app.tax1_state, "LV");
    EXPECT_STREQ(app.tax1_year, "94");
    EXPECT_STREQ(app.tax3_state, "  ");
    EXPECT_EQ(answers[223], 0);
    EXPECT_EQ(answers[235], 1);
    EXPECT_EQ(answers[239], 0);
    EXPECT_EQ(answers[241], 1);
    EXPECT_EQ(answers[243], 1);
}

TEST_F(Screen3, AnErasedLastTaxStateTakesItsYearWithIt) {
    set_text(app.birth_date, "061577");
    set_text(app.tax1_state, "LV");
    set_text(app.tax1_year, "94");
    set_text(app.tax2_state, "LV");
    set_text(app.tax2_year, "93");
    set_text(app.tax3_state, "NY");
    set_text(app.tax3_year, "92");
    // No licence, vote or forces; no vehicle; the two first returns kept; the
    // third state erased.
    run_evidence(typed("NNN") + std::vector<KeyCode>{key::enter} +
                 std::vector<KeyCode>{key::enter, key::enter, key::enter, key::enter, key::ctrl_u,
                                      key::enter});
    EXPECT_EQ(last_key, key::enter);
    EXPECT_FALSE(window_open());
    EXPECT_STREQ(app.tax2_year, "93");
    EXPECT_STREQ(app.tax3_state, "  ");
    EXPECT_STREQ(app.tax3_year, "  ");
}

TEST_F(Screen3, ALicenceWithItsDetailsIsKept) {
    set_text(app.birth_date, "061577");
    run_evidence(typed("YLV0694") + typed("D1234567") + std::vector<KeyCode>{key::enter} +
                 typed("NN") + std::vector<KeyCode>{key::enter, key::enter});
    EXPECT_STREQ(app.has_license, "Y");
    EXPECT_STREQ(app.license_state, "LV");
    EXPECT_STREQ(app.license_date, "0694");
    EXPECT_STREQ(app.license_number, "D1234567  ");
    EXPECT_STREQ(app.tax1_state, "  ");
}

TEST_F(Screen3, AnUnknownStateIsRefused) {
    // XX as the licence state: the cursor stays on its first position. PgUp leaves
    // the screen, keeping what was typed.
    snapshot_on_key();
    auto& b = install_keys(std::vector<KeyCode>{key::esc} + typed("YXX") +
                           std::vector<KeyCode>{snapshot_key, key::pgup});
    evidence_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(snapshot().cursor_row, 5);
    EXPECT_EQ(snapshot().cursor_col, 43);
    EXPECT_EQ(last_key, key::pgup);
    EXPECT_FALSE(window_open());
}

}  // namespace
