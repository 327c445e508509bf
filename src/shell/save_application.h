// SPDX-License-Identifier: MIT
// The save procedure: the notices that guard it, the drive and diskette it goes
// to, the saved application and, for a complete application, the submission file.
#pragma once

#include <string>

// --- Run-wide values (start values as written) ---

// Set by every save of this run that wrote the saved application; chooses the
// closing message. Never goes back.
extern bool application_saved;
// The campus of the first application has not been remembered yet.
extern bool first_campus_pending;
// The campus the program diskette was first used for (set at the first use of the
// menu's further-campus choice).
extern char first_campus[41];

// The folder of the last save of this run that went into a folder the program
// picked by itself (empty: none), and whether that save was of a complete
// application; the program's last console line names them.
extern std::string picked_folder_saved;
extern bool picked_folder_complete;

// Puts the values above back to their start values.
void reset_save_application();

// Saves the application; 1 when it was saved or there was nothing to save, 0 when
// the student chose not to go on or a file could not be written (the answers then
// still count as changed). another_campus: saving for a further campus.
int save_application(bool another_campus);

// The console line that names where the application was saved, when the last save
// went into a folder the program picked by itself; else empty.
std::string saved_in_console_line();
