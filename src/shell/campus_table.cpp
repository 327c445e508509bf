// SPDX-License-Identifier: MIT
// The campus table's rows, generated with the data files.
#include "shell/campus.h"

const CampusRow campus_rows[campus_row_count] = {
#include "shell/campus_table.inc"
};
