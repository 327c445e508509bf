// SPDX-License-Identifier: MIT
// The database's tables as the record's fields make them, shared by the schema and
// both loaders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database.h"
#include "typed.h"

namespace vantoly_read {

// The columns of the applications table and of each table of rows.
struct TableColumn {
    std::string name;
    ValueType type;
    std::size_t field;
    bool description;
};
struct RowTable {
    std::string name;
    std::size_t rows;
    bool repeated;
    std::vector<TableColumn> columns;              // the keys of a row
    std::vector<std::vector<std::size_t>> fields;  // each row's field for each column
    // The general-education courses, four groups of one row in the record, are one
    // table whose rows say their area ("oral"); empty for the other tables.
    std::vector<std::string> areas;
};

// The version 1 tables that are now rows of ge_courses, with their areas.
inline constexpr const char* ge_areas[][2] = {{"ge_oral", "oral"},
                                              {"ge_written", "written"},
                                              {"ge_critical", "critical"},
                                              {"ge_quantitative", "quantitative"}};
struct Layout {
    std::vector<TableColumn> applications;
    std::vector<RowTable> tables;
};
const Layout& layout();

std::string quoted(std::string_view name);

// A field's value as the text its column holds (the code or its description, a
// number, ISO dates, "true" or "false"), or nothing: a blank field, and a value that
// does not read as its column's type, are null.
std::optional<std::string> column_text(const Value& v, const TableColumn& c);

// The migration of a version 1 general-education table into ge_courses.
void ge_course_copy(const std::string& table, const std::string& area, Dialect dialect,
                    std::vector<std::string>& steps);

// True when a row of a table has nothing in it.
bool row_blank(const ReadResult& r, const RowTable& t, std::size_t row);

// The code tables of a data folder, line by line: table, code, description.
struct CodeLine {
    std::string table, code, description;
};
std::vector<CodeLine> code_lines(const std::string& folder);

// The current time as an ISO text (UTC), and a file time the same way.
std::string iso_time(std::int64_t seconds);
std::string iso_now();

}  // namespace vantoly_read
