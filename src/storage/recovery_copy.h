// SPDX-License-Identifier: MIT
// The recovery copy: while an application is open, the answers as far as they have
// been accepted are kept in a file of the saved application's own layout, so that a
// hang-up, a crash or a kill loses nothing that was typed and accepted. It lives as
// RECOVER.SAV in drive A:'s folder, or, when that cannot be written (or there is no
// drive A:), in the user's state folder under a name made from the diskette folder's
// path. It is removed when the program ends normally.
#pragma once

#include <string>

#include "storage/saved_file.h"

constexpr const char* recovery_file_name = "RECOVER.SAV";

// Chooses where the run's copy lives and takes the lock on the diskette folder: the
// folder of drive A:, or, with no drive A:, the program's own folder (the copy then
// goes to the state folder). A second program on the same folder finds the lock
// taken and keeps no copy (recovery_busy).
void recovery_begin(const std::string& drive_a_folder, const std::string& program_folder);
bool recovery_busy();

enum class RecoveryFound { none, readable, damaged };
// An earlier session's copy of this diskette: readable only when it is a regular
// file of exactly one record that the saved file's writer could have written (read
// back and written again it gives the same bytes). `image` receives it then.
RecoveryFound recovery_find(SavedApplication& image);
// Renames the damaged copy found with a ".bad" suffix; the new file name, or an
// empty text when it could not be renamed.
std::string recovery_set_aside();
// The student will not have the copy found: it is removed.
void recovery_discard_found();
// The copy found has been loaded into the answers: it is written again at once
// where this run keeps its copy, then the one found is removed when it lay elsewhere.
void recovery_restored();

// Brings the copy up to date; run whenever the program is about to wait for a key.
// `changed` is application_changed: a copy is kept only while the answers hold
// something not saved, and a save that took them all removes it.
void recovery_sync(bool changed);

// A save to `folder` needs room: when this run's copy lies there it is removed (its
// bytes, in whole blocks, are returned; 0 otherwise) and written again at the next
// key wait, wherever the save leaves room for it.
std::uint64_t recovery_make_room(const std::string& folder);

// The program ends normally: the copy is removed and no other is written.
void recovery_end();

// Where the copy holding every accepted answer lies now (empty when the run keeps
// none, or the last write of it failed), and the path of the
// copy a run keeps in the state folder for a diskette folder.
std::string recovery_path();
std::string recovery_state_path(const std::string& diskette_folder);

// Back to the start of a run (tests): no copy kept, the lock given up.
void reset_recovery();
