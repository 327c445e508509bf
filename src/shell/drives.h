// SPDX-License-Identifier: MIT
// The diskette drives as the save and the load see them: the drive prompt, the
// drive test, the 3.5" confirmation, the prompt to swap diskettes, the program
// diskette's mark, the campus a target diskette already holds, and the small
// status and message boxes every storage operation shares.
#pragma once

#include <cstdint>

// The drive letter last entered at the drive prompt ("A" at the start); the prompt
// offers it again.
extern char drive_letter[2];

// The letter of drive 0 (A:) or 1 (B:).
char letter_of_drive(int drive);

// Opens the status box with the text; the caller closes it with close_window.
void show_status(const char* text);
// "Error saving/reading application:" and the message; waits for a key.
void storage_error_box(const char* message);
// "Error reading disk drive:" and the message; waits for a key.
void disk_error_box(const char* message);

// Asks for drive A or B. The drive number, or -1 when the student left with Esc;
// for a drive chosen, asks for the diskette to be put in first.
int prompt_for_drive(const char* first_line, const char* second_line, const char* diskette_name);
// "Please insert the" diskette into the drive; waits for a key. It does not test
// the drive: callers repeat it until their test passes.
void ask_to_insert(const char* diskette_name, int drive);
// 0 when the drive may be used, 1 when it may not (each refusal is shown).
int check_drive(int drive);
// True when the student confirms that the diskette is a 3.5" one after all.
bool confirm_35_inch(int drive);

// True when the program runs from drive C: or a later one.
bool running_from_hard_disk();
// True when DISKETTE.MRK in the current directory holds this run's diskette mark.
bool program_diskette_present();
// The campus of the saved application on the drive when it differs from the
// application's campus (trailing blanks aside); nullptr when the diskette holds
// none or the same one. The text stays valid until the next call. With
// `unreadable`, that becomes true when the drive holds a "saved" that is no
// readable saved application (of the wrong length, unreadable, not a file).
const char* campus_on_diskette(int drive, bool* unreadable = nullptr);

// Puts the drive, status and error boxes into the storage layer's services, so
// that the saved file and the submission file show them.
void install_drive_services();
// Back to the start of a run: drive_letter "A".
void reset_drives();
