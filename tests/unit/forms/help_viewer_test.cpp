// SPDX-License-Identifier: MIT
// The help viewer run from the key reader, on the small help file of the fixtures:
// what it shows, how its keys move between pages and links, its messages, and that
// the interrupted code finds everything as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../recording_backend.h"
#include "../test_support.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/pick_list.h"
#include "forms/windows.h"
#include "platform/backend.h"

namespace fs = std::filesystem;

namespace {

// The interior of the help window as the program configures it (rows 7 to 15,
// columns 16 to 64).
std::string help_row(const Screen& s, int r) {
    return row_text(s, 7 + r, 16, 49);
}

std::string padded(std::string text) {
    text.resize(49, ' ');
    return text;
}

KeyCode ch(char c) {
    return key_for_char(static_cast<std::uint8_t>(c));
}

std::string fixture_bytes() {
    std::ifstream in(std::string(VANTOLY_FIXTURES) + "/help/OVKHELP.HLP", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int f2_presses = 0;
void count_f2() {
    ++f2_presses;
}

class HelpViewerTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        old_dir = fs::current_path();
        dir = fs::temp_directory_path() / ("vantoly_viewer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::current_path(dir);
        write_help(fixture_bytes());
        f2_presses = 0;
    }
    void TearDown() override {
        fs::current_path(old_dir);
        fs::remove_all(dir);
        FormsTest::TearDown();
    }
    void write_help(const std::string& bytes) {
        std::ofstream("OVKHELP.HLP", std::ios::binary) << bytes;
    }

    // Sets the viewer up as the program does, over a screen-sized window with some
    // text, and installs the keys.
    RecordingBackend& start(std::vector<KeyCode> keys) {
        backend_ = &install_recording(std::move(keys));
        static char name[] = "ovkhelp.hlp";
        help_init(name, key::f1, 0x21, 0x21, 0x12, 0x12, help_window_opened);
        help_window(6, 15, 16, 65, border_double, 1);
        open_window(0, 0, 24, 79, border_none, 0x1B, 0x1B);
        print_at(8, 20, 0x1B, "UNDER THE HELP WINDOW");
        goto_rc(3, 7);
        return *backend_;
    }

    // The screen while the viewer waited for its n-th key (0 is the F1 read).
    const Screen& inside(std::size_t n) { return backend_->seen.at(n); }

    fs::path old_dir, dir;
    RecordingBackend* backend_ = nullptr;
};

TEST_F(HelpViewerTest, ShowsTheFieldsTextAndGivesTheScreenBackExactly) {
    start({key::f1, key::esc, ch('x')});
    make_help_category_current(1);
    set_hot_key(key::f2, count_f2, 0);
    esc_enabled = false;
    const Screen before = screen();

    EXPECT_EQ(get_key(), ch('x'));

    const Screen& help = inside(1);
    EXPECT_EQ(row_text(help, 6, 36, 8), "[ Help ]");
    EXPECT_EQ(row_text(help, 16, 28, 28), "[ Press <ESC> to exit help ]");
    EXPECT_EQ(help_row(help, 0), padded("The campus you apply to."));
    EXPECT_EQ(help_row(help, 1), padded("Costs ^55 per campus."));
    EXPECT_EQ(help_row(help, 2), padded("See Pick lists or Dates."));
    EXPECT_EQ(help.get(9, 20).attr, 0x12);  // the links
    EXPECT_EQ(help.get(9, 34).attr, 0x12);
    EXPECT_EQ(help.get(9, 19).attr, 0x21);
    EXPECT_EQ(help.get(17, 20).attr, 0x07);  // the shadow below the window
    EXPECT_EQ(help.cursor_shape, CursorShape::hidden);

    EXPECT_EQ(screen().cells, before.cells);
    EXPECT_EQ(screen().cursor_row, before.cursor_row);
    EXPECT_EQ(screen().cursor_col, before.cursor_col);
    EXPECT_EQ(screen().cursor_shape, before.cursor_shape);
    EXPECT_EQ(current_help_category, 1);
    EXPECT_FALSE(esc_enabled);
}

TEST_F(HelpViewerTest, HotKeysAreSetAsideWhileItRunsAndWorkAgainAfterwards) {
    start({key::f1, key::f2, key::f1, key::esc, key::f2, ch('x')});
    make_help_category_current(500);
    set_hot_key(key::f2, count_f2, 0);
    EXPECT_EQ(get_key(), ch('x'));
    EXPECT_EQ(f2_presses, 1);  // only the F2 after the viewer
    // F1 inside the viewer opened no second window: three reads inside, one after.
    EXPECT_EQ(backend_->seen.size(), 6u);
}

TEST_F(HelpViewerTest, GridRowsShowTheirColumnsText) {
    struct Case {
        HelpCategory field;
        const char* first_line;
    } cases[] = {{10017, "Every row of the course grid."}, {9011, "Courses you plan to take."}};
    for (const Case& c : cases) {
        start({key::f1, key::esc});
        make_help_category_current(c.field);
        EXPECT_THROW(get_key(), InputEnded);
        EXPECT_EQ(help_row(inside(1), 0), padded(c.first_line)) << c.field;
        close_window();
    }
}

TEST_F(HelpViewerTest, WithoutACurrentCategoryTheNearestOnTheStackIsShown) {
    start({key::f1, key::esc});
    set_help_category(0);
    set_help_category(300);
    set_help_category(0);  // stack: 0, 0, 300 on top; current 0
    EXPECT_THROW(get_key(), InputEnded);
    EXPECT_EQ(help_row(inside(1), 0), padded("First page of three."));
    EXPECT_EQ(current_help_category, 0);
}

TEST_F(HelpViewerTest, MessagesWhenThereIsNothingToShow) {
    struct Case {
        const char* what;
        HelpCategory category;
        bool stack_of_zeros;
        bool file;
        const char* line0;
    } cases[] = {
        {"no category", 0, false, true, "No help category defined."},
        {"only zeros stacked", 0, true, true, "No help category defined."},
        {"no file", 1, false, false, "Help file not found:  OVKHELP.HLP"},
        {"not in the index", 42, false, true, "Help category not found:  42"},
    };
    for (const Case& c : cases) {
        reset_forms();
        if (!c.file) fs::remove("OVKHELP.HLP");
        start({key::f1, ch('q'), ch('z')});
        if (c.stack_of_zeros) {
            set_help_category(0);
            set_help_category(0);
        }
        make_help_category_current(c.category);
        // One key answers the message and the viewer closes; the next key is the caller's.
        EXPECT_EQ(get_key(), ch('z')) << c.what;
        EXPECT_EQ(help_row(inside(1), 0), padded(c.line0)) << c.what;
        EXPECT_EQ(help_row(inside(1), 1), padded("Press a key to continue.")) << c.what;
        write_help(fixture_bytes());
    }
}

TEST_F(HelpViewerTest, PageKeysMoveOnlyWhereThereIsAPage) {
    // Page 1: PgUp ignored, PgDn on. Page 2: PgDn on. Page 3 (a link): PgDn is ignored
    // by the selection, PgUp goes back to page 2.
    start({key::f1, key::pgup, key::pgdn, key::pgdn, key::pgdn, key::pgup, key::esc});
    make_help_category_current(300);
    EXPECT_THROW(get_key(), InputEnded);
    EXPECT_EQ(help_row(inside(1), 0), padded("First page of three."));
    EXPECT_EQ(help_row(inside(2), 0), padded("First page of three."));
    EXPECT_EQ(help_row(inside(3), 0), padded("Second page."));
    EXPECT_EQ(help_row(inside(3), 2), padded(""));
    EXPECT_EQ(help_row(inside(4), 0), padded("Third page, see Pick lists."));
    EXPECT_EQ(help_row(inside(5), 0), padded("Third page, see Pick lists."));
    EXPECT_EQ(help_row(inside(6), 0), padded("Second page."));
    EXPECT_EQ(backend_->seen.size(), 8u);  // and the read after the viewer
    // The labels never fit this window's bottom border.
    EXPECT_EQ(row_text(inside(1), 16, 16, 12), std::string(12, '\xcd'));
}

TEST_F(HelpViewerTest, LinksAreHighlightedChosenAndFollowed) {
    start({key::f1, key::right, key::left, ch('d'), key::enter, key::esc});
    make_help_category_current(1);
    EXPECT_THROW(get_key(), InputEnded);
    // Both links in the link colour; the program gives the highlight the same colour,
    // so the highlight shows only through what Enter follows.
    EXPECT_EQ(inside(1).get(9, 20).attr, 0x12);
    EXPECT_EQ(help_row(inside(5), 0), padded("Month, day and year."));
    EXPECT_EQ(help_row(inside(5), 1), padded(""));
}

TEST_F(HelpViewerTest, HighlightIsDrawnInTheSelectedColour) {
    start({key::f1, key::right, key::end, key::home, key::esc});
    static char name[] = "OVKHELP.HLP";
    help_init(name, key::f1, 0x21, 0x21, 0x12, 0x4E, help_window_opened);
    make_help_category_current(1);
    EXPECT_THROW(get_key(), InputEnded);
    auto link_attrs = [&](std::size_t n) {
        return std::pair<int, int>(inside(n).get(9, 20).attr, inside(n).get(9, 34).attr);
    };
    EXPECT_EQ(link_attrs(1), std::make_pair(0x4E, 0x12));
    EXPECT_EQ(link_attrs(2), std::make_pair(0x12, 0x4E));
    EXPECT_EQ(link_attrs(3), std::make_pair(0x12, 0x4E));  // End: the last link
    EXPECT_EQ(link_attrs(4), std::make_pair(0x4E, 0x12));  // Home: the first
}

TEST_F(HelpViewerTest, UnknownLinkShowsTheMessageThenTheFirstPageAgain) {
    std::string bytes = fixture_bytes();
    const std::size_t at = bytes.find(std::string("DATES\0", 6));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "DAYS\0", 5);
    write_help(bytes);
    start({key::f1, key::right, key::enter, ch('k'), key::esc});
    make_help_category_current(1);
    EXPECT_THROW(get_key(), InputEnded);
    EXPECT_EQ(help_row(inside(3), 0), padded("Help category not found:  Dates"));
    EXPECT_EQ(help_row(inside(3), 1), padded("Press a key to continue."));
    EXPECT_EQ(help_row(inside(4), 0), padded("The campus you apply to."));
}

TEST_F(HelpViewerTest, FormGoesOnWhereItWasWithTheTypedTextIntact) {
    start({ch('A'), ch('B'), key::f1, key::esc, ch('C'), key::enter});
    char buffer[6] = "     ";
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(3, 10, buffer, "XXXXX", 0, 0, nullptr, 300), FormResult::done);
    EXPECT_EQ(form_read(), FormResult::done);
    EXPECT_STREQ(buffer, "ABC  ");
    // While the help was shown it covered the window; before F1 and after Esc the
    // field and its cursor were the same.
    const Screen& before = inside(2);  // waiting for F1
    const Screen& after = inside(4);   // waiting for C
    EXPECT_EQ(help_row(inside(3), 0), padded("First page of three."));
    EXPECT_EQ(before.cells, after.cells);
    EXPECT_EQ(before.cursor_row, after.cursor_row);
    EXPECT_EQ(before.cursor_col, after.cursor_col);
    EXPECT_EQ(after.cursor_col, 12);
    EXPECT_EQ(before.cursor_shape, after.cursor_shape);
    EXPECT_NE(after.cursor_shape, CursorShape::hidden);
}

