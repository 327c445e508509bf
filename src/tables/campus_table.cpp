// SPDX-License-Identifier: MIT
// The campus table's rows, generated with the data files.
#include "forms/text.h"
#include "tables/campus.h"

const CampusRow campus_rows[campus_row_count] = {
#include "tables/campus_table.inc"
};

const CampusRow& find_campus_row(std::string_view name) {
    name = trimmed_view(name);
    for (const CampusRow& row : campus_rows)
        if (name == row.name) return row;
    return campus_rows[campus_row_count - 1];
}
