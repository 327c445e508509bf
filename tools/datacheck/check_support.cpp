// SPDX-License-Identifier: MIT
// The rules every text file of the diskette keeps, reading code tables, and the small
// text tests the checks share.
#include "check_support.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "categories.hpp"
#include "help_file.hpp"
#include "text_file.hpp"

namespace datatools {

const std::vector<TableRule> code_tables = {
    {"INCOMED.TXT", 8, 20, 2},        {"INCOMEI.TXT", 9, 20, 2},
    {"PARENTS.TXT", 8, 17, 1},        {"CAMPUS.TXT", 22, 33, 2},
    {"ETHNIC.TXT", 27, 38, 1},        {"TERM_SEM.TXT", 3, 23, 1},
    {"TERM_QUA.TXT", 5, 23, 1},       {"TERM_414.TXT", 4, 23, 1},
    {"TRM_SEM.TXT", 3, 6, 1},         {"TRM_QUA.TXT", 5, 6, 1},
    {"TRM_414.TXT", 4, 6, 1},         {"CITIZEN.TXT", 8, 17, 1},
    {"CRED.TXT", 8, 40, 1},           {"STULEVEL.TXT", 7, 28, 1},
    {"COUNTY.TXT", 59, 15, 2},        {"CITY.TXT", 690, 20, 4, true},
    {"STATE.TXT", 62, 15, 4, true},   {"COUNTRY.TXT", 202, 28, 4},
    {"CRED_CD.TXT", 26, 37, 3},       {"EOP_OVK.TXT", 20, 30, 6},
    {"EOP_CC.TXT", 108, 30, 6, true}, {"CC.TXT", 576, 25, 6, true},
    {"SDEGREE.TXT", 6, 4, 1}};

bool is_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool printable_upper(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u <= 0x7E && !(u >= 'a' && u <= 'z');
    });
}

std::string in_quotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The text-file rules every file of the folder keeps: LF line ends on every line, the last
// included, no carriage return and no end-of-file character.
void check_text_bytes(const std::string& file, std::string_view bytes, Report& report) {
    if (bytes.empty()) {
        report.add(file, 0, "file is empty");
        return;
    }
    int line = 1;
    bool cr_reported = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1a')
            report.add(file, line, "Ctrl-Z (0x1A) byte; text mode reads it as the end of the file");
        if (c == '\r' && !cr_reported) {
            report.add(file, line, "carriage return; lines end with LF only");
            cr_reported = true;
        }
        if (c == '\n') ++line;
    }
    if (bytes.back() != '\n') {
        report.add(file, line, "last line has no line end; its last character would be cut");
    }
}

std::optional<std::string> read_text(const std::string& folder, const std::string& file,
                                     Report& report) {
    auto bytes = read_file(folder + "/" + file);
    if (!bytes) {
        report.add(file, 0, "file missing (names are case-sensitive here)");
        return std::nullopt;
    }
    check_text_bytes(file, *bytes, report);
    return bytes;
}

// Reads a code table into rows: code before the first colon, description after it.
std::optional<std::vector<Row>> load_rows(const std::string& folder, const std::string& file,
                                          Report& report) {
    const auto bytes = read_text(folder, file, report);
    if (!bytes) return std::nullopt;
    std::vector<Row> rows;
    for (const auto& line : split_lines(*bytes)) {
        std::string text = line.text;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.size() > 510) report.add(file, line.number, "line longer than 510 characters");
        const auto colon = text.find(':');
        if (colon == std::string::npos) {
            report.add(file, line.number, "no colon between code and description");
            continue;
        }
        rows.push_back({text.substr(0, colon), text.substr(colon + 1), line.number});
    }
    return rows;
}

// Rules for every code table: row count, codes, descriptions, free-entry row, order.

const Row* find_text(const std::vector<Row>& rows, std::string_view text) {
    for (const auto& row : rows) {
        if (row.text == text) return &row;
    }
    return nullptr;
}

// A text the program compares answers with must be a row, and no other row may be its
// beginning (the program would take that row for the text).
void check_controlling(const std::string& file, const std::vector<Row>& rows, std::string_view text,
                       Report& report) {
    if (!find_text(rows, text)) report.add(file, 0, "missing the row " + in_quotes(text));
    for (const auto& row : rows) {
        if (row.text != text && !row.text.empty() && starts_with(text, row.text)) {
            report.add(file, row.line,
                       in_quotes(row.text) + " is a beginning of " + in_quotes(text));
        }
    }
}

bool prefix_related(std::string_view a, std::string_view b) {
    return starts_with(a, b) || starts_with(b, a);
}

}  // namespace datatools
