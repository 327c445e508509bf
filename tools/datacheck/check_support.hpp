// SPDX-License-Identifier: MIT
// What the checks of the program diskette share: the report of violations, a code
// table's rows and rules, reading a text file with the rules every text file keeps,
// and the checks of one family each (code_table_checks.cpp, directory_checks.cpp,
// file_checks.cpp), which checks.cpp runs over a folder.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"

namespace datatools {

const std::string not_listed = "? NOT LISTED";

class Report {
  public:
    void add(const std::string& file, int line, std::string rule) {
        violations.push_back({file, line, std::move(rule)});
    }
    std::vector<Violation> violations;
};

struct Row {
    std::string code;
    std::string text;  // the description
    int line = 0;
};

struct TableRule {
    std::string name;
    int capacity = 0;
    int width = 0;       // longest description that survives its field
    int code_width = 0;  // exact width; negative: at most that many
    bool free_entry = false;
};

// The code tables of the diskette and the rules of each.
extern const std::vector<TableRule> code_tables;

bool is_digits(std::string_view s);
bool printable_upper(std::string_view s);
std::string in_quotes(std::string_view s);
// The rules of every text file: bytes, line ends, the last line's end.
void check_text_bytes(const std::string& file, std::string_view bytes, Report& report);
// A text file of the folder, checked by check_text_bytes; nothing when it is missing.
std::optional<std::string> read_text(const std::string& folder, const std::string& file,
                                     Report& report);
// Reads a code table into rows: code before the first colon, description after it.
std::optional<std::vector<Row>> load_rows(const std::string& folder, const std::string& file,
                                          Report& report);
const Row* find_text(const std::vector<Row>& rows, std::string_view text);
// A text the program compares answers with must be a row, and no other row may be its
// beginning (the program would take that row for the text).
void check_controlling(const std::string& file, const std::vector<Row>& rows, std::string_view text,
                       Report& report);
bool prefix_related(std::string_view a, std::string_view b);

// Code tables (code_table_checks.cpp).
void check_rows(const TableRule& rule, const std::vector<Row>& rows, Report& report);
void check_campuses(const CheckOptions& options, const std::vector<Row>& campus, Report& report);
void check_majors(const std::string& folder, const std::vector<Row>& campus, Report& report);
void check_terms(const std::map<std::string, std::vector<Row>>& tables, Report& report);
void check_colleges(const std::map<std::string, std::vector<Row>>& tables, Report& report);
void check_states(const std::vector<Row>& rows, Report& report);
// The high-school directory (directory_checks.cpp).
void check_directory(const std::string& folder, const std::vector<Row>* city_rows, Report& report);
// Help file, hints, documents, fee tables, names (file_checks.cpp).
void check_help(const std::string& folder, Report& report);
void check_hints(const std::string& folder, Report& report);
void check_document(const std::string& folder, const std::string& file, Report& report);
void check_fee_table(const std::string& folder, const std::string& file, std::size_t rows_wanted,
                     Report& report);
void check_shipped_names(const std::string& folder,
                         const std::map<std::string, std::vector<Row>>& tables, Report& report);

}  // namespace datatools
