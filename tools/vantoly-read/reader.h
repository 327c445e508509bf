// SPDX-License-Identifier: MIT
// The campus-side reader of the two files the program writes: checks a submission
// file ("ovkapp.dat") or a saved application ("saved") and lists every field with its
// name, its raw value and, for a code, the description the code tables give it.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace vantoly_read {

enum class FileKind { submission, saved };

struct ReadField {
    std::string name;  // "last_name", "colleges[2].name"
    std::size_t offset = 0;
    std::size_t width = 0;
    std::string value;        // the raw characters (a saved slot's text up to its zero byte)
    std::string description;  // for a code: what its table says, or why there is nothing
};

struct ReadResult {
    FileKind kind = FileKind::submission;
    bool valid = false;
    std::string problem;   // the first problem of a damaged file
    std::string checksum;  // a submission file's checksum digits, as stored
    std::vector<ReadField> fields;
};

// Checks and decodes the bytes of a submission file; the code tables are read from
// `data_folder`.
ReadResult read_submission(std::span<const char> bytes, const std::string& data_folder);

// Checks and lists the bytes of a saved application.
ReadResult read_saved(std::span<const char> bytes);

// The listing as text lines, or as one JSON object.
void print_text(std::ostream& out, const std::string& file, const ReadResult& result);
void print_json(std::ostream& out, const std::string& file, const ReadResult& result);

// The whole program: arguments without the program name. Returns the exit status:
// 0 for a valid file, 1 for a damaged one, 2 for a wrong command line or a file that
// cannot be read.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vantoly_read
