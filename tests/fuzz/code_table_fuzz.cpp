// SPDX-License-Identifier: MIT
// Fuzz target of the code table loader: the first byte chooses the table's
// capacity, the rest is the table file; every row loaded must then be found.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "tables/code_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t capacity = data[0] % 40;
    const std::string path = write_scratch("TABLE.TXT", data + 1, size - 1);

    CodeTable table(capacity);
    // Twice: the second load replaces every row of the first.
    for (int pass = 0; pass < 2; ++pass) {
        load_code_table(table, path.c_str());
        const std::size_t rows = table.rows();
        if (capacity > 0 && rows >= capacity) std::abort();  // the last slot ends the table
        for (std::size_t i = 0; i < rows; ++i) {
            std::string row = table.row(i);
            if (row.find('\n') != std::string::npos) std::abort();
            row.push_back('\0');
            if (not_in_table(row.data(), table)) std::abort();
            if (not_in_table_prefix(table.row(i), table, std::strlen(table.row(i)) + 1))
                std::abort();
        }
    }
    char absent[] = "";
    not_in_table(absent, table);
    clear_code_table(table, capacity + 5);
    if (table.rows() != 0) std::abort();
    return 0;
}
