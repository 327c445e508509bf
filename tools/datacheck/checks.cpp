// SPDX-License-Identifier: MIT
// The rules of the program diskette's files. Each reader of these files drops the last
// character of every line, compares descriptions exactly, takes the first row that begins
// with an answer and holds a fixed number of rows; the rules below keep the data within
// what those readers can handle.
#include "checks.hpp"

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

namespace {

const std::string not_listed = "? NOT LISTED";

class Report {
  public:
    void add(const std::string& file, int line, std::string rule) {
        violations.push_back({file, line, std::move(rule)});
    }
    std::vector<Violation> violations;
};

struct Row {
    std::string code;
    std::string text;  // the description
    int line = 0;
};

struct TableRule {
    std::string name;
    int capacity = 0;
    int width = 0;       // longest description that survives its field
    int code_width = 0;  // exact width; negative: at most that many
    bool free_entry = false;
};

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
void check_rows(const TableRule& rule, const std::vector<Row>& rows, Report& report) {
    const std::string& file = rule.name;
    if (static_cast<int>(rows.size()) > rule.capacity - 1) {
        report.add(file, rows[static_cast<std::size_t>(rule.capacity - 1)].line,
                   "more than " + std::to_string(rule.capacity - 1) + " rows (capacity " +
                       std::to_string(rule.capacity) + " with its end slot)");
    }
    std::map<std::string, int> codes;
    std::map<std::string, int> texts;
    int free_rows = 0;
    for (const auto& row : rows) {
        const std::string_view code = row.code;
        const std::string_view text = row.text;
        const bool free_row = !text.empty() && text[0] == '?';
        if (code.empty() || trim(code).empty()) {
            report.add(file, row.line, "blank code");
        } else if (rule.code_width > 0 && static_cast<int>(code.size()) != rule.code_width) {
            report.add(file, row.line,
                       "code " + in_quotes(code) + " is not " + std::to_string(rule.code_width) +
                           " characters wide");
        } else if (rule.code_width < 0 && static_cast<int>(code.size()) > -rule.code_width) {
            report.add(file, row.line,
                       "code " + in_quotes(code) + " longer than " +
                           std::to_string(-rule.code_width) + " characters");
        }
        if (code.size() > 9) report.add(file, row.line, "code longer than 9 characters");
        if (code.find(' ') != std::string_view::npos) {
            report.add(file, row.line, "code " + in_quotes(code) + " contains a blank");
        }
        if (!code.empty()) {
            auto [at, fresh] = codes.emplace(std::string(code), row.line);
            if (!fresh) {
                report.add(file, row.line,
                           "code " + in_quotes(code) + " already used on line " +
                               std::to_string(at->second));
            }
        }
        if (code == "999999" && !free_row) {
            report.add(file, row.line, "code 999999 is kept for answers typed as not listed");
        }
        if (text.empty()) {
            report.add(file, row.line, "empty description");
            continue;
        }
        if (!printable_upper(text)) {
            report.add(file, row.line, "description must be upper-case printable ASCII");
        }
        if (text.front() == ' ') report.add(file, row.line, "description begins with a blank");
        if (text.back() == ' ') report.add(file, row.line, "description ends in blanks");
        if (static_cast<int>(text.size()) > rule.width) {
            report.add(file, row.line,
                       "description longer than " + std::to_string(rule.width) +
                           " characters: it would be cut by its field");
        }
        if (trim(text) == "N/A") {
            report.add(file, row.line, "\"N/A\" is a fill text and must not be a row");
        }
        const auto question = text.find('?');
        if (free_row) {
            ++free_rows;
            if (!rule.free_entry) {
                report.add(file, row.line, "free-entry row (\"?\") in a table without free entry");
            } else if (text != not_listed) {
                report.add(file, row.line, "free-entry row should read \"? NOT LISTED\"");
            }
        }
        if (question != std::string_view::npos && question != 0) {
            report.add(file, row.line, "\"?\" inside a description opens the list");
        } else if (question == 0 && text.find('?', 1) != std::string_view::npos) {
            report.add(file, row.line, "\"?\" inside a description opens the list");
        }
        auto [seen, fresh] = texts.emplace(std::string(text), row.line);
        if (!fresh) {
            report.add(file, row.line,
                       "description " + in_quotes(text) + " already on line " +
                           std::to_string(seen->second));
        }
    }
    if (rule.free_entry && free_rows != 1) {
        report.add(file, 0, "needs exactly one free-entry row \"? NOT LISTED\"");
    }
    // The lookups take the first description that begins with an answer: a row that is
    // the beginning of an earlier row would never be found.
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            const std::string& a = rows[i].text;
            const std::string& b = rows[j].text;
            if (!b.empty() && a.size() > b.size() && starts_with(a, b)) {
                report.add(file, rows[j].line,
                           in_quotes(b) + " is the beginning of the earlier row on line " +
                               std::to_string(rows[i].line) + " and would never be found");
                break;
            }
        }
    }
}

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

