// SPDX-License-Identifier: MIT
// The saved application "saved": every answer buffer and not-listed flag of the
// application record in one fixed-layout record of 4691 bytes, written and read
// field by field at its offsets.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "storage/application_record.h"

struct Submission;

constexpr std::size_t saved_application_size = 4691;
constexpr const char* saved_file_name = "saved";

// The bytes of the saved file, exactly as they are on the diskette.
using SavedApplication = std::array<char, saved_application_size>;

// The record for the answers: text slots hold the buffer's text and zero bytes,
// markers "Y" or nothing, every other byte is zero. Control characters in a buffer
// are written as blanks, so the file never holds a line end or an end-of-file byte.
SavedApplication saved_image(const ApplicationRecord& record);

// Brings `image`, the record for the answers `before`, up to date with `answers`,
// writing again only the slots whose buffers differ: the same bytes saved_image gives.
void update_saved_image(SavedApplication& image, const ApplicationRecord& before,
                        const ApplicationRecord& answers);

// Restores every saved buffer and flag of `record` from the bytes of a saved file,
// and sets last_campus to the trimmed campus. Bytes that are not exactly one record
// long are refused (false) and the record is left as it was. A slot's text runs to
// its first zero byte or the end of the slot, is cut to its buffer, and control
// characters in it become blanks, so nothing a file holds can overflow a buffer or
// reach the screen or the printer as a control code.
bool load_saved_image(std::span<const char> bytes, ApplicationRecord& record);

// Whether every text slot holds only what a field takes from the keyboard (ASCII
// 0x20 to 0x7E before its zero bytes), and the same made true by blanking the rest:
// the recovery copy holds only such text, so a copy with any other byte was not
// written by the program.
bool saved_text_is_typed(const SavedApplication& image);
void blank_untyped_text(SavedApplication& image);

enum class SavedFileStatus {
    ok,
    missing,     // no such file
    unreadable,  // a folder, no permission, or a read error
    wrong_size,  // not exactly one record long: damaged or not a saved application
};

// Writes the record's saved file at `path`, replacing an old one only once the new
// one is complete. False when it could not be written; the old file is then intact.
bool write_saved_file(const std::string& path, const ApplicationRecord& record);

// Reads the bytes of the saved file at `path` into `image` (only when ok).
SavedFileStatus read_saved_file(const std::string& path, SavedApplication& image);

// The campus of the saved application at `path`, trailing blanks cut, at most 40
// characters (only when ok; a file of the wrong size holds no campus).
SavedFileStatus saved_file_campus(const std::string& path, std::string& campus);

// Saves the record's answers to "saved" on the drive (0 = A:, 1 = B:), with the
// status box; on failure shows "Cannot create save file" and returns false, and the
// file that was there is unchanged.
bool save_to_diskette(int drive, const ApplicationRecord& record);
// The same, and also "ovkapp.dat" from the submission record: the two files replace
// the old ones together, so that after a failure, a kill or a power cut the diskette
// holds either both old files or both new ones (the latter once settle_diskette has
// looked at it).
bool save_to_diskette(int drive, const ApplicationRecord& record, const Submission& with);

// Looks at the drive's folder before the program reads or writes its saved files:
// finishes a save that was cut short after both files were written, and removes
// temporary files the program's own writes left behind. Nothing is shown.
// What went wrong that the student should know (a folder in the marker's place set
// aside), or an empty text.
std::string settle_diskette(int drive);

// Every file the program writes on a diskette.
constexpr std::string_view diskette_files[] = {saved_file_name, "ovkapp.dat",  "DISKETTE.MRK",
                                               "FWMARK",        "ALTCAMP.TXT", "RECOVER.SAV"};

// True when the record holds no answer the saved file keeps (the payment method,
// which the main menu sets by itself, aside): nothing has been typed or loaded.
bool answers_blank(const ApplicationRecord& record);

// Reads "saved" from the drive, which is known and in place, and replaces the run's
// answers with it, as load_from_diskette does once it has its drive; false, with the
// error shown, when nothing was loaded.
bool load_from_drive(int drive);

// Asks for the drive, reads "saved" from it and replaces the run's answers with it.
// False when nothing was loaded (Esc at the drive prompt, or an error shown in the
// storage error box); the answers are then unchanged.
bool load_from_diskette();
