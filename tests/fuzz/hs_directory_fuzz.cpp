// SPDX-License-Identifier: MIT
// Fuzz target of the high-school directory reader: the input holds the index and
// the names file (a two-byte length of the index first); the directory is searched
// for a city the input names and for the first cities of its index.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "storage/application_record.h"
#include "tables/code_table.h"
#include "tables/hs_directory.h"

namespace {

void search(CodeTable& results, const std::string& city) {
    reset_hs_directory();
    find_high_school(results, city.c_str(), app.hs_city_not_listed != 0);
    const std::size_t rows = results.rows();
    if (rows >= results.capacity) std::abort();
    for (std::size_t i = 0; i < rows; ++i)
        if (std::strlen(results.row(i)) > hs_name_length) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The directory is read from the current folder, as the program does.
    static const bool moved = chdir(scratch_folder().c_str()) == 0;
    if (!moved || size < 3) return 0;
    std::size_t index_size = data[0] | static_cast<std::size_t>(data[1]) << 8;
    if (index_size > size - 2) index_size = size - 2;
    const std::uint8_t* index = data + 2;
    write_scratch("hsnames.inx", index, index_size);
    write_scratch("hsnames.dat", index + index_size, size - 2 - index_size);

    static CodeTable results(170);
    app.hs_city_not_listed = 0;
    for (std::size_t at = 0; at + hs_index_city <= index_size && at < 4 * hs_index_record;
         at += hs_index_record) {
        std::string city(reinterpret_cast<const char*>(index + at), hs_index_city);
        city.resize(std::strlen(city.c_str()));
        search(results, city);
    }
    search(results, std::string());
    app.hs_city_not_listed = 1;
    search(results, "ANYWHERE");
    app.hs_city_not_listed = 0;
    return 0;
}
