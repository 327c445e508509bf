// SPDX-License-Identifier: MIT
// The run-wide values of start-up and the screen sequence, at their start values.
#include "screens/run_state.h"

KeyCode last_key = 0;
std::int16_t transfer_units = 0;
std::uint16_t diskette_mark = 0;
std::int16_t program_drive = 0;
bool first_display = true;
bool row_delete_request = false;
HelpCategory row_delete_category = 0;

void reset_run_state() {
    last_key = 0;
    transfer_units = 0;
    diskette_mark = 0;
    program_drive = 0;
    first_display = true;
    row_delete_request = false;
    row_delete_category = 0;
}
