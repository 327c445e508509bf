// SPDX-License-Identifier: MIT
// Screen 13: PgDn ends the application without the completeness test and leaves
// the window open for the save; any other ending needs the three answers.
#include <gtest/gtest.h>

#include "forms/windows.h"
#include "screen_test_support.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen13_certification.h"
#include "storage/application_record.h"

namespace {

using Screen13 = AdaptiveTest;

TEST_F(Screen13, PgDnEndsTheApplicationWithAnswersMissing) {
    install_keys({key::pgdn});
    certification_screen();
    EXPECT_EQ(last_key, key::pgdn);
    EXPECT_TRUE(window_open());  // the save runs on it
}

TEST_F(Screen13, PgUpGoesBackAndClosesTheWindow) {
    install_keys({key::pgup});
    certification_screen();
    EXPECT_EQ(last_key, key::pgup);
    EXPECT_FALSE(window_open());
}

TEST_F(Screen13, TheSignatureEndsAFilledInScreen) {
    // Housing and aid answered; the signature typed in capitals is accepted.
    auto& b = install_keys(typed("YNANN SMITH") + std::vector<KeyCode>{key::enter});
    certification_screen();
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(last_key, key::enter);
    EXPECT_TRUE(window_open());
    EXPECT_STREQ(app.housing_interest, "Y");
    EXPECT_STREQ(app.financial_aid, "N");
    EXPECT_NE(std::string(app.signature).find_first_not_of(' '), std::string::npos);
}

TEST_F(Screen13, ABlankHousingAnswerKeepsTheCursor) {
    snapshot_on_key();
    install_keys({key::enter, snapshot_key, key::pgup});
    certification_screen();
    EXPECT_EQ(snapshot().cursor_row, 4);
    EXPECT_EQ(snapshot().cursor_col, 60);
}

TEST_F(Screen13, TheStatusLineSaysPgDnEndsTheApplication) {
    snapshot_on_key();
    install_keys({snapshot_key, key::pgup});
    certification_screen();
    EXPECT_NE(snapshot_text(1).find("Press PgUp for previous screen / PgDn to end app."),
              std::string::npos);
    EXPECT_NE(snapshot_text(2).find(" SCREEN 13 "), std::string::npos);
}

}  // namespace
