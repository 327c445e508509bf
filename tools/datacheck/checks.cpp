// SPDX-License-Identifier: MIT
// The rules of the program diskette's files. Each reader of these files drops the last
// character of every line, compares descriptions exactly, takes the first row that begins
// with an answer and holds a fixed number of rows; the rules below keep the data within
// what those readers can handle.
// Each family of checks is a file of its own (check_support.hpp lists them); this one
// runs them all over a folder.
#include "checks.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check_support.hpp"
#include "text_file.hpp"

namespace datatools {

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
