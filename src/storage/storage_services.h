// SPDX-License-Identifier: MIT
// What the saved file and the submission file need from the drive and diskette
// code: the status box, the error boxes and the drive prompts. The drive code
// installs its own functions here; until it does (and in tests) every box shows
// nothing and no drive can be chosen.
#pragma once

struct StorageServices {
    // Opens the status box with the text; close_status closes it again.
    void (*show_status)(const char* text) = nullptr;
    void (*close_status)() = nullptr;
    // The storage error box ("Error saving/reading application:" and the message).
    void (*storage_error_box)(const char* message) = nullptr;
    // The error box of a code table that cannot be read (null: the tables' own box).
    void (*table_error_box)(const char* file_name) = nullptr;
    // The drive prompt: the drive number, or -1 when the student left with Esc.
    int (*prompt_for_drive)(const char* first_line, const char* second_line,
                            const char* diskette_name) = nullptr;
    // 0 when the drive may be used, 1 when it may not.
    int (*check_drive)(int drive) = nullptr;
    bool (*running_from_hard_disk)() = nullptr;
    bool (*program_diskette_present)() = nullptr;
    void (*ask_to_insert)(const char* diskette_name, int drive) = nullptr;
};

// Replaces every service at once (a member left null does nothing).
void install_storage_services(const StorageServices& services);
const StorageServices& storage_services();
// Back to the start: nothing installed.
void reset_storage_services();

// Calls through the installed services; each is safe to call when none is installed.
void storage_show_status(const char* text);
void storage_close_status();
void storage_error(const char* message);
void storage_table_error(const char* file_name);
// Without a drive prompt no drive can be chosen: -1.
int storage_prompt_for_drive(const char* first_line, const char* second_line,
                             const char* diskette_name);
// Without a drive check every drive is usable: 0.
int storage_check_drive(int drive);
// Without these the program counts as running from a hard disk, so no diskette is
// ever asked for.
bool storage_running_from_hard_disk();
bool storage_program_diskette_present();
void storage_ask_to_insert(const char* diskette_name, int drive);

// Asks for the program diskette, by the name given, until it is back: the drive
// passes its test and the diskette mark is found. The question is shown at least
// once, as the student has just been told to take the diskette out.
void ask_until_program_diskette_is_back(const char* diskette_name, int drive);
