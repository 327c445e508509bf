// SPDX-License-Identifier: MIT
// The frame every numbered screen shares: the full-screen window with its status
// lines and label, the run loop around the screen's form, and the key filter;
// with the run-wide values the screens and their validators share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keycodes.h"
#include "storage/application_record.h"

// --- Run-wide values (start values as written; not part of the saved application
// and not reset when one is loaded) ---

// 1 when the key just read is Up, 0 after any other key; the grid hooks set it to 4
// to send the cursor to the first field. Non-zero: the student is moving backwards.
extern std::int16_t cursor_up;
// Set when Left is read; the keys that go on backwards or end the form (Shift-Tab,
// Ctrl-Home, Up, PgUp, PgDn, Esc) leave it, any other key clears it; the validators
// that test it clear it.
extern bool cursor_left;
// 1 when the key just read is F2, 0 after any other key.
extern bool list_key;
// Set by every validation function that goes past its navigation test; cleared by
// the save.
extern bool application_changed;
// The last college name accepted by check_institution, trailing blanks cut.
extern char last_institution[31];

// The not-listed flags of the grid rows' colleges, indexed by grid row 45 to 62: the
// one copy lives in the application record (it is saved with the answers).
inline auto& institution_not_listed = app.institution_not_listed;

// The two-letter codes check_state_code accepts.
extern const std::array<std::string_view, 62> state_codes;

// Puts the values above (all but the record's flags) back to their start values.
void reset_frame();

// --- The key filter ---

// Installed with form_key_filter on every screen: reads a key, records cursor_up,
// cursor_left, list_key and last_key, turns Esc into the menu code and lets Esc,
// PgUp and PgDn end the form from any field; Down acts as Enter.
KeyCode screen_key_filter(int* done);

// --- The screen frame and run loop ---

// Draws a screen's sections and defines its fields (after form_begin).
using ScreenDraw = void (*)();

// Runs screen n (1 to 13): the frame, then the form built by draw, again after
// every row deletion, menu and mandatory-fields notice, until it is left with PgUp,
// or forward complete. last_key tells how it was left. Screen 13 leaves its window
// open when it ends forward (the save runs on it).
void run_screen(int n, ScreenDraw draw);
