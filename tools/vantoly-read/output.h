// SPDX-License-Identifier: MIT
// The outputs: the listing of one file as text lines or one JSON object, and for many
// files one JSON object per line, one CSV row per application and one summary line per
// file for a clerk.
#pragma once

#include <ostream>
#include <string>

#include "reader.h"
#include "typed.h"

namespace vantoly_read {

// The shape of each kind of file, taken once from the field list a valid file of
// that kind gives (the same for every file of the kind).
const Shape& shape_for(FileKind kind);

// How the social security number is written.
enum class SsnShown { full, masked, omitted };

// What the many-file outputs write besides the fields.
struct WriteOptions {
    bool no_blank = false;  // leave out blank fields (JSON lines)
    SsnShown ssn = SsnShown::full;
    // CSV cells as they are: without it a cell a spreadsheet would run as a formula
    // (one that begins with =, +, -, @, a tab or a carriage return) begins with a '.
    bool csv_raw = false;
};

// The typed value of a field by its name; null when the file has no such field.
Value value_named(const ReadResult& result, std::string_view name);

// The listing as text lines (blank fields left out with `no_blank`), or as one JSON
// object. A file that could not be read at all has no kind: `result` is null then,
// and `problem` says why.
void print_text(std::ostream& out, const std::string& file, const ReadResult& result,
                bool no_blank = false);
void print_json(std::ostream& out, const std::string& file, const ReadResult* result,
                const std::string& problem = {});

// A file that could not be read at all has no kind: `result` is null then.
void write_jsonl(std::ostream& out, const std::string& file, const ReadResult* result,
                 const std::string& problem, const WriteOptions& options = {});

// The CSV columns: the file's path, its checksum and SHA-256, then every field of the
// submission record, a code as its code and its description, rows as numbered columns.
void write_csv_header(std::ostream& out, const WriteOptions& options = {});
void write_csv_row(std::ostream& out, const std::string& file, const ReadResult& result,
                   const std::string& sha256, const WriteOptions& options = {});
// A Frictionless Data Package (datapackage.json) that describes the CSV's columns, so
// that a generic reader keeps codes, SSNs and ZIP codes as text and reads numbers,
// dates and marks as such; `csv_path` is the CSV file it describes.
void write_datapackage(std::ostream& out, const std::string& csv_path,
                       const WriteOptions& options = {});
// One CSV field, quoted when it must be (RFC 4180); unless `raw`, a ' before a cell a
// spreadsheet would take for a formula.
std::string csv_field(std::string_view text, bool raw = true);
// The SSN as it is shown when masked: its last four digits.
std::string masked_ssn(std::string_view ssn);

void write_summary(std::ostream& out, const std::string& file, const ReadResult* result,
                   const std::string& problem, bool show_ssn);

// The flat column names of the submission record in CSV order, with the value type
// of each ("campus" and "campus_description" for a code).
struct Column {
    std::string name;
    ValueType type;
    std::size_t field;         // its field index
    bool description = false;  // the description column of a code
};
const std::vector<Column>& submission_columns();

}  // namespace vantoly_read
