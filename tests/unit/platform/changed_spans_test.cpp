// SPDX-License-Identifier: MIT
// The screen's marks of what changed since the last present, the spans a backend
// writes from them, and the copy the headless backend keeps.
#include "platform/changed_spans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless_backend.h"

namespace {

std::vector<std::vector<int>> spans_of(const ChangedSpans& s) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < s.count; ++i)
        out.push_back({s.spans[i].row, s.spans[i].first, s.spans[i].last});
    return out;
}

// A screen shown once: its marks cleared, and the copy a backend holds of it.
struct Presented {
    Screen now;
    Screen shown;
    Presented() {
        for (int c = 0; c < screen_cols; ++c) now.put(3, c, {'x', 0x1E});
        shown = now;
        now.clear_changes();
    }
};

}  // namespace

TEST(ChangedSpans, AScreenNeverPresentedIsChangedEverywhere) {
    Screen s;
    EXPECT_EQ(s.changed_rows() & s.row_mask(), s.row_mask());
    s.clear_changes();
    const Screen copy = s;
    EXPECT_EQ(copy.changed_rows() & copy.row_mask(), copy.row_mask());
    Screen assigned;
    assigned.clear_changes();
    assigned = s;
    EXPECT_TRUE(assigned.row_changed(24));
}

TEST(ChangedSpans, PutMarksTheColumnsWrittenAndNothingForAnEqualCell) {
    Presented p;
    p.now.put(3, 10, {'x', 0x1E});  // what the cell already holds
    EXPECT_EQ(p.now.changed_rows(), 0u);
    p.now.put(3, 40, {'y', 0x1E});
    p.now.put(3, 12, {'y', 0x1E});
    p.now.put(7, 79, {'z', 0x07});
    p.now.put(25, 0, {'z', 0x07});  // below the screen: ignored
    EXPECT_EQ(p.now.changed_rows(), (std::uint64_t{1} << 3) | (std::uint64_t{1} << 7));
    EXPECT_EQ(p.now.changed_span(3).first, 12);
    EXPECT_EQ(p.now.changed_span(3).last, 40);
    ChangedSpans spans;
    find_changed_spans(p.now, p.shown, spans);
    EXPECT_EQ(spans_of(spans), (std::vector<std::vector<int>>{{3, 12, 40}, {7, 79, 79}}));
}

TEST(ChangedSpans, ACellWrittenAndPutBackIsNoChange) {
    Presented p;
    p.now.put(3, 5, {'q', 0x1E});
    p.now.put(3, 9, {'q', 0x1E});
    p.now.put(3, 5, {'x', 0x1E});
    ChangedSpans spans;
    find_changed_spans(p.now, p.shown, spans);
    EXPECT_EQ(spans_of(spans), (std::vector<std::vector<int>>{{3, 9, 9}}));
    p.now.put(3, 9, {'x', 0x1E});
    find_changed_spans(p.now, p.shown, spans);
    EXPECT_EQ(spans.count, 0);
}

TEST(ChangedSpans, FromBlankFindsEveryRowThatIsNotBlank) {
    Screen s;
    s.put(0, 0, {'a', 0x07});
    s.put(2, 3, {' ', 0x17});  // a blank in another colour is not blank
    s.put(24, 79, {'b', 0x07});
    ChangedSpans spans;
    find_spans_from_blank(s, spans);
    EXPECT_EQ(spans_of(spans), (std::vector<std::vector<int>>{{0, 0, 0}, {2, 3, 3}, {24, 79, 79}}));
}

TEST(ChangedSpans, HeadlessBackendKeepsEveryChangeAcrossPresents) {
    const std::string file = ::testing::TempDir() + "changed_spans_screen.txt";
    HeadlessBackend b({}, file);
    Screen s;
    s.put(1, 1, {'a', 0x1F});
    b.present(s);
    s.clear_changes();
    s.put(2, 2, {'b', 0x2F});
    s.cursor_row = 2;
    s.cursor_col = 3;
    b.present(s);
    s.clear_changes();
    // Assigned whole (as a window restores a saved screen): copied whole.
    Screen other;
    other.put(9, 9, {'c', 0x4F});
    s = other;
    b.present(s);
    s.clear_changes();
    s.put(10, 0, {'d', 0x07});
    b.present(s);
    b.shutdown();
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // The headless screen file shows exactly the screen presented last.
    Screen expect = other;
    expect.put(10, 0, {'d', 0x07});
    EXPECT_EQ(written, dump_screen(expect));
    std::remove(file.c_str());
}
