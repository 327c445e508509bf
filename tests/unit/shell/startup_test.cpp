// SPDX-License-Identifier: MIT
// Start-up: the banner, the diskette mark (and the run that ends when it cannot be
// written), the tables with an error box for each missing file, the hot keys.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../screens/adaptive_support.h"
#include "../test_support.h"
#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "screens/run_state.h"
#include "shell/program_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace fs = std::filesystem;

namespace {

const std::string banner = "OVK Electronic Application\nVersion: 2.00\n";

void clear_all_tables() {
    for (const auto& t : startup_table_files()) clear_code_table(*t.table, t.table->capacity);
}

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test runs in a folder of its own, which is the current drive's folder.
class StartUpTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        reset_program_state();
        clear_all_tables();
        old_cwd_ = fs::current_path();
        char dir[] = "/tmp/vantoly_startup_XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        fs::current_path(dir_);
        set_current_drive(drive_a);
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
        set_current_drive(drive_a);
        clear_all_tables();
        reset_program_state();
        FormsTest::TearDown();
    }
    // Every table file, each with one row naming its file, the two fee tables and
    // the hint file.
    void write_tables() {
        for (const auto& t : startup_table_files())
            std::ofstream(dir_ / t.file_name) << "01:ROW OF " << t.file_name << "\n";
        std::ofstream(dir_ / "FEE1.TBL") << "1:9800\n";
        std::ofstream(dir_ / "FEE2.TBL") << "2:17200\n";
        std::ofstream(dir_ / "helpline.txt") << "a hint\n";
    }
    // Runs start-up and returns what it wrote on the console.
    std::string run_start_up(bool& result) {
        testing::internal::CaptureStdout();
        try {
            result = start_up();
        } catch (...) {
            testing::internal::GetCapturedStdout();
            throw;
        }
        return testing::internal::GetCapturedStdout();
    }
    fs::path dir_;
    fs::path old_cwd_;
};

}  // namespace

TEST_F(StartUpTest, FromDriveAWritesTheMarkAndLoadsEveryTable) {
    write_tables();
    bool ok = false;
    EXPECT_EQ(run_start_up(ok), banner);
    ASSERT_TRUE(ok);
    std::string mark = read_bytes(dir_ / "DISKETTE.MRK");
    ASSERT_EQ(mark.size(), 2u);
    const unsigned value = static_cast<unsigned char>(mark[0]) |
                           static_cast<unsigned>(static_cast<unsigned char>(mark[1])) << 8;
    EXPECT_LT(value, 100u);
    EXPECT_EQ(value, diskette_mark);
    EXPECT_EQ(program_drive, drive_a);
    for (const auto& t : startup_table_files()) {
        ASSERT_EQ(t.table->rows(), 1u) << t.file_name;
        EXPECT_EQ(std::string(t.table->row(0)), std::string("ROW OF ") + t.file_name);
    }
    // The "Initializing.." window is gone, the screen is clear and the cursor shown.
    EXPECT_FALSE(window_open());
    EXPECT_EQ(screen_text(11, 0, 80), std::string(80, ' '));
    EXPECT_NE(screen().cursor_shape, CursorShape::hidden);
    // Nothing but the mark was written beside the tables, the fee tables and the
    // hints.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              static_cast<long>(startup_table_files().size()) + 4);
}

TEST_F(StartUpTest, ReplacesAnOldMark) {
    write_tables();
    std::ofstream(dir_ / "DISKETTE.MRK") << "an old, longer mark";
    bool ok = false;
    run_start_up(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_bytes(dir_ / "DISKETTE.MRK").size(), 2u);
}