// ---------------------------------------------------------------------------------------

struct CampusTableRow {
    std::string code, term_table, name;
    int line = 0;
};

std::vector<CampusTableRow> read_campus_table(const std::string& path, Report& report,
                                              const std::string& shown) {
    std::vector<CampusTableRow> rows;
    const auto bytes = read_file(path);
    if (!bytes) {
        report.add(shown, 0, "built-in campus table missing");
        return rows;
    }
    for (const auto& line : split_lines(*bytes)) {
        const std::string_view t = trim(line.text);
        if (t.empty() || starts_with(t, "//")) continue;
        // {"01", "TERM_SEM", "NAME"},
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (parts.size() < 3) {
            const auto open = t.find('"', at);
            if (open == std::string_view::npos) break;
            const auto close = t.find('"', open + 1);
            if (close == std::string_view::npos) break;
            parts.emplace_back(t.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        if (parts.size() != 3 || !starts_with(t, "{") || t.substr(at) != "},") {
            report.add(shown, line.number, "row not in the form {\"NN\", \"TERM_XXX\", \"NAME\"},");
            continue;
        }
        rows.push_back({parts[0], parts[1], parts[2], line.number});
    }
    return rows;
}

void check_campuses(const CheckOptions& options, const std::vector<Row>& campus, Report& report) {
    const std::string file = "CAMPUS.TXT";
    if (campus.size() != 21) report.add(file, 0, "must hold exactly 21 campuses");
    for (const auto& row : campus) {
        if (!is_digits(row.code)) report.add(file, row.line, "campus code must be two digits");
    }
    // The other-campus list is this list without the chosen campus, written into a table
    // with room for 20 rows.
    for (const auto& row : campus) {
        int others = 0;
        for (const auto& other : campus) others += other.text != row.text;
        if (others != 20) {
            report.add(
                file, row.line,
                "without this campus the list keeps " + std::to_string(others) + " rows, not 20");
        }
    }
    if (options.campus_table.empty()) return;
    const std::string shown = std::filesystem::path(options.campus_table).filename().string();
    const auto table = read_campus_table(options.campus_table, report, shown);
    if (table.size() != 21) report.add(shown, 0, "must hold exactly 21 rows");
    int sem = 0, qua = 0, other = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& t = table[i];
        if (t.term_table == "TERM_SEM") {
            ++sem;
        } else if (t.term_table == "TERM_QUA") {
            ++qua;
        } else if (t.term_table == "TERM_414") {
            ++other;
        } else {
            report.add(shown, t.line, "unknown term system " + in_quotes(t.term_table));
        }
        if (t.code.size() != 2 || !is_digits(t.code)) {
            report.add(shown, t.line, "campus code must be two digits");
        }
        const Row* row = find_text(campus, t.name);
        if (!row) {
            report.add(shown, t.line, "campus " + in_quotes(t.name) + " is not a CAMPUS.TXT row");
        } else if (row->code != t.code) {
            report.add(shown, t.line,
                       "code " + in_quotes(t.code) + " differs from CAMPUS.TXT code " +
                           in_quotes(row->code));
        }
        if (i < campus.size() && campus[i].text != t.name) {
            report.add(shown, t.line, "rows are not in the order of CAMPUS.TXT");
        }
    }
    if (sem != 14 || qua != 6 || other != 1) {
        report.add(shown, 0, "term systems must be 14 TERM_SEM, 6 TERM_QUA and 1 TERM_414");
    }
    for (const auto& row : campus) {
        int count = 0;
        for (const auto& t : table) count += t.name == row.text;
        if (count != 1) {
            report.add(file, row.line,
                       "campus has " + std::to_string(count) +
                           " rows in the built-in campus table, not 1");
        }
    }
}

void check_majors(const std::string& folder, const std::vector<Row>& campus, Report& report) {
    const TableRule rule{"", 273, 45, -6};
    for (const auto& c : campus) {
        TableRule r = rule;
        r.name = c.code + ".TXT";
        const auto rows = load_rows(folder, r.name, report);
        if (!rows) continue;
        check_rows(r, *rows, report);
        if (rows->empty()) report.add(r.name, 0, "campus offers no major");
        for (const auto& row : *rows) {
            if (!is_digits(trim(row.code)))
                report.add(r.name, row.line, "major code must be digits");
            const std::string t = upper(row.text);
            const bool ba = t.find("(BA)") != std::string::npos;
            const bool bs = t.find("(BS)") != std::string::npos;
            if (ba == bs) {
                report.add(r.name, row.line,
                           "major must carry exactly one of \"(BA)\" and \"(BS)\"");
            }
        }
    }
}

void check_terms(const std::map<std::string, std::vector<Row>>& tables, Report& report) {
    for (const char* name : {"TERM_SEM.TXT", "TERM_QUA.TXT", "TERM_414.TXT"}) {
        const auto it = tables.find(name);
        if (it == tables.end()) continue;
        for (const auto& row : it->second) {
            const std::string& t = row.text;
            if (t.size() < 4 || !is_digits(std::string_view(t).substr(t.size() - 4))) {
                report.add(name, row.line, "term must end in a four-digit year");
            }
        }
    }
    const auto qua = tables.find("TRM_QUA.TXT");
    if (qua == tables.end()) return;
    for (const char* name : {"TRM_SEM.TXT", "TRM_414.TXT"}) {
        const auto it = tables.find(name);
        if (it == tables.end()) continue;
        for (const auto& row : it->second) {
            const Row* match = find_text(qua->second, row.text);
            if (!match) {
                report.add(name, row.line,
                           in_quotes(row.text) +
                               " is not a TRM_QUA.TXT row; previous terms are coded from there");
            } else if (match->code != row.code) {
                report.add(name, row.line,
                           "code differs from TRM_QUA.TXT code " + in_quotes(match->code));
            }
        }
    }
}

void check_colleges(const std::map<std::string, std::vector<Row>>& tables, Report& report) {
    const auto campus = tables.find("CAMPUS.TXT");
    const auto eop = tables.find("EOP_OVK.TXT");
    if (campus != tables.end() && eop != tables.end()) {
        if (eop->second.size() > 19) report.add("EOP_OVK.TXT", 0, "more than 19 campuses");
        for (const auto& row : eop->second) {
            const Row* c = find_text(campus->second, row.text);
            if (!c) {
                report.add("EOP_OVK.TXT", row.line, in_quotes(row.text) + " is not a campus");
            } else if (row.code != "0000" + c->code) {
                report.add(
                    "EOP_OVK.TXT", row.line,
                    "code should be the campus code zero-padded: " + in_quotes("0000" + c->code));
            }
        }
    }
    const auto cc = tables.find("CC.TXT");
    const auto eop_cc = tables.find("EOP_CC.TXT");
    if (cc == tables.end()) return;
    if (eop_cc != tables.end()) {
        for (const auto& row : eop_cc->second) {
            const Row* c = find_text(cc->second, row.text);
            if (!c) {
                report.add("EOP_CC.TXT", row.line,
                           in_quotes(row.text) + " is not a CC.TXT college");
            } else if (c->code != row.code) {
                report.add("EOP_CC.TXT", row.line,
                           "code differs from CC.TXT code " + in_quotes(c->code));
            }
        }
    }
    if (campus != tables.end()) {
        for (const auto& row : campus->second) {
            if (row.text.size() <= 25 && !find_text(cc->second, row.text)) {
                report.add("CC.TXT", 0, "campus " + in_quotes(row.text) + " is not a college row");
            }
        }
    }
    // The course grids accept any text that begins with a college row.
    const auto& rows = cc->second;
    std::vector<const Row*> sorted;
    for (const auto& r : rows) sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(),
              [](const Row* a, const Row* b) { return a->text < b->text; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (starts_with(sorted[i]->text, sorted[i - 1]->text)) {
            report.add("CC.TXT", sorted[i]->line,
                       in_quotes(sorted[i - 1]->text) + " (line " +
                           std::to_string(sorted[i - 1]->line) +
                           ") is a beginning of this college");
        }
    }
}

void check_states(const std::vector<Row>& rows, Report& report) {
    check_controlling("STATE.TXT", rows, "LORVANE", report);
}

// ---------------------------------------------------------------------------------------
// High-school directory

constexpr int index_records = 681;
constexpr int index_size = 30;
constexpr int names_size = 32;
constexpr int most_schools = 169;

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
    const int name_count = static_cast<int>(names->size() / names_size);
    struct School {
        std::string name, city;
        int record;
    };
    std::vector<School> schools;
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
        const std::string key(rec.substr(0, 20));
        const std::string city(trim_right(key));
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
        if (!is_digits(first_text) || !is_digits(last_text)) {
            report.add("hsnames.inx", line, "record numbers must be 4 decimal digits");
            continue;
        }
        const int first = std::stoi(std::string(first_text));
        const int last = std::stoi(std::string(last_text));
        if (first > last || last >= name_count) {
            report.add("hsnames.inx", line,
                       "range " + std::to_string(first) + "-" + std::to_string(last) +
                           " is not within hsnames.dat");
            continue;
        }
        if (last - first + 1 > most_schools) {
            report.add("hsnames.inx", line,
                       "city has " + std::to_string(last - first + 1) + " records, more than 169");
        }
        if (first != expected_first) {
            report.add("hsnames.inx", line, "range does not follow the previous city's range");
        }
        expected_first = last + 1;
        std::set<std::string> seen;
        for (int k = first; k <= last; ++k) {
            owner[static_cast<std::size_t>(k)] = i;
            const std::string name(trim_right(
                std::string_view(*names).substr(static_cast<std::size_t>(k) * names_size, 30)));
            if (!seen.insert(name).second) {
                report.add("hsnames.dat", k + 1,
                           "school " + in_quotes(name) + " listed twice for " + city);
            }
            if (name == not_listed) {
                if (k != last)
                    report.add("hsnames.dat", k + 1, "\"? NOT LISTED\" must end its city's range");
            } else {
                schools.push_back({name, city, k + 1});
            }
        }
    }
    if (expected_first != name_count) {
        report.add("hsnames.inx", count, "the ranges do not cover every hsnames.dat record");
    }
    for (int k = 0; k < name_count; ++k) {
        if (owner[static_cast<std::size_t>(k)] < 0) {
            report.add("hsnames.dat", k + 1, "record belongs to no city");
        }
    }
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
        if (listed != cities && in_index == in_list) {
            report.add("CITY.TXT", 0, "cities are not in the order of the directory");
        }
    }
    if (!codes) return;
    std::map<std::pair<std::string, std::string>, int> by_school;
    std::set<std::string> used_codes;
    for (const auto& line : split_lines(*codes)) {
        const std::string& t = line.text;
        if (t.size() > 510) report.add("HS.TXT", line.number, "line longer than 510 characters");
        const auto first = t.find(':');
        const auto last = t.rfind(':');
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

// ---------------------------------------------------------------------------------------
// Help file, hints, documents, fee tables

void check_help(const std::string& folder, Report& report) {
    const std::string file = "OVKHELP.HLP";
    const auto bytes = read_file(folder + "/" + file);
    if (!bytes) {
        report.add(file, 0, "file missing (names are case-sensitive here)");
        return;
    }
    std::vector<Problem> problems;
    const auto help = parse_help_index(*bytes, problems);
    for (const auto& p : problems) report.add(file, p.line, p.message);
    if (!help) return;
    std::set<int> numbers;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < help->entries.size(); ++i) {
        const auto& e = help->entries[i];
        const int record = static_cast<int>(i + 1);
        if (!numbers.insert(e.number).second) {
            report.add(file, record,
                       "index record " + std::to_string(record) + ": category " +
                           std::to_string(e.number) + " given twice");
        }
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
    auto known = [&](std::string_view link) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return equal_ignoring_case(n, link); });
    };
    std::set<std::uint32_t> checked;
    for (const auto& e : help->entries) {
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
    std::map<int, std::pair<std::string, int>> hints;
    int group = 0;
    int entry = 0;
    int nulls = 0;
    for (const auto& line : split_lines(*bytes)) {
        if (starts_with(line.text, "NULL")) {
            ++nulls;
            ++group;
            entry = 0;
            if (nulls == 13)
                report.add(file, line.number, "a 13th \"NULL\" line opens a group the table lacks");
            continue;
        }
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
        const std::string name_upper = upper(name);
        for (const auto& w : written) {
            if (name_upper == w)
                report.add(name, 0, "written by the program at run time; must not be shipped");
        }
    }
    // Lorvane's places and schools are invented: none may carry the name of a real state.
    const auto states = tables.find("STATE.TXT");
    if (states == tables.end()) return;
    std::vector<std::string> real;
    for (const auto& row : states->second) {
        if (row.text != "LORVANE" && row.text.size() >= 4 && row.text[0] != '?')
            real.push_back(row.text);
    }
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

}  // namespace

