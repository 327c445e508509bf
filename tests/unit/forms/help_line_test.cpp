// SPDX-License-Identifier: MIT
// The field hints: reading the groups of "helpline.txt", the hint each category
// shows on the bottom row, and the decoration of the help window.
#include "forms/help_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../test_support.h"
#include "forms/field_engine.h"
#include "forms/windows.h"

namespace {

// Groups 0 and 1 as the file holds them: category 1 empty, category 104 the fifth
// line after the first "NULL".
constexpr std::string_view hints =
    "campus hint\n"
    "\n"
    "third hint\n"
    "NULL the rest of this line is ignored\n"
    "h100\nh101\nh102\nh103\nh104\n"
    "NULL\n"
    "NULL\n"
    "NULL\n"
    "NULL\n"
    "grid column hint\n"  // 500
    "NULL\nNULL\nNULL\n"
    "college hint\n"  // 800
    "NULL\n"
    "current course hint\n"  // 900
    "x\nx\nx\nx\nx\n"
    "planned course hint\n";  // 906

// The loaded hints outlive a single test, so they are cleared on both sides: no test sees the
// lines of another, nor leaves its own behind.
class HelpLineTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        reset_help_lines();
    }
    void TearDown() override {
        reset_help_lines();
        FormsTest::TearDown();
    }
};

TEST_F(HelpLineTest, GroupsFollowTheNullLines) {
    load_help_lines_from(hints);
    struct Case {
        HelpCategory category;
        std::string_view hint;
    } cases[] = {{0, "campus hint"}, {1, ""},   {2, "third hint"}, {3, ""},  {100, "h100"},
                 {104, "h104"},      {105, ""}, {200, ""},         {46, ""}, {1246, ""},
                 {1300, ""},         {47, ""},  {9999, ""}};
    for (const Case& c : cases) EXPECT_EQ(help_line_text(c.category), c.hint) << c.category;
}

TEST_F(HelpLineTest, GridRowsShareTheirColumnsHint) {
    load_help_lines_from(hints);
    // The hint rows end earlier than those of the help window: 10044 still shares the hint of 500
    // and 10045 has none, while remap_help_category() sends everything up to 19999 to 500.
    struct Case {
        HelpCategory field;
        std::string_view hint;
    } cases[] = {{10017, "grid column hint"},
                 {10044, "grid column hint"},
                 {10000, "grid column hint"},
                 {9011, "planned course hint"},
                 {9006, "planned course hint"},
                 {9003, "current course hint"},
                 {8003, "college hint"},
                 {8006, ""},
                 {10045, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(help_line_text(hint_category(c.field)), c.hint) << c.field;
}

TEST_F(HelpLineTest, ExtraGroupsAndEntriesAreIgnored) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "g0 " + std::to_string(i) + "\n";
    // Each "NULL" opens the next group, so "group 12" becomes category 1200. Groups run to 15 here
    // to go beyond those a category is looked up in.
    for (int g = 1; g < 16; ++g) text += "NULL\ngroup " + std::to_string(g) + "\n";
    text += std::string(600, 'w');  // a last line without its line feed, longer than a read
    load_help_lines_from(text);
    EXPECT_EQ(help_line_text(46), "g0 46");
    EXPECT_EQ(help_line_text(100), "group 1");
    EXPECT_EQ(help_line_text(1200), "group 12");
    EXPECT_EQ(help_line_text(1201), "");  // the long line belongs to group 15
}

TEST_F(HelpLineTest, LongLinesStayOneEntry) {
    load_help_lines_from(std::string(600, 'a') + "\nsecond\n");
    // Only 511 of the 600 characters are kept. The other 89 must be skipped and not counted as a
    // line, or "second" would move from category 1 to 2.
    EXPECT_EQ(help_line_text(0).size(), 511u);
    EXPECT_EQ(help_line_text(1), "second");
}

// A full-screen window with one field of the category; show_help_line runs as its
// before-entry hook. The bottom row starts filled with '#'.
void enter_field(HelpCategory category) {
    // Five blanks for the five places of the picture "XXXXX", and the terminating zero.
    static char buffer[6] = "     ";
    open_window(0, 0, 25, 79, border_none, 27, 27);
    // Both the character and the attribute differ from what the hint row uses, so any cell the
    // hook leaves alone can be told from one it paints.
    print_at(24, 0, 0x70, std::string(80, '#'));
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(3, 3, buffer, "XXXXX", 0, 0, nullptr, category), FormResult::done);
    EXPECT_EQ(field_hooks(show_help_line, nullptr), FormResult::done);
    // The key has to be waiting before form_read() starts, as that is what ends the read. The
    // window stays open afterwards, so a test that enters several fields closes it each time.
    install_keys({key::esc});
    static_cast<void>(form_read());
}