TEST_F(StartUpTest, FromDriveBRemembersDriveB) {
    write_tables();
    set_current_drive(drive_b);
    bool ok = false;
    run_start_up(ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(fs::exists(dir_ / "DISKETTE.MRK"));
    EXPECT_EQ(program_drive, drive_b);
}

TEST_F(StartUpTest, FromTheHardDiskWritesNoMark) {
    write_tables();
    set_current_drive(drive_c);
    bool ok = false;
    run_start_up(ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(fs::exists(dir_ / "DISKETTE.MRK"));
    EXPECT_EQ(program_drive, 0);
    EXPECT_EQ(diskette_mark, 0);
}

TEST_F(StartUpTest, AMarkThatCannotBeWrittenEndsStartUpBeforeAnythingElse) {
    write_tables();
    fs::create_directory(dir_ / "DISKETTE.MRK");  // creating the file fails, even for root
    bool ok = true;
    EXPECT_EQ(run_start_up(ok), banner +
                                    "\a\n\nError:\n\n   Cannot write to the floppy drive!\n"
                                    "     (it may be write protected)\n");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fs::is_directory(dir_ / "DISKETTE.MRK"));
    EXPECT_FALSE(window_open());
    EXPECT_TRUE(screen().cells == Screen{}.cells);
    EXPECT_EQ(campus_table.rows(), 0u);
    auto& keys = install_keys({key::f2});
    EXPECT_EQ(get_key(), key::f2);  // not bound
    EXPECT_EQ(keys.bells(), 0);
    EXPECT_EQ(program_drive, 0);
    // No half-written mark is left behind: the tables, the two fee tables, the
    // hints and the mark's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              static_cast<long>(startup_table_files().size()) + 4);
}

TEST_F(StartUpTest, EachMissingTableShowsItsErrorBoxOnceAndStartUpGoesOn) {
    write_tables();
    fs::remove(dir_ / "CITY.TXT");
    fs::remove(dir_ / "SDEGREE.TXT");
    bool ok = false;

    // The first box names CITY.TXT, over the "Initializing.." window.
    install_keys({});
    EXPECT_THROW(run_start_up(ok), InputEnded);
    EXPECT_EQ(screen_text(12, 25, 33), "            CITY.TXT             ");
    EXPECT_EQ(screen().get(9, 21).ch, 0xDA);
    EXPECT_EQ(screen().get(9, 21).attr, 47);
    EXPECT_EQ(county_table.rows(), 1u);  // the tables before it are loaded
    EXPECT_EQ(state_table.rows(), 0u);

    // One key later the box names SDEGREE.TXT.
    reset_forms();
    clear_all_tables();
    install_keys({key::enter});
    EXPECT_THROW(run_start_up(ok), InputEnded);
    EXPECT_EQ(screen_text(12, 25, 33), "           SDEGREE.TXT           ");
    EXPECT_EQ(cc_table.rows(), 1u);

    // With a key for each box, start-up ends with every table that exists loaded.
    reset_forms();
    clear_all_tables();
    auto& keys = install_keys({key::enter, key::enter});
    run_start_up(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(keys.bells(), 2);
    EXPECT_EQ(city_table.rows(), 0u);
    EXPECT_EQ(sdegree_table.rows(), 0u);
    EXPECT_EQ(state_table.rows(), 1u);
    EXPECT_FALSE(window_open());
}

TEST_F(StartUpTest, F2OpensTheListOfACodedFieldAndOnlyRingsInAnyOther) {
    write_tables();
    bool ok = false;
    run_start_up(ok);
    ASSERT_TRUE(ok);
    struct Case {
        HelpCategory help;
        bool has_list;
    } cases[] = {
        {202, true},     // the county
        {8003, true},    // a college of the colleges-attended grid
        {9010, true},    // a college of the planned courses
        {108, false},    // the street
        {100, false},    // the last name
        {10000, false},  // a college-preparatory course
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        open_window(0, 0, 24, 79, border_none, 27, 27);
        char answer[6] = "AB";
        EXPECT_EQ(form_begin(112, 15), FormResult::done);
        EXPECT_EQ(form_field(5, 10, answer, "?????", 'U', 1, nullptr, c.help), FormResult::done);
        EXPECT_EQ(field_rules(rules_of_category(c.help)), FormResult::done);
        // F2, then '?' and 'x' typed as characters, and Enter.
        HeadlessBackend& b = install_keys({key::f2, 0x003F, 'x', key::enter});
        EXPECT_EQ(form_read(), FormResult::done);
        close_window();
        // With a list F2 typed '?' and Enter, which accepts this one-field form (it
        // has no check). Without one it rang the bell and typed nothing, and the '?'
        // typed as a character went into the field as ever.
        EXPECT_EQ(b.bells(), c.has_list ? 0 : 1);
        EXPECT_STREQ(answer, c.has_list ? "?B   " : "?X   ");  // upper-cased
        EXPECT_EQ(b.keys_left(), c.has_list ? 3u : 0u);
    }
}

TEST_F(StartUpTest, HotKeysTypeForThePickListAndAskForARowDeletion) {
    write_tables();
    bool ok = false;
    run_start_up(ok);
    ASSERT_TRUE(ok);

    // F2 outside any field has no list to open: it only rings and types nothing. F1
    // goes to the help viewer, whose message (no category) takes one key.
    const std::uint32_t bells = platform_bell_count();
    install_keys({key::f2, key::f1, 'k', 'a'});
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(platform_bell_count(), bells + 1);

    // Ctrl-K outside any form: the request with category 0, and Esc to end the form.
    install_keys({key::ctrl_k});
    EXPECT_EQ(get_key(), key::esc);
    EXPECT_TRUE(row_delete_request);
    EXPECT_EQ(row_delete_category, 0);

    // Ctrl-K in a field: the request carries the field's category, and the Esc it
    // pushes ends the form.
    row_delete_request = false;
    open_window(0, 0, 24, 79, border_none, 27, 27);
    char first[4] = "ABC";
    char second[4] = "DEF";
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(5, 10, first, "???", 'U', 1, nullptr, 10000), FormResult::done);
    EXPECT_EQ(form_field(6, 10, second, "???", 'U', 1, nullptr, 10017), FormResult::done);
    install_keys({key::tab, key::ctrl_k});
    EXPECT_EQ(form_read(), FormResult::cancelled);
    EXPECT_TRUE(row_delete_request);
    EXPECT_EQ(row_delete_category, 10017);
    close_window();
}
