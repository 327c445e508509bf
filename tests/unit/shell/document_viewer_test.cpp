// SPDX-License-Identifier: MIT
// The document pager: pages of eleven lines between page markers, the prompts, PgUp
// walking back one page at a time, and documents that do not keep to the rules.
#include "shell/document_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../recording_backend.h"
#include "../test_support.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "storage/storage_services.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view more = "(press RETURN/ENTER now for more, or PgUp for previous screen)";
constexpr std::string_view end = "(press RETURN/ENTER now to start, or PgUp for previous screen)";

std::vector<std::string> error_boxes;
void record_error_box(const char* message) {
    error_boxes.push_back(message);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Line r of the window's interior (rows 5 to 18 for every document but collprep.txt).
std::string doc_row(const Screen& s, int r, int top = 5) {
    return trimmed(row_text(s, top + 1 + r, 4, 72));
}
std::string prompt_of(const Screen& s, int top = 5) {
    return trimmed(row_text(s, top + 12, 6, 70));
}

// A document of pages, each a "  <<" marker line "  << Pn" and `lines` lines "Pn.k".
std::string pages(int count, int lines) {
    std::string text;
    for (int p = 1; p <= count; ++p) {
        text += "  << P" + std::to_string(p) + "\n";
        for (int k = 1; k <= lines; ++k)
            text += "P" + std::to_string(p) + "." + std::to_string(k) + "\n";
    }
    return text;
}

class DocumentViewerTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        old_dir = fs::current_path();
        dir = fs::temp_directory_path() / ("vantoly_docs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::current_path(dir);
        error_boxes.clear();
        StorageServices services;
        services.storage_error_box = record_error_box;
        install_storage_services(services);
    }
    void TearDown() override {
        reset_storage_services();
        fs::current_path(old_dir);
        fs::remove_all(dir);
        FormsTest::TearDown();
    }
    // Shows the document with these keys; the screens seen while waiting for each.
    const std::vector<Screen>& run(const std::string& text, std::vector<KeyCode> keys,
                                   const char* name = "instruct.txt") {
        std::ofstream(name, std::ios::binary) << text;
        b = &install_recording(std::move(keys));
        show_document(name);
        return b->seen;
    }
    fs::path old_dir, dir;
    RecordingBackend* b = nullptr;
};

TEST_F(DocumentViewerTest, PageOfElevenLinesPromptsOnceAndTheNextMarkerStartsAPage) {
    // Page 1: the marker and ten lines (eleven shown); page 2: a marker and one line.
    const auto& seen =
        run(pages(1, 10) + pages(2, 1).substr(pages(1, 1).size()), {key::enter, key::enter});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(doc_row(seen[0], 0), "  << P1");
    EXPECT_EQ(doc_row(seen[0], 10), "P1.10");
    EXPECT_EQ(prompt_of(seen[0]), more);
    EXPECT_EQ(seen[0].get(17, 6).attr, 46);
    EXPECT_EQ(doc_row(seen[1], 0), "  << P2");
    EXPECT_EQ(doc_row(seen[1], 1), "P2.1");
    EXPECT_EQ(doc_row(seen[1], 2), "");
    EXPECT_EQ(prompt_of(seen[1]), end);
    EXPECT_FALSE(window_open());
}

TEST_F(DocumentViewerTest, LongPageContinuesOnFurtherScreens) {
    const auto& seen = run(pages(1, 14), {key::enter, key::enter});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(doc_row(seen[0], 10), "P1.10");
    EXPECT_EQ(doc_row(seen[1], 0), "P1.11");
    EXPECT_EQ(doc_row(seen[1], 3), "P1.14");
    EXPECT_EQ(prompt_of(seen[1]), end);
}