TEST_F(HelpLineTest, EnteringAFieldShowsItsHintOnTheBottomRow) {
    load_help_lines_from(hints);
    enter_field(104);
    EXPECT_EQ(screen_text(24), "h104" + std::string(76, ' '));
    // The hint has an attribute of its own, which ends with its text: "h104" covers columns 0 to
    // 3, and the blanks from column 4 to 79 have the other one.
    EXPECT_EQ(screen().get(24, 0).attr, 0x4F);
    EXPECT_EQ(screen().get(24, 4).attr, 0x1F);
    EXPECT_EQ(screen().get(24, 79).attr, 0x1F);
}

TEST_F(HelpLineTest, FieldWithoutAHintBlanksTheRow) {
    load_help_lines_from(hints);
    // Three ways to have no hint: an empty line (1), a line past the end of its group (105) and a
    // group the file does not have (4700).
    for (HelpCategory c : {HelpCategory{1}, HelpCategory{105}, HelpCategory{4700}}) {
        enter_field(c);
        EXPECT_EQ(screen_text(24), std::string(80, ' ')) << c;
        EXPECT_EQ(screen().get(24, 0).attr, 0x1F) << c;
        close_window();
    }
}

TEST_F(HelpLineTest, LongHintIsCutAtTheScreenEdge) {
    load_help_lines_from(std::string(100, 'h') + "\n");
    enter_field(0);
    // The last 20 of the 100 characters are dropped, not carried to another row.
    EXPECT_EQ(screen_text(24), std::string(80, 'h'));
}

TEST_F(HelpLineTest, SwitchedOffTheRowStaysAsItWas) {
    load_help_lines_from(hints);
    // The hints are loaded and 104 has one, so only this switch can explain an untouched row.
    help_line_off = true;
    enter_field(104);
    EXPECT_EQ(screen_text(24), std::string(80, '#'));
}

TEST_F(HelpLineTest, MissingFileLeavesTheHintsBlankAndSaysSo) {
    namespace fs = std::filesystem;
    const fs::path old_dir = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("vantoly_hints_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // load_help_lines() looks for the file in the current folder, so the test moves to one that
    // holds none yet.
    fs::current_path(dir);
    testing::internal::CaptureStdout();
    load_help_lines();
    const std::string out = testing::internal::GetCapturedStdout();
    // The unnamed stream closes the file at the end of the statement, so the second load finds the
    // whole line. It also shows that a failed load does not prevent a later one.
    std::ofstream("helpline.txt") << "from the file\n";
    load_help_lines();
    // The current folder belongs to the whole process and must be restored before this one is
    // removed, or later tests would run in a folder that is gone.
    fs::current_path(old_dir);
    fs::remove_all(dir);
    EXPECT_EQ(out, "Cannot load help file.. hope that's okay.\n");
    EXPECT_EQ(help_line_text(0), "from the file");
}

TEST_F(HelpLineTest, HelpWindowGetsItsShadowAndTheEscHint) {
    open_window(6, 15, 16, 65, border_double, 0x21, 0x21);
    help_window_opened();
    // The text is 28 characters long and lies on row 16, the bottom border of the window.
    EXPECT_EQ(screen_text(16, 28, 28), "[ Press <ESC> to exit help ]");
    EXPECT_EQ(screen().get(16, 28).attr, 0x21);
    // The window ends at row 16 and column 65, so row 17 and column 66 are the first cells outside
    // it.
    EXPECT_EQ(screen().get(17, 17).attr, 0x07);  // the shadow below
    EXPECT_EQ(screen().get(10, 66).attr, 0x07);  // and to the right
}

}  // namespace
