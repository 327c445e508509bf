// SPDX-License-Identifier: MIT
// The code table loader (file order, line ends, limits, odd bytes, reloads, the
// error box) and the two lookups.
#include "tables/code_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../test_support.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "tables/tables.h"

namespace {

const std::string fixtures = VANTOLY_FIXTURES "/tables/";

std::vector<std::string> rows_of(const CodeTable& t) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < t.rows(); ++i) out.emplace_back(t.row(i));
    return out;
}

std::string write_temp(const std::string& bytes) {
    char path[] = "/tmp/vantoly_table_XXXXXX";
    int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return path;
}

// Fills a table with rows, as a loaded file would.
void fill(CodeTable& t, const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& r : rows) text += "00:" + r + "\n";
    std::string path = write_temp(text);
    load_code_table(t, path.c_str());
    std::remove(path.c_str());
}

class CodeTableTest : public FormsTest {};

}  // namespace

TEST_F(CodeTableTest, LoadsDescriptionsInFileOrderWithoutCodesOrLineEnds) {
    CodeTable t(10);
    load_code_table(t, (fixtures + "counties_crlf.txt").c_str());
    // CR LF is one line end; the line without a colon is no row; a code with
    // nothing after its colon is an empty description; only the first colon counts.
    EXPECT_EQ(rows_of(t), (std::vector<std::string>{"ALAMEDA", "ALPINE   ", "", "SAN LUIS OBISPO",
                                                    "RATIO 1:2"}));
    EXPECT_EQ(t.row(5), nullptr);
}

