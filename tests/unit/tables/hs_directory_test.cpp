// SPDX-License-Identifier: MIT
// The high-school directory search over a seven-city fixture directory.
#include "tables/hs_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../screens/adaptive_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "screens/choose_from_table.h"
#include "storage/application_record.h"

namespace fs = std::filesystem;

namespace {

// Runs a test inside a folder (the directory files are opened by plain names).
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

const fs::path fixture_dir = fs::path(VANTOLY_FIXTURES) / "hs";

std::vector<std::string> rows_of(const CodeTable& t) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < t.capacity && t.row(i) != nullptr; ++i) rows.emplace_back(t.row(i));
    return rows;
}

std::string padded(std::string s) {
    s.resize(hs_name_length, ' ');
    return s;
}

class HsDirectoryTest : public AdaptiveTest {
  protected:
    void SetUp() override {
        AdaptiveTest::SetUp();
        reset_hs_directory();
    }
    void TearDown() override {
        reset_hs_directory();
        AdaptiveTest::TearDown();
    }
    // A search as the name field's hook makes it, for a city answer of 20 characters.
    std::vector<std::string> search(const char* city) {
        std::string answer = city;
        answer.resize(20, ' ');
        set_text(app.hs_city, answer);
        find_high_school(hs_results, app.hs_city, app.hs_city_not_listed != 0);
        return rows_of(hs_results);
    }
    std::uint64_t opens() const { return file_stats().opens; }
};

struct CityCase {
    const char* city;
    std::vector<std::string> schools;
};

TEST_F(HsDirectoryTest, FindsTheSchoolsOfEachCityByItsWholeName) {
    const CityCase cases[] = {
        {"ALDER", {padded("ALDER HIGH SCHOOL"), padded("ALDER ACADEMY")}},  // first record
        {"BAYSIDE",                                                         // middle record
         {padded("BAYSIDE HIGH SCHOOL"), padded("BAYSIDE PREPARATORY"), padded("? NOT LISTED")}},
        {"ZENO", {padded("ZENO HIGH SCHOOL")}},    // last record; its range runs past the file
        {"CEDAR", {padded("CEDAR HIGH SCHOOL")}},  // first = last
        {"BAY", {padded("BAY HIGH SCHOOL"), padded("BAY CHRISTIAN SCHOOL")}},  // BAYSIDE met first
        {"MAPLE", {}},                                                         // not in the index
        {"BA", {}},  // only the beginning of two cities
        {"", {}},    // no city at all
    };
    InFolder in(fixture_dir);
    for (const CityCase& c : cases) {
        reset_hs_directory();
        EXPECT_EQ(search(c.city), c.schools) << c.city;
        EXPECT_FALSE(window_open()) << c.city;
    }
}

TEST_F(HsDirectoryTest, TheSameCitySearchedAgainKeepsTheResultsFromTheThirdTimeOn) {
    InFolder in(fixture_dir);
    const std::uint64_t start = opens();
    search("OAK");
    EXPECT_EQ(opens(), start + 2);
    // The first search kept the city with its trailing blanks, so the second runs
    // again; from then on the results stand.
    search("OAK");
    EXPECT_EQ(opens(), start + 4);
    EXPECT_EQ(search("OAK"), std::vector<std::string>{padded("OAK HIGH SCHOOL")});
    EXPECT_EQ(opens(), start + 4);
    EXPECT_STREQ(last_hs_search, "OAK");
}

TEST_F(HsDirectoryTest, ACityThatBeginsWithThePreviousOneIsSearchedForItself) {
    InFolder in(fixture_dir);
    search("BAY");
    search("BAY");
    EXPECT_EQ(search("BAYSIDE").front(), padded("BAYSIDE HIGH SCHOOL"));
    EXPECT_EQ(search("BAY").front(), padded("BAY HIGH SCHOOL"));
}

TEST_F(HsDirectoryTest, ACityTypedAsNotListedHasOnlyTheFreeEntryRow) {
    InFolder in(fixture_dir);
    search("ALDER");
    app.hs_city_not_listed = 1;
    EXPECT_EQ(search("ALDER"), std::vector<std::string>{"? NOT LISTED"});
    EXPECT_EQ(search("SOMEWHERE ELSE"), std::vector<std::string>{"? NOT LISTED"});
    // Chosen from the list again, the same city has its schools back.
    app.hs_city_not_listed = 0;
    EXPECT_EQ(search("SOMEWHERE ELSE"), std::vector<std::string>{});
    EXPECT_EQ(search("ALDER").size(), 2u);
}

TEST_F(HsDirectoryTest, AMissingFileIsReportedOnTheConsoleAndLeavesTheResults) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantoly_hs_missing_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        InFolder in(fixture_dir);
        search("CEDAR");
    }
    struct Case {
        bool index, names;
        const char* message;
    };
    for (const Case& c : {Case{false, true, "error opening hs.inx\n"},
                          Case{true, false, "error opening hs.dat\n"}}) {
        fs::remove(dir / "hsnames.inx");
        fs::remove(dir / "hsnames.dat");
        if (c.index) fs::copy_file(fixture_dir / "hsnames.inx", dir / "hsnames.inx");
        if (c.names) fs::copy_file(fixture_dir / "hsnames.dat", dir / "hsnames.dat");
        InFolder in(dir);
        testing::internal::CaptureStdout();
        const auto rows = search(c.index ? "OAK" : "ALDER");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(rows, std::vector<std::string>{padded("CEDAR HIGH SCHOOL")});
        EXPECT_FALSE(window_open());
    }
    fs::remove_all(dir);
}

// A directory written on the spot: one city whose range is longer than a search
// holds, the names file shorter than the range, and an index cut short.
TEST_F(HsDirectoryTest, ALongRangeStopsAtTheTablesCapacityAndAShortIndexIsReadAsItIs) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantoly_hs_long_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream inx(dir / "hsnames.inx", std::ios::binary);
        inx << "BIG                 00000299\r\n";
        inx << "SMALL               02000200";  // the last record without its line end
        std::ofstream dat(dir / "hsnames.dat", std::ios::binary);
        for (int i = 0; i < 250; ++i) {
            std::string name = "SCHOOL " + std::to_string(i);
            name.resize(hs_name_length, ' ');
            dat << name << "\r\n";
        }
    }
    InFolder in(dir);
    const auto big = search("BIG");
    ASSERT_EQ(big.size(), hs_results_capacity - 1);
    EXPECT_EQ(big.back(), padded("SCHOOL 168"));
    EXPECT_EQ(search("SMALL"), std::vector<std::string>{padded("SCHOOL 200")});
    fs::remove_all(dir);
}

TEST_F(HsDirectoryTest, TheShippedDirectoryIsSearchedWithoutReadingTheIndexWhole) {
    InFolder in(VANTOLY_DISKETTE);
    const FileStats before = file_stats();
    const auto rows = search("CAKEDITH");
    const FileStats after = file_stats();
    EXPECT_EQ(rows.size(), 169u);
    // At most ten index records, then one record per school.
    EXPECT_LE(after.reads - before.reads, 10u + 169u);
    // The town with one school offers the free-entry row too.
    EXPECT_EQ(search("THEMENNA"),
              (std::vector<std::string>{padded("THEMENNA HIGH SCHOOL"), padded("? NOT LISTED")}));
}

}  // namespace
