// SPDX-License-Identifier: MIT
// The high-school directory search: a bisection over the sorted city index, reading
// only the index records it visits, then the city's school names by record number.
#include "tables/hs_directory.h"

#include <charconv>
#include <cstring>
#include <string>

#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"

char last_hs_search[50] = {};

namespace {

// Whether the previous search was for a city typed as not listed: the same city
// text with the other answer needs a search of its own.
bool last_hs_not_listed = false;

constexpr const char* index_file = "hsnames.inx";
constexpr const char* names_file = "hsnames.dat";
constexpr const char* not_listed_row = "? NOT LISTED";

void set_row(CodeTable& table, std::size_t i, std::string_view text) {
    if (i >= table.capacity) return;
    delete[] table.slots[i];
    char* row = new char[text.size() + 1];
    std::memcpy(row, text.data(), text.size());
    row[text.size()] = 0;
    table.slots[i] = row;
    table.rows_changed();
}

void empty_row(CodeTable& table, std::size_t i) {
    if (i >= table.capacity) return;
    delete[] table.slots[i];
    table.slots[i] = nullptr;
    table.rows_changed();
}

// A record number of the index: four decimal digits; -1 when they are not.
long record_number(const char* digits) {
    long value = 0;
    auto [end, ec] = std::from_chars(digits, digits + 4, value);
    if (ec != std::errc() || end != digits + 4 || value < 0) return -1;
    return value;
}

struct CityRange {
    bool found = false;
    long first = 0, last = -1;
};

// The index holds the cities in ascending byte order, each blank padded to 20
// characters; a city matches only its own key, never a longer name it begins.
CityRange find_city(RecordFile& index, std::string_view city) {
    CityRange range;
    std::string key(city.substr(0, hs_index_city));
    key.resize(hs_index_city, ' ');
    // Only records that carry a city and both numbers count; a record cut short at
    // the end of the file is not one.
    const std::uint64_t size = index.size();
    const long records = size < 28 ? 0 : static_cast<long>((size - 28) / hs_index_record + 1);
    long low = 0;
    long high = records - 1;
    char record[28];
    while (low <= high) {
        const long middle = (low + high) / 2;
        if (index.read_at(static_cast<std::uint64_t>(middle) * hs_index_record, record,
                          sizeof record) != sizeof record)
            break;
        const int order = std::memcmp(record, key.data(), hs_index_city);
        if (order < 0) {
            low = middle + 1;
        } else if (order > 0) {
            high = middle - 1;
        } else {
            range.found = true;
            range.first = record_number(record + 20);
            range.last = record_number(record + 24);
            break;
        }
    }
    return range;
}

// Reads the names of the range into the results, stopping at the end of the names
// file and where the table is full (its last slot always stays empty).
void read_names(RecordFile& names, const CityRange& range, CodeTable& results) {
    std::size_t row = 0;
    const std::size_t limit = results.capacity == 0 ? 0 : results.capacity - 1;
    if (range.found && range.first >= 0) {
        char name[hs_name_length];
        for (long k = range.first; k <= range.last && row < limit; ++k) {
            if (names.read_at(static_cast<std::uint64_t>(k) * hs_name_record, name, sizeof name) !=
                sizeof name)
                break;
            set_row(results, row++, std::string_view(name, sizeof name));
        }
    }
    empty_row(results, row);
}

}  // namespace

void reset_hs_directory() {
    std::memset(last_hs_search, 0, sizeof last_hs_search);
    last_hs_not_listed = false;
}

void find_high_school(CodeTable& results, const char* city_answer, bool city_not_listed) {
    std::string_view city = city_answer == nullptr ? std::string_view() : city_answer;
    const bool not_listed = city_not_listed;
    // Moving in and out of the name field for the same city does not search again.
    // The text kept from the very first search still has its trailing blanks, so
    // that city is searched a second time before the results are reused.
    if (last_hs_search[0] != 0) {
        if (trimmed_view(city) == last_hs_search && not_listed == last_hs_not_listed) return;
        city = trimmed_view(city);
    }
    // Kept before the search, so that a directory that cannot be opened is not
    // tried again for the same city.
    copy_text(last_hs_search, sizeof last_hs_search, city);
    last_hs_not_listed = not_listed;

    const OpenedWindow searching(10, 24, 14, 58, border_single, 52, 52);
    if (searching) {
        add_shadow();
        print_at(1, 8, 52, "Searching...");
    }

    if (not_listed) {
        set_row(results, 0, not_listed_row);
        empty_row(results, 1);
        return;
    }

    RecordFile index;
    RecordFile names;
    if (!index.open(index_file)) {
        console_write("error opening hs.inx\n");
        return;
    }
    if (!names.open(names_file)) {
        console_write("error opening hs.dat\n");
        return;
    }
    read_names(names, find_city(index, trimmed_view(city)), results);
}