TEST_F(CodeTableTest, StopsOneRowShortOfItsCapacity) {
    CodeTable t(4);
    load_code_table(t, (fixtures + "six_rows.txt").c_str());
    EXPECT_EQ(rows_of(t), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(t.row(3), nullptr);  // the slot that ends the table stays empty
}

TEST_F(CodeTableTest, ReloadShowsOnlyTheNewRows) {
    CodeTable t(10);
    load_code_table(t, (fixtures + "six_rows.txt").c_str());
    load_code_table(t, (fixtures + "two_rows.txt").c_str());
    EXPECT_EQ(rows_of(t), (std::vector<std::string>{"NEW ONE", "NEW TWO"}));
    for (std::size_t i = 2; i < t.capacity; ++i) EXPECT_EQ(t.row(i), nullptr) << i;
}

// What a pick list of the table reads: the rows ended by a null pointer, their
// number and the longest row, right after a load, a reload with other rows, a
// clear, and after a lookup has cut a row's trailing blanks.
TEST_F(CodeTableTest, PickListViewFollowsLoadReloadClearAndTrimming) {
    auto view_of = [](const CodeTable& t) {
        std::vector<std::string> out;
        for (const char* const* p = t.pick_items(); *p != nullptr; ++p) out.emplace_back(*p);
        EXPECT_EQ(out.size(), t.pick_count());
        return out;
    };
    CodeTable t(10);
    EXPECT_EQ(t.pick_count(), 0u);
    EXPECT_EQ(t.longest_row(), 0u);

    load_code_table(t, (fixtures + "six_rows.txt").c_str());
    EXPECT_EQ(view_of(t), rows_of(t));
    EXPECT_EQ(t.pick_count(), 6u);
    EXPECT_EQ(t.longest_row(), 5u);  // THREE

    load_code_table(t, (fixtures + "two_rows.txt").c_str());
    EXPECT_EQ(view_of(t), (std::vector<std::string>{"NEW ONE", "NEW TWO"}));
    EXPECT_EQ(t.longest_row(), 7u);

    std::string path = write_temp("1:A\n2:A MUCH LONGER ROW    \n3:BB\n");
    load_code_table(t, path.c_str());
    std::remove(path.c_str());
    EXPECT_EQ(t.pick_count(), 3u);
    EXPECT_EQ(t.longest_row(), 21u);  // the trailing blanks count until they are cut
    char text[] = "BB";
    EXPECT_FALSE(not_in_table(text, t));  // compares (and trims) every row up to BB
    EXPECT_EQ(view_of(t), (std::vector<std::string>{"A", "A MUCH LONGER ROW", "BB"}));
    EXPECT_EQ(t.longest_row(), 17u);

    clear_code_table(t, t.capacity);
    EXPECT_EQ(t.pick_count(), 0u);
    EXPECT_EQ(t.longest_row(), 0u);
    EXPECT_EQ(t.pick_items()[0], nullptr);
}

TEST_F(CodeTableTest, OddBytesAreKeptAndCtrlZEndsTheFile) {
    CodeTable t(10);
    load_code_table(t, (fixtures + "binary.txt").c_str());
    EXPECT_EQ(rows_of(t),
              (std::vector<std::string>{"\x01\x02\xb3\xc4\xff", "BEFORE", "\x07\x1b[2J", "LAST"}));
}

TEST_F(CodeTableTest, LastLineWithoutLineEndKeepsItsLastCharacter) {
    CodeTable t(5);
    load_code_table(t, (fixtures + "no_final_line_end.txt").c_str());
    EXPECT_EQ(rows_of(t), (std::vector<std::string>{"FIRST", "NO LINE END"}));
}

TEST_F(CodeTableTest, LongLinesAreReadInPiecesOfAtMost511Characters) {
    // A 1200-character description: the first piece holds the code and the first
    // 508 characters, the second piece has no colon and is no row, the third piece
    // holds a colon of its own and becomes a row.
    std::string description(1200, 'X');
    description[600] = 'Y';
    description[1100] = ':';
    std::string path = write_temp("01:" + description + "\n02:SHORT\n");
    CodeTable t(10);
    load_code_table(t, path.c_str());
    std::remove(path.c_str());
    ASSERT_EQ(t.rows(), 3u);
    EXPECT_EQ(std::string(t.row(0)), std::string(508, 'X'));
    EXPECT_EQ(std::string(t.row(1)), std::string(99, 'X'));
    EXPECT_EQ(std::string(t.row(2)), "SHORT");
}

TEST_F(CodeTableTest, MissingFileShowsTheErrorBoxOnceAndKeepsTheTable) {
    CodeTable t(5);
    load_code_table(t, (fixtures + "two_rows.txt").c_str());
    for (auto& row : screen().cells)
        for (auto& cell : row) cell = Cell{'z', 0x1E};
    const Screen before = screen();

    // While the box waits for its key it names the file.
    install_keys({});
    EXPECT_THROW(load_code_table(t, "NOSUCH.TXT"), InputEnded);
    EXPECT_EQ(screen_text(11, 25, 33), "    Error reading data table.    ");
    EXPECT_EQ(screen_text(12, 25, 33), "           NOSUCH.TXT            ");
    EXPECT_EQ(screen_text(13, 25, 33), "         (Press any key)         ");
    EXPECT_EQ(screen().get(10, 24).ch, 0xDA);
    EXPECT_EQ(screen().get(11, 30).attr, 52);
    EXPECT_EQ(screen().get(15, 26).attr, 0x07);  // the shadow below the box
    EXPECT_EQ(screen().get(15, 26).ch, 'z');
    EXPECT_EQ(screen().get(15, 25).attr, 0x1E);
    reset_windows();
    screen() = before;

    // A key typed ahead does not close it: it waits for a key of its own.
    auto& keys = install_keys({key::enter});
    push_key('x');
    load_code_table(t, "NOSUCH.TXT");
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(keys.bells(), 1);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(rows_of(t), (std::vector<std::string>{"NEW ONE", "NEW TWO"}));
    EXPECT_TRUE(screen().cells == before.cells);
}

TEST_F(CodeTableTest, ClearEmptiesEverySlot) {
    CodeTable t(5);
    fill(t, {"A", "B", "C"});
    clear_code_table(t, t.capacity);
    EXPECT_EQ(t.rows(), 0u);
    for (std::size_t i = 0; i < t.capacity; ++i) EXPECT_EQ(t.row(i), nullptr);
    clear_code_table(t, 1000);  // a capacity beyond the table's own is cut to it
}

TEST_F(CodeTableTest, NotInTableComparesExactlyAfterCuttingTrailingBlanks) {
    CodeTable t(6);
    fill(t, {"LORVANE   ", "U.S. CITIZEN", "", "NEW YORK"});
    struct Case {
        const char* text;
        bool absent;
    } cases[] = {
        {"LORVANE", false},      {"LORVANE        ", false},
        {"U.S. CITIZEN", false}, {"", false},
        {"   ", false},          {"LORV", true},
        {"lorvane", true},       {"LORVANE X", true},
        {"NEW YORK CITY", true}, {" LORVANE", true},
    };
    for (const auto& c : cases) {
        char text[40];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(not_in_table(text, t), c.absent) << '"' << c.text << '"';
    }
    // Both the text and the rows compared lose their trailing blanks.
    char text[] = "NEW YORK  ";
    EXPECT_FALSE(not_in_table(text, t));
    EXPECT_STREQ(text, "NEW YORK");
    EXPECT_STREQ(t.row(0), "LORVANE");
}

TEST_F(CodeTableTest, NotInTableOnAnEmptyTableFindsNothing) {
    CodeTable t(3);
    char text[] = "ANYTHING";
    EXPECT_TRUE(not_in_table(text, t));
    EXPECT_TRUE(not_in_table_prefix("ANYTHING", t, 25));
}

TEST_F(CodeTableTest, NotInTablePrefixComparesOverTheRowAtMostNCharacters) {
    CodeTable t(6);
    fill(t, {"SAN MATEO COLLEGE", "FOOTHILL", "?NOT LISTED"});
    struct Case {
        const char* text;
        std::size_t n;
        bool absent;
    } cases[] = {
        {"SAN MATEO COLLEGE        ", 25, false},  // the description and blanks
        {"SAN MATEO COLLEGE", 25, false},
        {"SAN MATEO COLLEGE OF ART", 25, false},  // longer than the row
        {"SAN MATEO COLL", 25, true},             // shorter than the row
        {"SAN MATEO CXXXXXX", 9, false},          // n shorter than the row
        {"SAN MATEO CXXXXXX", 12, true},
        {"FOOTHILL DE ANZA", 25, false},
        {"foothill", 25, true},
        {"?NOT LISTED", 25, false},
        {"DE ANZA", 25, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(not_in_table_prefix(c.text, t, c.n), c.absent) << c.text << " n=" << c.n;
}

TEST_F(CodeTableTest, NotInTablePrefixDoesNotLetAnEmptyRowMatchEveryText) {
    CodeTable t(4);
    fill(t, {"", "CABRILLO"});
    EXPECT_TRUE(not_in_table_prefix("DE ANZA", t, 25));
    EXPECT_FALSE(not_in_table_prefix("CABRILLO", t, 25));
    EXPECT_FALSE(not_in_table_prefix("", t, 25));
}

TEST(Tables, StartUpLoadsEveryFileInOrderWithItsCapacity) {
    struct Expected {
        const char* file;
        std::size_t capacity;
    } expected[] = {
        {"INCOMED.TXT", 8},  {"INCOMEI.TXT", 9},   {"PARENTS.TXT", 8},  {"CAMPUS.TXT", 22},
        {"ETHNIC.TXT", 27},  {"TERM_SEM.TXT", 3},  {"TERM_QUA.TXT", 5}, {"TERM_414.TXT", 4},
        {"TRM_SEM.TXT", 3},  {"TRM_QUA.TXT", 5},   {"TRM_414.TXT", 4},  {"CITIZEN.TXT", 8},
        {"CRED.TXT", 8},     {"STULEVEL.TXT", 7},  {"COUNTY.TXT", 59},  {"CITY.TXT", 690},
        {"STATE.TXT", 62},   {"COUNTRY.TXT", 202}, {"CRED_CD.TXT", 26}, {"EOP_OVK.TXT", 20},
        {"EOP_CC.TXT", 108}, {"CC.TXT", 576},      {"SDEGREE.TXT", 6},
    };
    auto files = startup_table_files();
    ASSERT_EQ(files.size(), std::size(expected));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_STREQ(files[i].file_name, expected[i].file) << i;
        EXPECT_EQ(files[i].table->capacity, expected[i].capacity) << expected[i].file;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(files[i].table, files[j].table);
    }
    EXPECT_EQ(majors_table.capacity, 273u);
    EXPECT_EQ(altcamp_table.capacity, 21u);
}
