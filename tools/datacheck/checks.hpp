// SPDX-License-Identifier: MIT
// The rules every file of the program diskette must keep, checked over an assembled folder.
#pragma once

#include <string>
#include <vector>

namespace datatools {

struct Violation {
    std::string file;
    int line = 0;  // 0 when the rule concerns the whole file
    std::string rule;
};

struct CheckOptions {
    std::string folder;
    std::string campus_table;  // the built-in campus table (campus_table.inc); empty: skipped
};

std::vector<Violation> check_diskette(const CheckOptions& options);

}  // namespace datatools
