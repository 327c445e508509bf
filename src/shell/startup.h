// SPDX-License-Identifier: MIT
// The program's start-up and its screen sequence.
#pragma once

#include <string>
#include <vector>

// Runs the program from start-up on; it ends only through platform_exit.
[[noreturn]] void run_program();

// Start-up up to the screen sequence: the banner, the screen, the diskette mark,
// the tables, help and the hot keys. False when the diskette mark could not be
// written: the console then has the error and nothing else has been set up.
bool start_up();

// Every data file start-up and the title read: the code tables, the fee tables, the
// hint lines, the help file and the instructions. A folder that holds them all is a
// program diskette.
std::vector<std::string> startup_data_files();

// Writes diskette_mark to "DISKETTE.MRK" in the current directory (two bytes, low
// byte first), replacing an old one. False when the file cannot be written; the
// old file, if any, is then left as it was.
bool write_diskette_mark();

// The hot keys bound at start-up. F2 types "?" and Enter into a field whose
// answer comes from a code table, which opens its pick list, and only rings the
// bell in any other field; Ctrl-K asks the grid screen to delete the row under the
// cursor and ends the form as Esc does.
void pick_list_hot_key();
void delete_row_hot_key();
