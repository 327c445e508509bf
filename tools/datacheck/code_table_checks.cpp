// SPDX-License-Identifier: MIT
// The checks of the code tables: every table's rows, the campuses and the built-in
// campus table, the majors files, the term tables, the colleges and the states.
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

// Tests code tables, already parsed into rows, against fixed limits and against each other, adding
// a violation to the shared Report for a broken rule and then going on. check_rows judges one
// table by its TableRule; check_majors loads a table per campus and sends it through check_rows
// before its own tests. The checks that span several tables find them by file name in a map and
// match rows by description, after which the codes must agree. A table absent from the map drops
// the comparisons that need it.
void check_rows(const TableRule& rule, const std::vector<Row>& rows, Report& report) {
    const std::string& file = rule.name;
    // The capacity includes an end slot, so a capacity of 273 admits 272 rows; the row at index
    // 272 is the first too many and gives the report its line.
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
        // The sign of code_width picks the test: 2 demands exactly two characters, -6 accepts up
        // to six, and 0 leaves the width to the general limit of 9 below.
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
        // front() and back() below need a character, so an empty description ends its tests here.
        // It also stays out of texts, so two empty rows are not called duplicates.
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
        // A question mark is accepted at position 0 and nowhere else: "WHO?" fails in the first
        // branch, "? WHICH?" in the second, which searches from position 1.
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
    // Rows are counted by their leading "?", whatever follows it, so a misspelled free entry still
    // counts and is reported for its wording alone.
    if (rule.free_entry && free_rows != 1) {
        report.add(file, 0, "needs exactly one free-entry row \"? NOT LISTED\"");
    }
    // The lookups take the first description that begins with an answer: a row that is
    // the beginning of an earlier row would never be found.
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            const std::string& a = rows[i].text;
            const std::string& b = rows[j].text;
            // Equal texts are left to the duplicate test, hence the strict size comparison. After
            // an earlier "NURSING (BS)", a later "NURSING" is reported. The opposite order passes,
            // because the shorter row does not begin with the longer answer.
            if (!b.empty() && a.size() > b.size() && starts_with(a, b)) {
                report.add(file, rows[j].line,
                           in_quotes(b) + " is the beginning of the earlier row on line " +
                               std::to_string(rows[i].line) + " and would never be found");
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// The member order matters: rows are built by position from the quoted parts as they stand on the
// line.
struct CampusTableRow {
    std::string code, term_table, name;
    int line = 0;
};

// Reads the table as text and cuts out the quoted parts; path is opened, shown is the name used in
// reports. An unreadable file yields no rows, so the caller's count checks report as well. A
// malformed line is reported and left out.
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
        // After three parts, at stands behind the last closing quote, so the rest of the trimmed
        // line must be exactly "},". A fourth part, a missing comma or a comment after the row
        // fails here.
        if (parts.size() != 3 || !starts_with(t, "{") || t.substr(at) != "},") {
            report.add(shown, line.number, "row not in the form {\"NN\", \"TERM_XXX\", \"NAME\"},");
            continue;
        }
        rows.push_back({parts[0], parts[1], parts[2], line.number});
    }
    return rows;
}

}  // namespace

// Checks the campus list alone, then compares it with the built-in table in both directions: a
// table row needs its campus, and a campus needs exactly one table row.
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
        // Adds 1 for a row with another text. With 21 distinct campuses that gives 20; if two of
        // the 21 share a text, both get 19 and are reported.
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
        // A right name and code can still stand in the wrong place, so the position is compared
        // too. The bound keeps surplus table rows from reading past the end of campus.
        if (i < campus.size() && campus[i].text != t.name) {
            report.add(shown, t.line, "rows are not in the order of CAMPUS.TXT");
        }
    }
    // 14 + 6 + 1 = 21, the row count wanted above. A row with an unknown term system is in none of
    // the counters, so in a table of 21 rows it shows up here too.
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

// Takes the file names from the campus codes: code 01 leads to 01.TXT. The general row rules run
// first, then those for majors. A table that does not load is passed over, while a loaded one
// without rows is reported.
void check_majors(const std::string& folder, const std::vector<Row>& campus, Report& report) {
    // Room for 272 majors and the end slot, descriptions of at most 45 characters, codes of at
    // most 6. free_entry stays false, so a row beginning with "?" is a violation.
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
            // The flags are equal when both marks are present or both are absent, so one test
            // catches either case.
            if (ba == bs) {
                report.add(r.name, row.line,
                           "major must carry exactly one of \"(BA)\" and \"(BS)\"");
            }
        }
    }
}

// Tests the year that ends a term in the TERM_ tables, then compares two TRM_ tables with
// TRM_QUA.TXT as the reference. Without the reference the second part does not run.
void check_terms(const std::map<std::string, std::vector<Row>>& tables, Report& report) {
    for (const char* name : {"TERM_SEM.TXT", "TERM_QUA.TXT", "TERM_414.TXT"}) {
        const auto it = tables.find(name);
        if (it == tables.end()) continue;
        for (const auto& row : it->second) {
            const std::string& t = row.text;
            // The size test comes first because size() - 4 would wrap around for a shorter text.
            // "FALL 96" fails, as its last four characters are "L 96".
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

// Ties EOP_OVK.TXT to CAMPUS.TXT and EOP_CC.TXT to CC.TXT, then looks for the campuses in CC.TXT.
// The first comparison does not need CC.TXT, so it stands before the return taken when that table
// is absent.
void check_colleges(const std::map<std::string, std::vector<Row>>& tables, Report& report) {
    const auto campus = tables.find("CAMPUS.TXT");
    const auto eop = tables.find("EOP_OVK.TXT");
    if (campus != tables.end() && eop != tables.end()) {
        if (eop->second.size() > 19) report.add("EOP_OVK.TXT", 0, "more than 19 campuses");
        for (const auto& row : eop->second) {
            const Row* c = find_text(campus->second, row.text);
            if (!c) {
                // Four zeros before a two-digit campus code make six characters: campus 07 is
                // written 000007 here.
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
            // Names longer than 25 characters are exempt. The report concerns the whole file, as a
            // missing row has no line.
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
        // Sorting makes neighbours enough: if "ALPINE" begins "ALPINE WEST", whatever sorts
        // between them begins with "ALPINE" as well, so the row right after it gives it away.
        // Pointers are sorted so that the table itself keeps its order.
        if (starts_with(sorted[i]->text, sorted[i - 1]->text)) {
            report.add("CC.TXT", sorted[i]->line,
                       in_quotes(sorted[i - 1]->text) + " (line " +
                           std::to_string(sorted[i - 1]->line) +
                           ") is a beginning of this college");
        }
    }
}

// A single controlling text is the whole rule here; general row rules are left to check_rows.
void check_states(const std::vector<Row>& rows, Report& report) {
    check_controlling("STATE.TXT", rows, "LORVANE", report);
}

}  // namespace datatools