TEST_F(HelpViewerTest, PickListGoesOnAfterTheHelp) {
    start({key::down, key::f1, key::esc, key::down, key::enter});
    set_help_category(906);
    const char* items[] = {"ONE", "TWO", "THREE", nullptr};
    EXPECT_EQ(pick_list(3, 10, 8, -1, border_single, 0x4F, 0x4B, 0x71, items, 0, add_shadow), 2);
    EXPECT_EQ(help_row(inside(2), 0), padded("Courses you plan to take."));
    EXPECT_EQ(inside(1).cells, inside(3).cells);
}

// Topic 3 holds its links on three rows:
//   Campus (col 0)   Dates (col 10)   School (col 19)
//   Pick lists (col 0)
//   Planned courses (col 8)
TEST_F(HelpViewerTest, ArrowsHomeEndAndLettersMoveTheHighlight) {
    struct Link {
        const char* name;
        int row, col;
    };
    const Link links[] = {{"Campus", 0, 0},
                          {"Dates", 0, 10},
                          {"School", 0, 19},
                          {"Pick lists", 1, 0},
                          {"Planned courses", 2, 8}};
    struct Step {
        KeyCode key;
        int highlighted;  // index into links after the key
    } steps[] =
        {
            {key::right, 1}, {key::down, 3},  // the row below has one link
            {key::down, 4},  {key::down, 1},  // wraps to the top: Dates' middle is nearest
            {key::up, 4},    {key::up, 3},   {key::up, 0},   {key::left, 4},  // wraps
            {key::right, 0}, {key::end, 4},  {key::home, 0}, {ch('p'), 3},
            {ch('P'), 4},    {ch('p'), 3},   {ch('s'), 2},   {ch('x'), 2},
            {key::f2, 2},    {key::pgup, 2},  // the only page: PgUp and PgDn are not bound
            {key::pgdn, 2},
        };
    std::vector<KeyCode> keys{key::f1};
    for (const Step& s : steps) keys.push_back(s.key);
    keys.push_back(key::enter);  // follows School
    keys.push_back(key::esc);
    start(keys);
    static char name[] = "OVKHELP.HLP";
    help_init(name, key::f1, 0x21, 0x21, 0x12, 0x4E, help_window_opened);
    make_help_category_current(3);
    EXPECT_THROW(get_key(), InputEnded);
    auto highlighted = [&](const Screen& s) {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (s.get(7 + links[i].row, 16 + links[i].col).attr == 0x4E) found = found < 0 ? i : 99;
        return found;
    };
    EXPECT_EQ(highlighted(inside(1)), 0);
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(highlighted(inside(i + 2)), steps[i].highlighted) << "step " << i;
    EXPECT_EQ(help_row(inside(std::size(steps) + 2), 0), padded("First page of three."));
}

TEST_F(HelpViewerTest, PageLabelsShowInAWindowWideEnoughForThem) {
    start({key::pgdn, key::pgdn, key::esc, key::f1, key::esc});
    help_window(6, 5, 16, 75, border_double, 1);
    const std::string line(5, '\xcd');
    make_help_category_current(300);
    help_viewer();  // as the key reader runs it for F1
    EXPECT_EQ(row_text(inside(0), 16, 5 + 52, 9), line + "PgDn");
    EXPECT_EQ(row_text(inside(1), 16, 5 + 52, 9), "PgUp/PgDn");
    EXPECT_EQ(row_text(inside(2), 16, 5 + 52, 9), line + "PgUp");
    make_help_category_current(1);
    EXPECT_THROW(get_key(), InputEnded);
    EXPECT_EQ(row_text(inside(4), 16, 5 + 52, 9), line + "\xcd\xcd\xcd\xcd");
}

}  // namespace
