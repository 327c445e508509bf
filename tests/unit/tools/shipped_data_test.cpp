// SPDX-License-Identifier: MIT
// The shipped data as the program reads it: through the text-mode file layer, a line at
// a time into the loaders' 512-byte buffer, and the built-in campus table compiled in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace {

struct BuiltInCampus {
    const char* code;
    const char* term_table;
    const char* name;
};

const BuiltInCampus built_in_campuses[] = {
#include "tables/campus_table.inc"
};

std::string on_diskette(const char* name) {
    return std::string(VANTOLY_DISKETTE) + "/" + name;
}

// Reads a file as the table loaders do: 512-byte lines, each with its line end, which the
// loader cuts off. A line that does not end in a line end would lose a real character.
std::vector<std::string> loader_lines(const char* name) {
    TextFile file;
    EXPECT_TRUE(file.open(on_diskette(name))) << name;
    std::vector<std::string> lines;
    char buffer[512];
    while (file.read_line(buffer, sizeof buffer)) {
        const std::size_t length = std::strlen(buffer);
        EXPECT_GT(length, 0u);
        EXPECT_EQ(buffer[length - 1], '\n') << name << " line " << lines.size() + 1;
        lines.emplace_back(buffer, length - 1);
    }
    return lines;
}

TEST(ShippedData, BuiltInCampusTableMatchesCampusList) {
    const auto lines = loader_lines("CAMPUS.TXT");
    ASSERT_EQ(std::size(built_in_campuses), 21u);
    ASSERT_EQ(lines.size(), 21u);
    int semester = 0, quarter = 0, other = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto colon = lines[i].find(':');
        ASSERT_NE(colon, std::string::npos);
        EXPECT_EQ(lines[i].substr(0, colon), built_in_campuses[i].code);
        EXPECT_EQ(lines[i].substr(colon + 1), built_in_campuses[i].name);
        const std::string key = built_in_campuses[i].term_table;
        semester += key == "TERM_SEM";
        quarter += key == "TERM_QUA";
        other += key == "TERM_414";
        // Each campus's majors file is named for its code.
        EXPECT_TRUE(
            file_exists(on_diskette((std::string(built_in_campuses[i].code) + ".TXT").c_str())));
    }
    EXPECT_EQ(semester, 14);
    EXPECT_EQ(quarter, 6);
    EXPECT_EQ(other, 1);
}

TEST(ShippedData, EveryTableLineEndsWithinTheReadBuffer) {
    const char* tables[] = {
        "INCOMED.TXT",  "INCOMEI.TXT",  "PARENTS.TXT", "CAMPUS.TXT",  "ETHNIC.TXT",  "TERM_SEM.TXT",
        "TERM_QUA.TXT", "TERM_414.TXT", "TRM_SEM.TXT", "TRM_QUA.TXT", "TRM_414.TXT", "CITIZEN.TXT",
        "CRED.TXT",     "STULEVEL.TXT", "COUNTY.TXT",  "CITY.TXT",    "STATE.TXT",   "COUNTRY.TXT",
        "CRED_CD.TXT",  "EOP_OVK.TXT",  "EOP_CC.TXT",  "CC.TXT",      "SDEGREE.TXT", "HS.TXT",
        "FEE1.TBL",     "FEE2.TBL"};
    for (const char* table : tables) {
        const auto lines = loader_lines(table);
        EXPECT_FALSE(lines.empty()) << table;
        for (const auto& line : lines) EXPECT_NE(line.find(':'), std::string::npos) << table;
    }
}

TEST(ShippedData, HintLinesSitAtTheirCategories) {
    // Category c is entry c % 100 of group c / 100; "NULL" ends a group.
    std::vector<std::vector<std::string>> groups(1);
    for (const auto& line : loader_lines("helpline.txt")) {
        if (line.rfind("NULL", 0) == 0) {
            groups.emplace_back();
        } else {
            groups.back().push_back(line);
        }
    }
    ASSERT_EQ(groups.size(), 11u);  // groups 0 to 10
    auto hint = [&](int category) { return groups[category / 100][category % 100]; };
    EXPECT_NE(hint(1).find("campus"), std::string::npos);
    EXPECT_TRUE(hint(3).empty());
    EXPECT_NE(hint(104).find("Social Security"), std::string::npos);
    EXPECT_TRUE(hint(214).empty());
    EXPECT_NE(hint(245).find("born in Lorvane"), std::string::npos);
    EXPECT_TRUE(groups[6].empty());
    EXPECT_TRUE(groups[7].empty());
    EXPECT_NE(hint(800).find("college"), std::string::npos);
    EXPECT_TRUE(hint(901).empty());
    EXPECT_NE(hint(1002).find("signature"), std::string::npos);
}

TEST(ShippedData, DirectoryRecordsHaveTheirFixedSizes) {
    const auto index = read_text_file(on_diskette("hsnames.inx"));
    const auto names = read_text_file(on_diskette("hsnames.dat"));
    ASSERT_TRUE(index && names);
    // Text mode changes nothing in them: no CR, no Ctrl-Z.
    EXPECT_EQ(index->size(), 681u * 30u);
    EXPECT_EQ(names->size() % 32u, 0u);
    EXPECT_EQ(index->substr(28, 2), " \n");
}

}  // namespace
