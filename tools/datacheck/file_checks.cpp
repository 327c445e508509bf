// SPDX-License-Identifier: MIT
// The checks of the help file, the hint lines, the documents, the fee tables and the
// names of the files shipped.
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
// Help file, hints, documents, fee tables

void check_help(const std::string& folder, Report& report) {
    const std::string file = "OVKHELP.HLP";
    const auto bytes = read_file(folder + "/" + file);
    if (!bytes) {
        // Line number 0 marks a finding about the whole file. The checks below use it the same way
        // when no single line can be named.
        report.add(file, 0, "file missing (names are case-sensitive here)");
        return;
    }
    std::vector<Problem> problems;
    // What the parser noted is copied to the report before the result is tested, so a file whose
    // index can't be parsed still leaves its reasons behind. Without an index there is nothing
    // more to compare, and the function ends there.
    const auto help = parse_help_index(*bytes, problems);
    for (const auto& p : problems) report.add(file, p.line, p.message);
    if (!help) return;
    std::set<int> numbers;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < help->entries.size(); ++i) {
        const auto& e = help->entries[i];
        // Index findings carry the record's position counted from 1 in place of a text line, so
        // entries[0] is reported as record 1.
        const int record = static_cast<int>(i + 1);
        if (!numbers.insert(e.number).second) {
            report.add(file, record,
                       "index record " + std::to_string(record) + ": category " +
                           std::to_string(e.number) + " given twice");
        }
        // Each name is compared with those of the earlier records only, so the first holder of a
        // name is not reported and the later ones are. The name joins the list at the end of the
        // pass; adding it sooner would make every record match itself.
        for (const auto& n : names) {
            if (equal_ignoring_case(n, e.name)) {
                report.add(file, record,
                           "index record " + std::to_string(record) + ": name " +
                               in_quotes(e.name) + " given twice");
            }
        }
        // Grid rows' categories are mapped to their column's before the lookup, so a text
        // filed under one of them could never be shown.
        if ((e.number >= 10000 && e.number <= 19999) || (e.number >= 8000 && e.number <= 8005) ||
            (e.number >= 9000 && e.number <= 9011)) {
            report.add(file, record,
                       "index record " + std::to_string(record) + ": category " +
                           std::to_string(e.number) +
                           " is mapped to another before lookup and is never shown");
        }
        if (e.name.empty())
            report.add(file, record, "index record " + std::to_string(record) + ": empty name");
        names.push_back(e.name);
    }
    for (const int c : help_categories()) {
        if (!numbers.count(c))
            report.add(file, 0, "no help text for category " + std::to_string(c));
    }
    // A link counts as known when it equals any index name, whatever its case. The list must be
    // complete by now, because a page may link to a category whose record comes later in the
    // index.
    auto known = [&](std::string_view link) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return equal_ignoring_case(n, link); });
    };
    std::set<std::uint32_t> checked;
    for (const auto& e : help->entries) {
        // Several records may point to the same text. It is checked once, and its findings carry
        // the category number of the first record with that offset.
        if (!checked.insert(e.offset).second) continue;
        const auto lines = help_category_lines(*bytes, help->text_start, e.offset);
        std::vector<Problem> page_problems;
        check_help_text(lines, known, page_problems);
        for (const auto& p : page_problems) {
            report.add(file, p.line, "category " + std::to_string(e.number) + ": " + p.message);
        }
    }
}

void check_hints(const std::string& folder, Report& report) {
    const std::string file = "helpline.txt";
    const auto bytes = read_text(folder, file, report);
    if (!bytes) return;
    // Key is group * 100 + entry, the category number; the value is the hint and its line number.
    // The sixth line after the second NULL line, for example, is group 2, entry 5, and so category
    // 205.
    std::map<int, std::pair<std::string, int>> hints;
    int group = 0;
    int entry = 0;
    int nulls = 0;
    for (const auto& line : split_lines(*bytes)) {
        if (starts_with(line.text, "NULL")) {
            ++nulls;
            ++group;
            entry = 0;
            // Groups count from 0, so twelve NULL lines separate thirteen groups and the 13th
            // would open group 13. Testing for equality reports this once, however many NULL lines
            // follow.
            if (nulls == 13)
                report.add(file, line.number, "a 13th \"NULL\" line opens a group the table lacks");
            continue;
        }
        // Entry is still the index of the current line here, so this is true at the first line
        // past the last allowed one and reports each overlong group a single time.
        if (entry == hint_entries) {
            report.add(file, line.number,
                       "group " + std::to_string(group) + " has more than 47 lines");
        }
        if (line.text.size() > 80)
            report.add(file, line.number, "hint longer than the 80 columns of the screen");
        if (!std::all_of(line.text.begin(), line.text.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x20 &&
                       static_cast<unsigned char>(c) <= 0x7E;
            })) {
            report.add(file, line.number, "hint holds a character outside printable ASCII");
        }
        hints[group * 100 + entry] = {line.text, line.number};
        ++entry;
    }
    for (const int c : hint_categories()) {
        const auto it = hints.find(c);
        // A blank line holds the place of an unused entry and is accepted above. It becomes a
        // finding only when a category that needs a hint lands on it, and is then reported at that
        // line; a category past the end of its group has no line and gets 0.
        if (it == hints.end() || trim(it->second.first).empty()) {
            report.add(file, it == hints.end() ? 0 : it->second.second,
                       "no hint for category " + std::to_string(c));
        }
    }
}

