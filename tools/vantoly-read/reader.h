// SPDX-License-Identifier: MIT
// The campus-side reader of the two files the program writes: checks a submission
// file ("ovkapp.dat") or a saved application ("saved") and lists every field with its
// name, its raw value and, for a code, the description the code tables give it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/field_type.h"

namespace vantoly_read {

enum class FileKind { submission, saved };

// What the code tables said of a field's code.
enum class Lookup : std::uint8_t {
    none,           // not a code, a blank one, or read without descriptions
    found,          // the table has the code (its description may still be blank)
    not_listed,     // the nines of an answer typed in as not listed
    table_missing,  // the table is not in the data folder
    not_in_table,   // the table does not have the code
    chosen_text,    // a saved answer: the table's text the student chose, without its code
};

struct ReadField {
    std::string name;  // "last_name", "colleges[2].name"
    std::size_t offset = 0;
    std::size_t width = 0;
    std::string value;        // the raw characters (a saved slot's text up to its zero byte)
    std::string description;  // for a code: what its table says, or why there is nothing
    FieldType type = FieldType::plain;  // what its characters mean, from its layout
    Lookup lookup = Lookup::none;
    std::string_view table;  // the table of a code looked up
};

struct ReadResult {
    FileKind kind = FileKind::submission;
    bool valid = false;
    std::string problem;   // the first problem of a damaged file
    std::string checksum;  // a submission file's checksum digits, as stored
    std::vector<ReadField> fields;
};

// One line of a code table: the code and what follows the first colon.
struct TableLine {
    std::string code;
    std::string rest;
};

// The code tables of one data folder, each read once and kept for the whole run.
class Tables {
  public:
    // The tables of a folder; of none with an empty name: every code then has no
    // description and is not looked up.
    explicit Tables(std::string folder) : folder_(std::move(folder)) {}
    // The description of `value` in the table `name`, or why there is none, and what
    // the lookup found.
    const std::string& describe(std::string_view value, const std::string& name, Lookup& how);
    bool any() const { return !folder_.empty(); }
    // The name of a table looked up, kept as long as the tables are.
    std::string_view name_of(const std::string& name) const {
        auto t = tables_.find(name);
        return t == tables_.end() ? std::string_view() : std::string_view(t->first);
    }

  private:
    struct Table {
        bool found = false;
        std::vector<TableLine> lines;
        // The description of each code cut to a width, trimmed: the first line wins.
        std::map<std::size_t, std::unordered_map<std::string, std::string>> by_width;
        std::string missing;
        std::string not_in;
    };
    Table& table(const std::string& name);
    std::string folder_;
    std::map<std::string, Table> tables_;
};

// Checks and decodes the bytes of a submission file; the code tables are read from
// `data_folder`, or taken from `tables`.
ReadResult read_submission(std::span<const char> bytes, const std::string& data_folder);
ReadResult read_submission(std::span<const char> bytes, Tables& tables);
// The same into `result`, whose fields' room is used again: a run over many files
// makes no new texts for them.
void read_submission(std::span<const char> bytes, Tables& tables, ReadResult& result);

// Checks and lists the bytes of a saved application.
ReadResult read_saved(std::span<const char> bytes);

const char* kind_name(FileKind kind);
// A file's characters as UTF-8: the record's bytes are code page 437, and control
// characters are shown as their glyphs.
std::string shown(std::string_view raw);
// A path as it may be shown: UTF-8 kept, control characters, backslashes and bytes
// that are not UTF-8 as \xHH; for JSON only the bytes that are not UTF-8 (the JSON
// string escapes the rest).
std::string safe_name(std::string_view name, bool for_json = false);
// A JSON string of UTF-8 text.
std::string json_string(std::string_view text);

// The whole program: arguments without the program name. Returns the exit status:
// 0 when every file was valid, 1 when any was damaged, 2 for a wrong command line or
// a path that cannot be read.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vantoly_read
