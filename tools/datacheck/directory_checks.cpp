// SPDX-License-Identifier: MIT
// The checks of the high-school directory: the city index and the school names.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "categories.hpp"
#include "check_support.hpp"
#include "help_file.hpp"
#include "text_file.hpp"

namespace datatools {

// ---------------------------------------------------------------------------------------
// High-school directory

constexpr int index_records = 681;
// 20 bytes of city, two record numbers of 4 digits, a blank and a line feed.
constexpr int index_size = 30;
// 30 bytes of school name, a blank and a line feed.
constexpr int names_size = 32;
constexpr int most_schools = 169;

// Walks the two fixed-size files first and the text files after. An index record gives a city its
// range of zero-based record numbers in hsnames.dat. From the ranges come the schools with their
// cities and the owner of a name record, which later steps compare with CITY.TXT and HS.TXT. Both
// fixed-size files are required; a null city_rows or an absent HS.TXT drops just its own
// comparison. Reports on the fixed-size files use one-based record numbers as lines.
void check_directory(const std::string& folder, const std::vector<Row>* city_rows, Report& report) {
    const auto index = read_file(folder + "/hsnames.inx");
    const auto names = read_file(folder + "/hsnames.dat");
    const auto codes = read_text(folder, "HS.TXT", report);
    if (!index) report.add("hsnames.inx", 0, "file missing (names are case-sensitive here)");
    if (!names) report.add("hsnames.dat", 0, "file missing (names are case-sensitive here)");
    if (!index || !names) return;
    if (index->size() != static_cast<std::size_t>(index_records * index_size)) {
        report.add("hsnames.inx", 0,
                   "must be exactly 681 records of 30 bytes (20430 bytes), not " +
                       std::to_string(index->size()) + " bytes");
    }
    if (names->size() % names_size != 0) {
        report.add("hsnames.dat", 0, "size is not a whole number of 32-byte records");
    }
    // Counts whole records: 100 bytes give 3, and the last 4 bytes are not looked at. A record
    // taken below therefore has its full 32 bytes.
    const int name_count = static_cast<int>(names->size() / names_size);
    struct School {
        std::string name, city;
        int record;
    };
    std::vector<School> schools;
    // -1 marks a record that no city has claimed; the index loop replaces it with the city's
    // position.
    std::vector<int> owner(static_cast<std::size_t>(name_count), -1);
    for (int k = 0; k < name_count; ++k) {
        const std::string_view rec =
            std::string_view(*names).substr(static_cast<std::size_t>(k) * names_size, names_size);
        const int line = k + 1;
        if (rec[30] != ' ' || rec[31] != '\n') {
            report.add("hsnames.dat", line, "record must end in a blank and a line feed");
        }
        const std::string_view name = rec.substr(0, 30);
        if (!printable_upper(name)) {
            report.add("hsnames.dat", line, "school name must be upper-case printable ASCII");
        }
        if (trim(name).empty()) report.add("hsnames.dat", line, "empty school name");
        if (name.front() == ' ') report.add("hsnames.dat", line, "school name begins with a blank");
        if (name.find(':') != std::string_view::npos) {
            report.add("hsnames.dat", line, "school name contains a colon");
        }
        if (name.find('?') != std::string_view::npos && trim(name) != not_listed) {
            report.add("hsnames.dat", line, "\"?\" inside a school name opens the list");
        }
    }
    std::vector<std::string> cities;
    int expected_first = 0;
    std::string previous;
    const int count = static_cast<int>(index->size() / index_size);
    for (int i = 0; i < count; ++i) {
        const std::string_view rec =
            std::string_view(*index).substr(static_cast<std::size_t>(i) * index_size, index_size);
        const int line = i + 1;
        // The key keeps its padding for the order test, while the trimmed city is what gets
        // compared with other files.
        const std::string key(rec.substr(0, 20));
        const std::string city(trim_right(key));
        // Added before the tests that can skip the rest of the loop, so that cities[i] stays index
        // record i and i + 1 its line.
        cities.push_back(city);
        if (rec[28] != ' ' || rec[29] != '\n') {
            report.add("hsnames.inx", line, "record must end in a blank and a line feed");
        }
        if (city.empty() || !printable_upper(city) || city.front() == ' ') {
            report.add("hsnames.inx", line,
                       "city must be an upper-case name without leading blanks");
        }
        if (i > 0 && !(previous < key)) {
            report.add("hsnames.inx", line, "cities not in ascending byte order (or repeated)");
        }
        previous = key;
        const std::string_view first_text = rec.substr(20, 4);
        const std::string_view last_text = rec.substr(24, 4);
        // stoi throws on text that holds no number, so fields that are not digits must be turned
        // away first.
        if (!is_digits(first_text) || !is_digits(last_text)) {
            report.add("hsnames.inx", line, "record numbers must be 4 decimal digits");
            continue;
        }
        const int first = std::stoi(std::string(first_text));
        const int last = std::stoi(std::string(last_text));
        // A range that passes lies within owner and names, which the loop below indexes without
        // further tests.
        if (first > last || last >= name_count) {
            report.add("hsnames.inx", line,
                       "range " + std::to_string(first) + "-" + std::to_string(last) +
                           " is not within hsnames.dat");
            continue;
        }
        // Both ends belong to the range: 0 to 168 is 169 records and passes, 0 to 169 is 170 and
        // is reported.
        if (last - first + 1 > most_schools) {
            report.add("hsnames.inx", line,
                       "city has " + std::to_string(last - first + 1) + " records, more than 169");
        }
        // Ranges must join without gap or overlap: after 0-4 the next must start at 5. The
        // expected start then moves on from this range even after a mismatch, so one gap is not
        // reported again for later cities.
        if (first != expected_first) {
            report.add("hsnames.inx", line, "range does not follow the previous city's range");
        }
        expected_first = last + 1;
        // The set starts anew for each city: two cities may have a school of the same name, but
        // one city may not repeat it.
        std::set<std::string> seen;
        for (int k = first; k <= last; ++k) {
            owner[static_cast<std::size_t>(k)] = i;
            const std::string name(trim_right(
                std::string_view(*names).substr(static_cast<std::size_t>(k) * names_size, 30)));
            if (!seen.insert(name).second) {
                report.add("hsnames.dat", k + 1,
                           "school " + in_quotes(name) + " listed twice for " + city);
            }
            // The free entry is not a school and stays out of schools, so no HS.TXT line is
            // demanded for it.
            if (name == not_listed) {
                if (k != last)
                    report.add("hsnames.dat", k + 1, "\"? NOT LISTED\" must end its city's range");
            } else {
                schools.push_back({name, city, k + 1});
            }
        }
    }
    // Ranges that start at 0 and join end to end must arrive at the record count; the owner loop
    // then names the records left out.
    if (expected_first != name_count) {
        report.add("hsnames.inx", count, "the ranges do not cover every hsnames.dat record");
    }
    for (int k = 0; k < name_count; ++k) {
        if (owner[static_cast<std::size_t>(k)] < 0) {
            report.add("hsnames.dat", k + 1, "record belongs to no city");
        }
    }
    // In sorted order neighbours are enough, since the names that begin with a shorter name
    // directly follow it.
    for (std::size_t i = 1; i < cities.size(); ++i) {
        if (!cities[i - 1].empty() && prefix_related(cities[i - 1], cities[i])) {
            report.add("hsnames.inx", static_cast<int>(i + 1),
                       in_quotes(cities[i - 1]) + " and " + in_quotes(cities[i]) +
                           ": a city name may not begin another");
        }
    }
    if (city_rows) {
        std::vector<std::string> listed;
        for (const auto& row : *city_rows) {
            if (row.text != not_listed) listed.push_back(row.text);
        }
        std::set<std::string> in_index(cities.begin(), cities.end());
        std::set<std::string> in_list(listed.begin(), listed.end());
        for (const auto& row : *city_rows) {
            if (row.text != not_listed && !in_index.count(row.text)) {
                report.add("CITY.TXT", row.line, in_quotes(row.text) + " has no directory record");
            }
        }
        for (std::size_t i = 0; i < cities.size(); ++i) {
            if (!in_list.count(cities[i])) {
                report.add("hsnames.inx", static_cast<int>(i + 1),
                           in_quotes(cities[i]) + " is not a CITY.TXT row");
            }
        }
        // With equal sets the same names are present, so the lists can differ in order or
        // repetition alone. Unequal sets were reported name by name above.
        if (listed != cities && in_index == in_list) {
            report.add("CITY.TXT", 0, "cities are not in the order of the directory");
        }
    }
    if (!codes) return;
    // Keyed by name and city together, since a school name can occur in several cities; the value
    // is the first line with that pair.
    std::map<std::pair<std::string, std::string>, int> by_school;
    std::set<std::string> used_codes;
    for (const auto& line : split_lines(*codes)) {
        const std::string& t = line.text;
        if (t.size() > 510) report.add("HS.TXT", line.number, "line longer than 510 characters");
        const auto first = t.find(':');
        const auto last = t.rfind(':');
        // One colon makes first and last equal. Surplus colons fall into the name: 123456:A:B:X
        // gives school A:B and city X, which the colon test below reports.
        if (first == std::string::npos || first == last) {
            report.add("HS.TXT", line.number, "line must be code:school:city");
            continue;
        }
        const std::string code = t.substr(0, first);
        const std::string name = t.substr(first + 1, last - first - 1);
        const std::string city = t.substr(last + 1);
        if (code.size() != 6 || !is_digits(code)) {
            report.add("HS.TXT", line.number, "school code must be 6 digits");
        }
        if (code == "999999")
            report.add("HS.TXT", line.number, "code 999999 is kept for schools not listed");
        if (!used_codes.insert(code).second) {
            report.add("HS.TXT", line.number, "school code " + in_quotes(code) + " used twice");
        }
        if (name != trim(name))
            report.add("HS.TXT", line.number, "school name has leading or trailing blanks");
        if (name.find(':') != std::string::npos)
            report.add("HS.TXT", line.number, "colon inside the school name");
        auto [at, fresh] = by_school.emplace(std::make_pair(name, city), line.number);
        if (!fresh) {
            report.add("HS.TXT", line.number,
                       "school already on line " + std::to_string(at->second));
        }
    }
    std::set<std::pair<std::string, std::string>> in_directory;
    // The comparison runs in both directions: this loop finds schools without a code line, the
    // next one code lines without a school.
    for (const auto& s : schools) {
        in_directory.insert({s.name, s.city});
        if (!by_school.count({s.name, s.city})) {
            report.add(
                "hsnames.dat", s.record,
                "school " + in_quotes(s.name) + " of " + s.city + " has no HS.TXT code line");
        }
    }
    for (const auto& [key, line] : by_school) {
        if (!in_directory.count(key)) {
            report.add("HS.TXT", line,
                       "school " + in_quotes(key.first) + " of " + key.second +
                           " is not in the directory");
        }
    }
}

}  // namespace datatools
