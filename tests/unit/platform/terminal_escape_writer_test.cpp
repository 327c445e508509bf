// SPDX-License-Identifier: MIT
// The escape-sequence cell writer: what a whole screen and a change cost under
// the descriptions of a terminal that erases in the current background (xterm)
// and of one that does not (tmux).
// The model's headers come before the library's, whose macros and `struct
// screen` they would otherwise meet.
#include "platform/cell_writer.h"

// The library and the rest.
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

class EscapeWriterTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(pipe_), 0);
        previous_ = cur_term;
        int status = 0;
        if (setupterm(GetParam(), pipe_[1], &status) != OK)
            GTEST_SKIP() << "no " << GetParam() << " description here";
        ours_ = cur_term;
        rules_.mode = ColourMode::colours16;
        rules_.line_set = line_set_from(tigetstr("acsc"), true);
        rules_.single_lines_from_set = true;
        writer_ = make_escape_writer(rules_, 80, pipe_[1]);
        ASSERT_NE(writer_, nullptr);
        writer_->resume(0, 0);
    }
    void TearDown() override {
        writer_.reset();
        if (ours_ != nullptr) {
            set_curterm(previous_);
            del_curterm(ours_);
        }
        for (int fd : pipe_)
            if (fd >= 0) ::close(fd);
    }
    std::string sent() {
        writer_->finish(-1, 0);
        std::string got;
        char buf[65536];
        ::close(pipe_[1]);
        pipe_[1] = -1;
        ssize_t n;
        while ((n = ::read(pipe_[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
        return got;
    }
    static Screen blue_screen() {
        Screen s;
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < screen_cols; ++c) s.put(r, c, {' ', 0x1F});
        for (int c = 10; c < 30; ++c) s.put(3, c, {0xC4, 0x1F});
        s.put(5, 5, {'A', 0x1E});
        return s;
    }
    bool bce() const { return tigetflag("bce") > 0; }

    int pipe_[2] = {-1, -1};
    TERMINAL* previous_ = nullptr;
    TERMINAL* ours_ = nullptr;
    LookRules rules_;
    std::unique_ptr<CellWriter> writer_;
};

}  // namespace

TEST_P(EscapeWriterTest, AWholeScreenIsClearedInItsOwnBackgroundNotTheLibrarys) {
    writer_->draw_all(blue_screen(), RowFold{});
    const std::string out = sent();
    const std::string clear = tigetstr("clear");
    ASSERT_NE(out.find(clear), std::string::npos);
    // Nothing before the clear but the look it clears in.
    EXPECT_LT(out.find(clear), 16u);
    const auto spaces = static_cast<std::size_t>(std::count(out.begin(), out.end(), ' '));
    if (bce()) {
        // The blue blanks are the cleared screen: none is written.
        EXPECT_EQ(spaces, 0u) << out.size();
        EXPECT_LT(out.size(), 80u);
    } else {
        // Every blank is written once, in blue: no screen of blanks in the
        // terminal's own colours first.
        EXPECT_EQ(spaces, 25u * 80u - 21u);
        EXPECT_LT(out.size(), 25u * 80u + 200u);
    }
    // The line is drawn from the line set: one byte a cell (or one repeated).
    EXPECT_EQ(out.find("\xE2\x94\x80"), std::string::npos);
}

TEST_P(EscapeWriterTest, AChangeWritesOnlyTheChangedCells) {
    Screen shown = blue_screen();
    writer_->draw_all(shown, RowFold{});
    writer_->finish(0, 0);
    char drain[65536];
    (void)::read(pipe_[0], drain, sizeof drain);
    Screen now = shown;
    now.put(7, 40, {'Z', 0x1F});
    ChangedSpans spans;
    find_changed_spans(now, shown, spans);
    writer_->draw_changes(now, shown, spans, RowFold{});
    const std::string out = sent();
    EXPECT_EQ(out.back(), 'Z');
    EXPECT_LE(out.size(), 14u);  // a move, at most one colour and the letter
    EXPECT_EQ(shown.cells[7][40], (Cell{'Z', 0x1F}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, EscapeWriterTest,
                         ::testing::Values("xterm-256color", "tmux-256color"));