TEST_F(DocumentViewerTest, PgUpWalksBackOnePageAtATimeAndIsIgnoredOnTheFirst) {
    // Three pages of two lines; page 3 has 14 lines so that PgUp can come from the
    // middle of a page too.
    const std::string text =
        pages(2, 2) + "  << P3\n" + pages(1, 14).substr(std::string("  << P1\n").size());
    const auto& seen = run(text, {
                                     key::pgup,   // at page 1's end marker prompt: ignored
                                     key::enter,  // page 2
                                     key::enter,  // page 3
                                     key::pgup,   // in the middle of page 3: back to page 2
                                     key::pgup,   // at the marker of page 3: back to page 1
                                     key::enter,  // page 2
                                     key::enter,  // page 3
                                     key::enter,  // page 3 goes on
                                     key::pgup,   // at the end: back to page 2
                                     key::esc,
                                 });
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(doc_row(seen[0], 0), "  << P1");
    // PgUp on the first page changes nothing: the same page waits for the next key.
    EXPECT_EQ(seen[1].cells, seen[0].cells);
    EXPECT_EQ(doc_row(seen[2], 0), "  << P2");
    EXPECT_EQ(doc_row(seen[3], 0), "  << P3");
    EXPECT_EQ(doc_row(seen[3], 10), "P1.10");
    EXPECT_EQ(doc_row(seen[4], 0), "  << P2");
    EXPECT_EQ(doc_row(seen[4], 2), "P2.2");
    EXPECT_EQ(doc_row(seen[4], 3), "");
    EXPECT_EQ(doc_row(seen[5], 0), "  << P1");
    EXPECT_EQ(doc_row(seen[6], 0), "  << P2");
    EXPECT_EQ(doc_row(seen[7], 0), "  << P3");
    EXPECT_EQ(doc_row(seen[8], 0), "P1.11");
    EXPECT_EQ(prompt_of(seen[8]), end);
    EXPECT_EQ(doc_row(seen[9], 0), "  << P2");
    EXPECT_EQ(prompt_of(seen[9]), more);
    EXPECT_FALSE(window_open());
}

TEST_F(DocumentViewerTest, PgUpInTheMiddleOfALongFirstPageIsIgnored) {
    // The first page has 14 lines: its first screen ends at a prompt in the middle.
    const auto& seen = run(pages(1, 14) + pages(2, 1).substr(pages(1, 1).size()),
                           {key::pgup, key::pgup, key::enter, key::enter, key::esc});
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(doc_row(seen[0], 0), "  << P1");
    EXPECT_EQ(seen[1].cells, seen[0].cells);
    EXPECT_EQ(seen[2].cells, seen[0].cells);
    EXPECT_EQ(doc_row(seen[3], 0), "P1.11");  // the rest of page 1, not page 2
    EXPECT_EQ(doc_row(seen[4], 0), "  << P2");
}

TEST_F(DocumentViewerTest, EndPromptTakesAnyKeyButPgUpAndIgnoresPgUpOnTheOnlyPage) {
    run(pages(1, 2), {key::pgup, key::esc, key::enter});
    EXPECT_EQ(b->seen.size(), 2u);  // Enter is never read
    run(pages(1, 2), {key_for_char('x'), key::enter});
    EXPECT_EQ(b->seen.size(), 1u);
}

TEST_F(DocumentViewerTest, FormFeedStartsAPageWithoutBeingShown) {
    const auto& seen = run("  << FIRST\none\n\fignored text\ntwo\n", {key::enter, key::enter});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(doc_row(seen[1], 0), "two");
    EXPECT_EQ(doc_row(seen[1], 1), "");
}

TEST_F(DocumentViewerTest, EscAtAPromptEndsTheViewerAndEverythingIsGivenBack) {
    open_window(0, 0, 24, 79, border_none, 27, 27);
    print_at(10, 10, 27, "UNDER THE DOCUMENT");
    make_help_category_current(104);
    const Screen before = screen();
    const auto& seen = run(pages(3, 11), {key::esc, key::enter});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(current_help_category, 104);
    // The window below does not keep the document's category for later.
    EXPECT_EQ(window_help_category(), 0);
    EXPECT_EQ(screen().cells, before.cells);
    EXPECT_EQ(screen().cursor_shape, before.cursor_shape);
}

TEST_F(DocumentViewerTest, CollegePrepCoursesOpenHigherAndOthersLower) {
    const auto& prep = run(pages(1, 1), {key::enter}, "collprep.txt");
    EXPECT_EQ(doc_row(prep[0], 0, 1), "  << P1");
    EXPECT_EQ(row_text(prep[0], 1, 3, 1), "\xc9");
    EXPECT_EQ(row_text(prep[0], 14, 76, 1), "\xbc");
    EXPECT_EQ(prep[0].get(15, 6).attr, 0x07);  // the shadow
    const auto& other = run(pages(1, 1), {key::enter}, "NONRES.TXT");
    EXPECT_EQ(doc_row(other[0], 0), "  << P1");
    EXPECT_EQ(row_text(other[0], 5, 3, 1), "\xc9");
    EXPECT_EQ(row_text(other[0], 18, 76, 1), "\xbc");
}

