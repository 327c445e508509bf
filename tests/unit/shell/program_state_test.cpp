// SPDX-License-Identifier: MIT
// reset_program_state: one call puts the run-wide values of every layer back.
#include "shell/program_state.h"

#include <gtest/gtest.h>

#include <string>

#include "../test_support.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/write_fault.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/drives.h"
#include "storage/application_record.h"
#include "tables/hs_directory.h"
#include "tables/tables.h"

namespace {

// Sets run-wide values of the platform, forms, tables, storage and application layers to something
// other than their defaults, calls reset_program_state once and checks that each is back. The
// empty function only supplies a non-null handler for the hot key binding. A value added to the
// reset needs both a change before the call and a check after it.
void count_run() {}

using ProgramState = FormsTest;

}  // namespace

TEST_F(ProgramState, OneResetPutsBackEveryLayersRunWideValues) {
    // Platform and forms.
    set_write_fault(WriteFault::write);
    // Asserted because the later check for no open window would prove nothing if none had opened.
    ASSERT_NE(open_window(3, 10, 12, 50, border_single, 0x1F, 0x1F), 0);
    set_hot_key(key::f1, count_run, 0);
    push_key('x');
    esc_enabled = false;
    set_help_category(123);
    // Tables.
    load_code_table(state_table, (std::string(VANTOLY_DISKETTE) + "/STATE.TXT").c_str());
    // The table must really hold rows here, or finding zero after the reset would be no evidence.
    ASSERT_GT(state_table.rows(), 0u);
    set_text(last_hs_search, "FRESNO");
    // Storage.
    set_text(app.last_name, "SMITH");
    // The application.
    last_key = key::pgup;
    transfer_units = 30;
    cursor_up = 1;
    application_changed = true;
    answers[206] = 1;
    current_row = 47;
    set_text(pick_scratch, "SCRATCH");
    set_text(drive_letter, "B");

    reset_program_state();

    EXPECT_EQ(write_fault(), WriteFault::none);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(set_hot_key(key::f1, nullptr, 0), 2) << "no hot key is bound";
    EXPECT_TRUE(esc_enabled);
    // The 'x' pushed earlier must be gone, so the first key read is this 'y'.
    install_keys({'y'});
    EXPECT_EQ(get_key(), 'y') << "no key is pending";
    EXPECT_EQ(state_table.rows(), 0u);
    EXPECT_EQ(last_hs_search[0], 0);
    EXPECT_EQ(app.last_name[0], 0);
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(transfer_units, 0);
    EXPECT_EQ(cursor_up, 0);
    EXPECT_FALSE(application_changed);
    EXPECT_EQ(answers[206], 0);
    EXPECT_EQ(current_row, 0);
    EXPECT_EQ(pick_scratch[0], 0);
    EXPECT_EQ(std::string(drive_letter), "A");
}