void check_document(const std::string& folder, const std::string& file, Report& report) {
    const auto bytes = read_text(folder, file, report);
    if (!bytes) return;
    const auto lines = split_lines(*bytes);
    // A page starts at a line that begins with two blanks and "<<", or with a form feed.
    auto is_marker = [](const std::string& t) {
        return starts_with(t, "  <<") || starts_with(t, "\f");
    };
    if (lines.empty() || !is_marker(lines.front().text)) {
        report.add(file, 1, "document must begin with a page marker (\"  <<\" line)");
    }
    int pages = 0;
    int page_lines = 0;
    for (const auto& line : lines) {
        if (is_marker(line.text)) {
            ++pages;
            page_lines = 0;
            if (pages == 51) report.add(file, line.number, "more than 50 pages");
        }
        ++page_lines;
        if (page_lines == 12) {
            report.add(file, line.number, "page longer than 11 lines (marker included)");
        }
        if (line.text.size() > 71) {
            report.add(file, line.number,
                       "line longer than 71 characters: it would wrap in the window");
        }
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.text[i]);
            // A form feed is accepted only as the first character, where it marks a page. The cast
            // keeps bytes above 0x7F from turning negative where char is signed, and the break
            // leaves one finding per line.
            if ((c < 0x20 || c > 0x7E) && !(c == '\f' && i == 0)) {
                report.add(file, line.number, "tab or other control character");
                break;
            }
        }
    }
}

void check_fee_table(const std::string& folder, const std::string& file, std::size_t rows_wanted,
                     Report& report) {
    const auto bytes = read_text(folder, file, report);
    if (!bytes) return;
    const auto lines = split_lines(*bytes);
    if (lines.size() != rows_wanted) {
        report.add(file, 0, "must hold exactly " + std::to_string(rows_wanted) + " rows");
    }
    // Starts below any limit a row can hold, so a first limit of 0 passes. Equal neighbours pass
    // too, as only a fall is reported. Rows that are rejected leave it as it was, and the next
    // good row is compared with the last good one.
    long previous = -1;
    for (const auto& line : lines) {
        const auto colon = line.text.find(':');
        if (colon == std::string::npos) {
            report.add(file, line.number, "row must be size:limit");
            continue;
        }
        const std::string key = line.text.substr(0, colon);
        const std::string limit = line.text.substr(colon + 1);
        if (key.empty()) report.add(file, line.number, "empty key ends the table early");
        if (key.size() > 2) report.add(file, line.number, "key longer than 2 characters");
        if (!is_digits(limit) || limit.size() > 5) {
            report.add(file, line.number, "limit must be 1 to 5 decimal digits");
            continue;
        }
        // The test above let at most 5 digits through, so the value is 99999 or less and std::stol
        // can't overflow.
        const long value = std::stol(limit);
        if (value < previous) report.add(file, line.number, "limit smaller than the row before");
        previous = value;
    }
}

void check_shipped_names(const std::string& folder,
                         const std::map<std::string, std::vector<Row>>& tables, Report& report) {
    // Files the program writes in its own folder: a shipped one would bar the fee waiver,
    // pass for an earlier application or for the program diskette's mark.
    const std::vector<std::string> written = {"DISKETTE.MRK", "FWMARK", "ALTCAMP.TXT", "SAVED",
                                              "OVKAPP.DAT"};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Compared in upper case, so "fwmark" is caught as well as "FWMARK", while the report
        // shows the name as it stands in the folder. Subfolders are not entered.
        const std::string name_upper = upper(name);
        for (const auto& w : written) {
            if (name_upper == w)
                report.add(name, 0, "written by the program at run time; must not be shipped");
        }
    }
    // Lorvane's places and schools are invented: none may carry the name of a real state.
    const auto states = tables.find("STATE.TXT");
    // The place names are compared with the rows of STATE.TXT, so without that table this part has
    // nothing to go by and is left out.
    if (states == tables.end()) return;
    std::vector<std::string> real;
    for (const auto& row : states->second) {
        if (row.text != "LORVANE" && row.text.size() >= 4 && row.text[0] != '?')
            real.push_back(row.text);
    }
    // Finds a word only where no letter touches it on either side. "KANSAS" in "ARKANSAS" starts
    // at position 2 after an "R", so it doesn't count; in "KANSAS CITY" it does. After such a miss
    // the search resumes one character further on, since a later occurrence may still stand alone.
    auto contains_word = [](const std::string& text, const std::string& word) {
        std::size_t at = text.find(word);
        while (at != std::string::npos) {
            const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + word.size();
            const bool ends =
                end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
            if (starts && ends) return true;
            at = text.find(word, at + 1);
        }
        return false;
    };
    for (const char* file : {"COUNTY.TXT", "CITY.TXT", "CAMPUS.TXT", "CC.TXT", "EOP_CC.TXT"}) {
        const auto it = tables.find(file);
        if (it == tables.end()) continue;
        for (const auto& row : it->second) {
            for (const auto& state : real) {
                if (contains_word(row.text, state)) {
                    report.add(
                        file, row.line,
                        in_quotes(row.text) + " carries a real place name: " + in_quotes(state));
                }
            }
        }
    }
}

}  // namespace datatools