TEST_F(DocumentViewerTest, HelpCategoryIsSetWhileTheDocumentIsShown) {
    set_help_category(0);
    HelpCategory inside = 0;
    std::ofstream("instruct.txt") << pages(1, 1);
    b = &install_recording({key::f1, key::enter});
    static HelpCategory* seen_category = nullptr;
    seen_category = &inside;
    set_hot_key(
        key::f1, [] { *seen_category = current_help_category; }, 0);
    show_document("instruct.txt");
    EXPECT_EQ(inside, 97);
    EXPECT_EQ(current_help_category, 0);
}

TEST_F(DocumentViewerTest, MissingDocumentShowsTheStorageErrorBox) {
    b = &install_recording({});
    show_document("instruct.txt");
    EXPECT_EQ(error_boxes, std::vector<std::string>{"cannot open instructions"});
    EXPECT_FALSE(window_open());
    EXPECT_EQ(current_help_category, 0);
}

TEST_F(DocumentViewerTest, LongLinesAreShownInPiecesThatFitTheWindow) {
    const std::string wide(300, 'w');
    const auto& seen = run("  << P1\n" + wide + "\nafter\n", {key::enter});
    EXPECT_EQ(doc_row(seen[0], 1), std::string(72, 'w'));
    EXPECT_EQ(doc_row(seen[0], 4), std::string(72, 'w'));
    EXPECT_EQ(doc_row(seen[0], 5), std::string(300 - 4 * 72, 'w'));
    EXPECT_EQ(doc_row(seen[0], 6), "after");
    // The window's border is untouched.
    EXPECT_EQ(row_text(seen[0], 7, 76, 1), "\xba");
    // Tabs stop every eight columns.
    const auto& tabbed = run("  << P1\na\tb\t\tc\n", {key::enter});
    EXPECT_EQ(doc_row(tabbed[0], 1), "a       b               c");
}

TEST_F(DocumentViewerTest, DocumentWithoutAFirstMarkerStillShowsItsLines) {
    const auto& seen =
        run("no marker\nsecond\n  << P2\nthird\n", {key::enter, key::pgup, key::enter, key::enter});
    EXPECT_EQ(doc_row(seen[0], 0), "no marker");
    EXPECT_EQ(doc_row(seen[1], 0), "  << P2");
    // The first page was never marked, so there is nothing to go back to.
    EXPECT_EQ(doc_row(seen[2], 0), "  << P2");
}

TEST_F(DocumentViewerTest, MoreThanFiftyPagesKeepWorkingAndPgUpReachesBackFortyNine) {
    std::vector<KeyCode> keys(59, key::enter);  // to the end of page 60
    keys.insert(keys.end(), 60, key::pgup);     // 49 pages back, then PgUp is ignored
    keys.push_back(key::esc);
    const auto& seen = run(pages(60, 1), keys);
    ASSERT_EQ(seen.size(), keys.size());
    EXPECT_EQ(doc_row(seen[58], 0), "  << P59");
    EXPECT_EQ(doc_row(seen[59], 0), "  << P60");
    EXPECT_EQ(doc_row(seen[60], 0), "  << P59");
    EXPECT_EQ(doc_row(seen[108], 0), "  << P11");
    EXPECT_EQ(doc_row(seen[118], 0), "  << P11");
}

TEST(PageStarts, HoldsTheLastFiftyPages) {
    PageStarts p;
    std::size_t previous = 0;
    EXPECT_FALSE(p.back(previous));
    for (std::size_t i = 0; i < 60; ++i) p.push(i * 10);
    EXPECT_EQ(p.size(), PageStarts::capacity);
    for (std::size_t i = 58; i >= 10; --i) {
        ASSERT_TRUE(p.back(previous));
        EXPECT_EQ(previous, i * 10);
    }
    EXPECT_FALSE(p.back(previous));
    EXPECT_EQ(p.size(), 1u);
}

}  // namespace
