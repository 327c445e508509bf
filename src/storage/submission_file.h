// SPDX-License-Identifier: MIT
// The submission file "ovkapp.dat": the application as the university receives it,
// one fixed-layout record of 3226 characters in which every answer chosen from a
// code table is its code, then a five-digit checksum. Also the code lookups and the
// verification that every code can be found before the record is built.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "storage/application_record.h"

constexpr std::size_t submission_record_size = 3226;
constexpr std::size_t submission_file_size = submission_record_size + 5;
constexpr const char* submission_file_name = "ovkapp.dat";

using SubmissionRecord = std::array<char, submission_record_size>;

// A lookup's result: the code followed by blanks, always exactly 10 characters;
// 10 blanks when nothing was found or no lookup was made.
using Code = std::string;
constexpr std::size_t code_width = 10;

// The code of the first line of the table file whose description begins with the
// answer (trailing blanks cut). An empty answer or "N/A" is not looked up. A file
// that cannot be read shows the table error box. The answer is not changed.
Code lookup_code(std::string_view answer, const char* file_name);
// The same for an answer buffer of the record, whose trailing blanks are cut in place
// first: the saved application then holds the description and zeros after it.
Code lookup_code(std::span<char> answer, const char* file_name);
template <std::size_t N>
Code lookup_code(char (&answer)[N], const char* file_name) {
    return lookup_code(std::span<char>(answer), file_name);
}

// The code of the major in the campus's majors file (its code + ".TXT"), right-aligned
// in six characters; the description must equal the answer. Without `required`, an
// empty answer is not looked up.
Code lookup_major_code(const ApplicationRecord& record, std::string_view answer, bool required);
Code lookup_major_code(std::string_view answer, bool required);  // for the run's application

// The code of the school in "HS.TXT" whose name equals `name` and whose city begins
// with `city` (both with trailing blanks cut).
Code lookup_high_school_code(std::string_view name, std::string_view city);

// True when the first 10 characters of the code (fewer when it ends earlier) are all
// blanks: an empty code counts as blank too.
bool code_is_blank(std::string_view code);

// The first answer whose code could not be found, for the save procedure's notice.
// invalid_screen is the screen number plus one (0 when everything passed);
// invalid_field the answer's buffer (empty for a preparatory course row);
// invalid_value the label naming the answer.
extern int invalid_screen;
extern std::span<char> invalid_field;
extern char invalid_value[64];

// Runs the 27 checks in order on the record and stops at the first that fails.
// True when every verified code was found.
bool verify_codes(ApplicationRecord& record);
bool verify_codes();  // the run's application

// The submission record of an application and its checksum digits.
struct Submission {
    SubmissionRecord record;
    char checksum[6];  // five digits and a terminator
};

// The checksum of a finished record (after its zero bytes became blanks).
unsigned submission_checksum(std::span<const char> record);

// Builds the record from the answers: every field at its offset, codes looked up in
// the table files, every zero byte turned into a blank, and the checksum. The coded
// answers looked up lose their trailing blanks in place, as lookup_code of a buffer
// does.
Submission make_submission(ApplicationRecord& record);
// The record of a copy of the answers: `record` stays as it is.
Submission make_submission(const ApplicationRecord& record);

// The run's submission record, built by build_submission_record from the run's
// application and written by write_submission_file.
extern Submission submission;
bool build_submission_record();  // always true
// The 3231 bytes of "ovkapp.dat": the record and its checksum.
std::array<char, submission_file_size> submission_file_bytes(const Submission& s);
// Writes the 3231 bytes of "ovkapp.dat" to the drive (0 = A:, 1 = B:), replacing an
// old file only once the new one is complete. On failure shows "Cannot create save
// file" and returns false; the old file is then intact.
bool write_submission_file(int drive);
// The same, to any path, without boxes (for tests and tools).
bool write_submission_file(const std::string& path, const Submission& s);
