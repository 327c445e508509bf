// SPDX-License-Identifier: MIT
// The campus table's rows, generated with the data files.
#include "tables/campus.h"

const CampusRow campus_rows[campus_row_count] = {
#include "tables/campus_table.inc"
};