std::vector<Violation> check_diskette(const CheckOptions& options) {
    Report report;
    const std::string& folder = options.folder;
    if (!std::filesystem::is_directory(folder)) {
        report.add(folder, 0, "not a folder");
        return report.violations;
    }
    std::map<std::string, std::vector<Row>> tables;
    for (const auto& rule : code_tables) {
        auto rows = load_rows(folder, rule.name, report);
        if (!rows) continue;
        check_rows(rule, *rows, report);
        tables[rule.name] = std::move(*rows);
    }
    auto table = [&](const char* name) -> const std::vector<Row>* {
        const auto it = tables.find(name);
        return it == tables.end() ? nullptr : &it->second;
    };
    if (const auto* campus = table("CAMPUS.TXT")) {
        check_campuses(options, *campus, report);
        check_majors(folder, *campus, report);
    }
    check_terms(tables, report);
    check_colleges(tables, report);
    if (const auto* states = table("STATE.TXT")) check_states(*states, report);
    if (const auto* levels = table("STULEVEL.TXT")) {
        const std::vector<std::string> five = {
            "FIRST-TIME FRESHMAN", "FEWER THAN 30 SEMESTER UNITS", "30 - 55.5 UNITS",
            "56 - 89.5 SEMESTER UNITS", "90 OR MORE SEMESTER UNITS"};
        bool same = levels->size() == five.size();
        for (std::size_t i = 0; same && i < five.size(); ++i) same = (*levels)[i].text == five[i];
        if (!same)
            report.add("STULEVEL.TXT", 0, "must hold exactly the five student levels, in order");
        check_controlling("STULEVEL.TXT", *levels, "FIRST-TIME FRESHMAN", report);
    }
    if (const auto* t = table("CITIZEN.TXT"))
        check_controlling("CITIZEN.TXT", *t, "U.S. CITIZEN", report);
    if (const auto* t = table("CRED.TXT")) {
        check_controlling("CRED.TXT", *t, "NOT INTERESTED IN A CREDENTIAL PROGRAM", report);
    }
    if (const auto* t = table("CRED_CD.TXT")) {
        check_controlling("CRED_CD.TXT", *t, "NO CREDENTIAL SELECTED", report);
    }
    if (const auto* t = table("SDEGREE.TXT")) check_controlling("SDEGREE.TXT", *t, "NONE", report);
    if (const auto* t = table("ETHNIC.TXT")) {
        const std::string native = "NATIVE AMERICAN OR ALASKAN";
        if (!find_text(*t, native))
            report.add("ETHNIC.TXT", 0, "missing the row " + in_quotes(native));
        for (const auto& row : *t) {
            if (row.text != native && starts_with(row.text, native)) {
                report.add(
                    "ETHNIC.TXT", row.line,
                    "begins with " + in_quotes(native) + " and would open the tribe question");
            }
        }
    }
    check_directory(folder, table("CITY.TXT"), report);
    check_help(folder, report);
    check_hints(folder, report);
    for (const char* doc : {"instruct.txt", "collprep.txt", "NONRES.TXT"})
        check_document(folder, doc, report);
    check_fee_table(folder, "FEE1.TBL", 6, report);
    check_fee_table(folder, "FEE2.TBL", 7, report);
    check_shipped_names(folder, tables, report);
    return report.violations;
}

}  // namespace datatools
