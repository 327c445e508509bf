// SPDX-License-Identifier: MIT
// The run-wide values that tie start-up and the screens together. Each starts at
// the value given where it is defined (run_state.cpp); reset_run_state puts them back.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"

// The key that ended the most recent form; PgUp (0x4900) means "back a screen",
// anything else that the screen was completed.
extern KeyCode last_key;
// The student's level as a number: 0, 29, 31, 57 or 91. Changes only when screen 1
// is passed forward.
extern std::int16_t transfer_units;
// The number 0 to 99 written to DISKETTE.MRK at start-up; it recognises the
// program diskette.
extern std::uint16_t diskette_mark;
// The drive the program diskette is in (0 = A:, 1 = B:); set only when the program
// starts from one of them.
extern std::int16_t program_drive;
// Set until the title step has shown the instructions and the main menu once.
extern bool first_display;
// Ctrl-K asks for the grid row under the cursor to be deleted; a grid screen
// consumes the request and clears it.
extern bool row_delete_request;
// The help category of the field the cursor was in when Ctrl-K was pressed.
extern HelpCategory row_delete_category;

// Puts every value above back to its start value (for tests and a fresh run).
void reset_run_state();
