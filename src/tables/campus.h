// SPDX-License-Identifier: MIT
// The built-in campus table: for each campus its two-digit code, the base name of
// its term table and its name, as "CAMPUS.TXT" lists it.
#pragma once

#include <cstddef>
#include <string_view>

struct CampusRow {
    const char* code;        // "01" ... also the base name of the campus's majors file
    const char* term_table;  // "TERM_SEM", "TERM_QUA" or "TERM_414"
    const char* name;        // identical to the campus's description in "CAMPUS.TXT"
};

constexpr std::size_t campus_row_count = 21;
extern const CampusRow campus_rows[campus_row_count];

// The row of the campus table whose name equals `name` without its trailing blanks;
// a name no row has gives the last row.
const CampusRow& find_campus_row(std::string_view name);
