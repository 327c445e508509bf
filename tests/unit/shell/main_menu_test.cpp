// SPDX-License-Identifier: MIT
// The main menu: its window, the keys it takes, and what each choice does (the
// exit's end of the program is shown by the whole-program cases).
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "forms/windows.h"
#include "menu_test_support.h"
#include "shell/dialogs.h"

using namespace menu_test;

namespace {

// Each case scripts the student's keys first and only then calls main_menu or a notice, because
// those calls do not return until they have read what they need. The snap key in a script copies
// the screen into snapshots() while a box is waiting, so the checks on a box run after it has
// already closed. A script read down to keys_left() of 0 shows that the program asked for no fewer
// keys than expected. RunTest gives every case fresh drives, answers and snapshots.
constexpr KeyCode yes = 0x1559;
constexpr KeyCode no = 0x314E;
constexpr KeyCode keypad_1 = 0x4F31;
constexpr KeyCode keypad_7 = 0x4737;

// Rows and columns count from 0. The window's corner is at row 4, column 10 and its border takes
// one cell, so text starts at row 5, column 11; the title checked at menu_top + 1, menu_left + 19
// is at row 6, column 30.
constexpr int menu_top = 4 + 1, menu_left = 10 + 1;  // inside the border

class Menu : public RunTest {
  protected:
    // Adds one for each snapshot that holds the title. It counts snapshots taken while the menu
    // was up, not how often the menu was drawn, so a script needs a snap at each point that is to
    // count.
    int menus_shown() const {
        int n = 0;
        for (const Snapshot& s : snapshots()) n += s.shows("VANTOLY MAIN MENU");
        return n;
    }
};

TEST_F(Menu, ShowsItsChoicesAndWaitsOnTheChoiceLine) {
    // The line about ESC is shown only when this is not the first display, so the flag must be off
    // for the check of that line further down.
    first_display = false;
    auto& b = keys({snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& s = snapshots()[0];
    // The title is 17 characters behind 19 blanks, which makes the 36 read here. The blanks are
    // compared too, so a title shifted by one column fails.
    EXPECT_EQ(s.row(menu_top + 1, menu_left, 36), std::string(19, ' ') + "VANTOLY MAIN MENU");
    EXPECT_EQ(s.screen.get(menu_top + 1, menu_left + 19).attr, 46);
    EXPECT_EQ(s.row(menu_top + 3, menu_left, 29), "   1. Start a new application");
    EXPECT_EQ(s.row(menu_top + 6, menu_left, 57),
              "   4. Apply to another OVK with existing application data");
    EXPECT_EQ(s.row(menu_top + 9, menu_left, 35), "   7. Exit and Save the application");
    EXPECT_EQ(s.screen.get(menu_top + 9, menu_left + 3).attr, 47);
    EXPECT_EQ(s.row(menu_top + 11, menu_left, 18), "    Choice (1-7): ");
    EXPECT_EQ(s.row(menu_top + 13, menu_left, 51),
              "        (or press ESC to return to the application)");
    EXPECT_EQ(s.screen.get(menu_top + 13, menu_left + 8).attr, 46);
    EXPECT_EQ(s.screen.cursor_row, menu_top + 11);
    // The prompt is 18 characters long, so the cursor waits in the cell right after its last
    // blank: column 11 + 18 = 29.
    EXPECT_EQ(s.screen.cursor_col, menu_left + 18);
    EXPECT_EQ(s.help, 95);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(current_help_category, 0);
}

TEST_F(Menu, FirstDisplayHasNoEscHint) {
    first_display = true;
    keys({snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_FALSE(snapshots()[0].shows("(or press ESC to return to the application)"));
}

TEST_F(Menu, KeypadDigitsAndOtherKeysShowTheMenuAgain) {
    // This file would bring up the question of choice 1 if the keypad digit were taken as that
    // choice, and a question would upset the count of menus below.
    write_bytes(a_ / "saved", "old");
    auto& b =
        keys({snap, keypad_1, snap, keypad_7, snap, key::enter, snap, 0x1E61, snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    // One menu at the start and one after each of the four keys that are no choice.
    EXPECT_EQ(menus_shown(), 5);
    EXPECT_TRUE(fs::exists(a_ / "saved"));
}

TEST_F(Menu, PaymentMethodIsCheckUnlessFeeWaiver) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"1", "0"}, {"0", "0"}, {"2", "2"}, {" ", "0"}};
    for (const auto& [before, after] : cases) {
        set_text(app.payment_method, before);
        // Esc alone is enough, as the payment method is settled without a choice being made.
        keys({key::esc});
        main_menu();
        EXPECT_STREQ(app.payment_method, after) << "'" << before << "'";
    }
}

TEST_F(Menu, NewApplicationAsksThenDeletesTheSavedFileOfTheProgramDiskette) {
    fill_complete_application();
    write_bytes(a_ / "saved", "old");
    // No Esc follows the yes: after the deletion the menu returns by itself, so the script ends
    // there.
    auto& b = keys({menu_choice_key(1), snap, yes});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(fs::exists(a_ / "saved"));
    // answer() pads with blanks to the field's width, so the expected text must carry them.
    EXPECT_STREQ(app.last_name, "Smith                    ");  // the answers stay
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& question = snapshots()[0];
    EXPECT_EQ(question.help, 96);
    EXPECT_TRUE(question.shows("Starting a new application deletes the application"));
    EXPECT_TRUE(question.shows("saved on this diskette."));
    EXPECT_TRUE(question.shows("Continue? N"));
    // The question takes the menu's place on the screen; the title must not show around it.
    EXPECT_FALSE(question.shows("VANTOLY MAIN MENU"));
}

TEST_F(Menu, NewApplicationRefusedKeepsTheSavedFileAndShowsTheMenuAgain) {
    // N, Enter (N by default) and Esc all keep the saved application.
    for (const KeyCode answer : {no, key::enter, key::esc}) {
        fill_complete_application();
        write_bytes(a_ / "saved", "old");
        // Snapshots pile up over the passes of the loop, and the size check below expects just
        // this pass's one.
        snapshots().clear();
        // The snap after the answer is read by the menu that comes back, and Esc then leaves it.
        auto& b = keys({menu_choice_key(1), answer, snap, key::esc});
        EXPECT_EQ(main_menu(), 0);
        EXPECT_EQ(b.keys_left(), 0u) << answer;
        EXPECT_EQ(read_bytes(a_ / "saved"), "old") << answer;
        EXPECT_STREQ(app.last_name, "Smith                    ");
        ASSERT_EQ(snapshots().size(), 1u) << answer;
        EXPECT_TRUE(snapshots()[0].shows("VANTOLY MAIN MENU")) << answer;
        EXPECT_FALSE(snapshots()[0].shows("Continue? N")) << answer;
    }
}

TEST_F(Menu, NewApplicationWithoutASavedFileAsksNothing) {
    fill_complete_application();
    auto& b = keys({menu_choice_key(1), snap});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 1u);  // the menu returned at once: nothing was asked
}

TEST_F(Menu, NewApplicationFromTheHardDiskDeletesNothing) {
    // This makes the folder a_ stand for C: and gives A: an empty folder, so the file written next
    // lies on the hard disk. It has to come first, since the program looks at the drives as they
    // are when the menu runs.
    run_from_hard_disk();
    write_bytes(a_ / "saved", "old");
    keys({menu_choice_key(1)});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_TRUE(fs::exists(a_ / "saved"));
}

TEST_F(Menu, RefusedFeeWaiverRingsAndKeepsCheck) {
    // A "2" is left alone when the menu opens, as the payment cases show, so the "0" expected at
    // the end can only come from the refusal.
    set_text(app.payment_method, "2");
    set_text(app.fee_waiver_denied, "1");
    // Enter closes the once-only notice.
    auto& b = keys({menu_choice_key(2), key::enter, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_STREQ(app.payment_method, "0");
    EXPECT_EQ(b.bells(), 1);
}

TEST_F(Menu, LoadReplacesTheAnswersAndReturnsToTheScreen) {
    fill_complete_application();
    // The image must be taken before the record is reset, or the file in B: would hold empty
    // answers and the load would prove nothing.
    const SavedApplication image = saved_image(app);
    write_bytes(b_ / "saved", std::string(image.data(), image.size()));
    reset_application_record();
    auto& b = keys(join({{menu_choice_key(3)}, typed("B"), {key::enter, any_key}}));
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_STREQ(app.last_name, "Smith                    ");
    // The campus was filled in padded to 33 characters; last_campus holds the 24 of the name
    // without the blanks.
    EXPECT_STREQ(app.last_campus, "BELMARA STATE UNIVERSITY");
    EXPECT_FALSE(window_open());
}

TEST_F(Menu, FailedLoadShowsTheMenuAgainWithTheAnswersUnchanged) {
    fill_complete_application();
    // A copy of the whole record, for the byte comparison at the end: a load that changed even one
    // field before it failed would show.
    const ApplicationRecord before = app;
    write_bytes(b_ / "saved", std::string(4690, 'x'));
    // The first any_key belongs to the drive prompt, the second closes the error box; the snaps
    // catch that box and then the menu behind it.
    auto& b = keys(join(
        {{menu_choice_key(3)}, typed("B"), {key::enter, any_key, snap, any_key, snap, key::esc}}));
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 2u);
    EXPECT_TRUE(snapshots()[0].shows("Cannot read save file"));
    EXPECT_TRUE(snapshots()[1].shows("VANTOLY MAIN MENU"));
    EXPECT_EQ(std::memcmp(&before, &app, sizeof app), 0);
}

TEST_F(Menu, FurtherCampusNeedsACompleteApplication) {
    fill_incomplete_application();
    // The snap is read by the menu itself, so the refusal puts up no box that waits for a key.
    auto& b = keys({menu_choice_key(4), snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(menus_shown(), 1);
    EXPECT_TRUE(first_campus_pending);
}

TEST_F(Menu, FurtherCampusAsksFirstAndRemembersTheFirstCampus) {
    fill_complete_application();
    // N: nothing happens; Y: the further-campus screen, left with Esc, and the menu again.
    auto& b = keys({menu_choice_key(4), snap, no, menu_choice_key(4), yes, key::esc, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& s = snapshots()[0];
    EXPECT_TRUE(s.shows("For each additional campus you will need a blank,"));
    EXPECT_TRUE(s.shows("waiver request)."));
    EXPECT_TRUE(s.shows("information you've provided so far? N"));
    EXPECT_EQ(s.screen.get(5 + 1, 10 + 1 + 2).attr, 36);
    EXPECT_EQ(s.screen.cursor_row, 5 + 1 + 8);
    EXPECT_EQ(s.screen.cursor_col, 10 + 1 + 38);
    EXPECT_EQ(s.help, 83);
    EXPECT_FALSE(first_campus_pending);
    // Stored without the padding of app.campus, as the notice that labels the disks prints it.
    EXPECT_STREQ(first_campus, "BELMARA STATE UNIVERSITY");
}

TEST_F(Menu, ExitThatDoesNotSaveShowsTheMenuAgain) {
    fill_incomplete_application();
    // With nothing changed, save_application returns 1 without asking; the flag makes the save ask
    // its question, which the N then refuses.
    application_changed = true;
    auto& b = keys({menu_choice_key(7), no, snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(menus_shown(), 1);
    EXPECT_TRUE(application_changed);
}

TEST_F(Menu, ExitWhoseSaveFailsShowsTheMenuAgain) {
    // A complete application brings no notice about unfinished screens, so the single any_key goes
    // to the box that reports the failed write.
    fill_complete_application();
    application_changed = true;
    set_write_fault(WriteFault::write);
    auto& b = keys({menu_choice_key(7), any_key, snap, key::esc});
    EXPECT_EQ(main_menu(), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(menus_shown(), 1);
    EXPECT_TRUE(application_changed);
    EXPECT_FALSE(fs::exists(a_ / "saved"));
}

TEST_F(Menu, MandatoryFieldsNoticeWaitsWithTheCursorHidden) {
    auto& b = keys({snap, any_key});
    mandatory_fields_notice();
    EXPECT_EQ(b.keys_left(), 0u);
    const Snapshot& s = snapshots()[0];
    EXPECT_EQ(s.row(10 + 1 + 1, 9 + 1 + 2, 38), "This screen contains mandatory fields.");
    EXPECT_EQ(s.row(10 + 1 + 4, 9 + 1 + 2, 15), "(press any key)");
    EXPECT_EQ(s.screen.get(10 + 1 + 1, 9 + 1 + 2).attr, 79);
    EXPECT_EQ(s.screen.cursor_shape, CursorShape::hidden);
    EXPECT_EQ(s.help, 80);
    // The cursor was hidden only for the notice and has to be back once it returns.
    EXPECT_NE(screen().cursor_shape, CursorShape::hidden);
    EXPECT_FALSE(window_open());
}

TEST_F(Menu, PrinterOfflineNoticeWaitsForAKey) {
    auto& b = keys({snap, any_key});
    printer_offline_notice();
    EXPECT_EQ(b.keys_left(), 0u);
    const Snapshot& s = snapshots()[0];
    EXPECT_TRUE(s.shows("The printer is off-line, out of paper, or disconnected."));
    EXPECT_TRUE(s.shows("(press any key)"));
    // Unlike the mandatory fields notice, this one leaves the cursor visible while it waits.
    EXPECT_NE(s.screen.cursor_shape, CursorShape::hidden);
    EXPECT_FALSE(window_open());
}

// The closing message by whether the application is complete and was saved.
TEST_F(Menu, ClosingMessageFitsTheApplication) {
    struct Case {
        bool complete, saved;
        // The thanks stand at row 7 when the application was saved, and at row 10 when it was not
        // and no instructions follow. A null text means that neither instruction may appear.
        int thanks_row;
        const char* text;
    };
    const Case cases[] = {
        {true, true, 6 + 1, "Please mail your completed application diskette(s)"},
        {false, true, 6 + 1, "option '3' \"Review/Edit a saved application\" to"},
        {true, false, 8 + 1 + 1, nullptr},
        {false, false, 8 + 1 + 1, nullptr},
    };
    for (const Case& c : cases) {
        c.complete ? fill_complete_application() : fill_incomplete_application();
        application_saved = c.saved;
        // Without this, snapshots()[0] would still be the message of the first case.
        snapshots().clear();
        keys({snap, any_key});
        closing_message();
        const Snapshot& s = snapshots()[0];
        // The whole row is searched, so this fixes the row of the thanks but not their column.
        EXPECT_NE(s.row(c.thanks_row).find("Thank you for using VANTOLY."), std::string::npos)
            << c.complete << c.saved;
        if (c.text != nullptr) {
            EXPECT_TRUE(s.shows(c.text));
        } else {
            EXPECT_FALSE(s.shows("Please mail"));
            EXPECT_FALSE(s.shows("When you run this program again"));
        }
        EXPECT_EQ(s.screen.cursor_shape, CursorShape::hidden);
        EXPECT_FALSE(window_open());
    }
}

}  // namespace
