// SPDX-License-Identifier: MIT
// Direct cell output: what reaches the terminal for a look, a move and text,
// under the xterm-256color description.
#include "platform/terminal_output.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace {

class TerminalOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(pipe_), 0);
        previous_ = cur_term;
        int status = 0;
        if (setupterm("xterm-256color", pipe_[1], &status) != OK)
            GTEST_SKIP() << "no xterm-256color description here";
        ours_ = cur_term;
        normal_.foreground = 7;
        normal_.background = 0;
        out_ = TerminalOutput(pipe_[1]);
        ASSERT_TRUE(out_.start(normal_, 80));
        out_.library_left(0, 0);
    }
    void TearDown() override {
        if (ours_ != nullptr) {
            set_curterm(previous_);
            del_curterm(ours_);
        }
        for (int fd : pipe_)
            if (fd >= 0) ::close(fd);
    }
    // Everything the terminal received (once, at the end of a test).
    std::string sent() {
        out_.flush();
        ::close(pipe_[1]);
        pipe_[1] = -1;
        std::string got;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(pipe_[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
        return got;
    }
    TerminalLook look(short fg, short bg, bool bold = false) {
        TerminalLook l;
        l.foreground = fg;
        l.background = bg;
        l.bold = bold;
        return l;
    }

    int pipe_[2] = {-1, -1};
    TERMINAL* previous_ = nullptr;
    TERMINAL* ours_ = nullptr;
    TerminalLook normal_;
    TerminalOutput out_{-1};
};

}  // namespace

TEST_F(TerminalOutputTest, ALookInForceIsNotSentAgain) {
    out_.set_look(look(7, 4));  // only the background changes from the normal look
    out_.put("a", 1);
    out_.set_look(look(7, 4));
    out_.put("b", 1);
    out_.flush();
    out_.set_look(look(7, 4));  // an update later, still in force
    out_.put("c", 1);
    EXPECT_EQ(sent(), "\x1b[44mabc");
}

TEST_F(TerminalOutputTest, MovesAreTheShortestAndNoneWhereTheCursorStands) {
    out_.put("ab", 2);
    out_.move_to(0, 2);   // where the cursor already is
    out_.move_to(0, 10);  // forward on the same row
    out_.move_to(0, 3);   // back on the same row
    out_.move_to(3, 0);   // another row
    EXPECT_EQ(sent(), "ab\x1b[8C\x1b[4G\x1b[4;1H");
}

TEST_F(TerminalOutputTest, TurningBoldOffResetsAndSetsTheColoursAgain) {
    out_.set_look(look(15, 4, true));
    out_.put("x", 1);
    out_.set_look(look(7, 4));
    out_.put("y", 1);
    // A change of look is one sequence: the reset (whose line-set part is not
    // needed outside the line set), the attributes and both colours.
    EXPECT_EQ(sent(), "\x1b[1;97;44mx\x1b[0;37;44my");
}

TEST_F(TerminalOutputTest, GivingBackRestoresTheNormalLookAndTheLibrarysCursor) {
    out_.library_left(5, 7);
    out_.move_to(1, 1);
    out_.set_look(look(14, 1));
    out_.put("z", 1);
    EXPECT_FALSE(out_.given_back());
    out_.give_back();
    EXPECT_TRUE(out_.given_back());
    EXPECT_EQ(sent(), "\x1b[2;2H\x1b[96;41mz\x1b[37;40m\x1b[6;8H");
}

TEST_F(TerminalOutputTest, AfterTheLastColumnTheCursorIsPlacedAbsolutely) {
    out_.move_to(2, 79);
    out_.put("q", 1);  // the cursor waits on its row to wrap (xenl): its column is not known
    out_.move_to(2, 80 - 1);
    EXPECT_EQ(sent(), "\x1b[3;80Hq\x1b[80G");
}

TEST_F(TerminalOutputTest, CarriageReturnAndLineFeedMoveWhereTheyAreShorter) {
    out_.move_to(10, 10);
    out_.put("a", 1);
    out_.move_to(10, 0);  // the start of the row
    out_.put("b", 1);
    out_.move_to(11, 0);  // the start of the next row
    out_.put("c", 1);
    out_.move_to(12, 3);  // the next row, a little way in
    out_.move_to(12, 79);
    out_.put("d", 1);  // waiting on row 12 to wrap
    out_.move_to(13, 0);
    EXPECT_EQ(sent(), "\x1b[11;11Ha\rb\r\nc\r\n\x1b[4G\x1b[80Gd\r\n");
}

TEST_F(TerminalOutputTest, RunsAreRepeatedAndBlanksErasedWithTheDescriptionsOwnSequences) {
    out_.set_look(look(7, 4));
    ASSERT_TRUE(out_.can_repeat());
    EXPECT_EQ(out_.repeat_cost(20), 5u);  // ESC [ 1 9 b
    out_.put_repeated("-", 20);
    EXPECT_TRUE(out_.can_erase(look(7, 4)));  // xterm erases in the current background
    TerminalLook reversed = look(7, 4);
    reversed.reverse = true;
    EXPECT_FALSE(out_.can_erase(reversed));
    EXPECT_EQ(out_.erase_cost(12), 5u);  // ESC [ 1 2 X
    out_.erase(12);
    out_.move_to(0, 40);
    out_.erase(0);
    EXPECT_EQ(sent(), "\x1b[44m-\x1b[19b\x1b[12X\x1b[41G\x1b[K");
}

// A description without rep, ech or bce (tmux's own) is given neither repeats
// nor erases in colours other than the normal ones.
TEST(TerminalOutputPlain, WithoutRepOrBceRunsAreWrittenOut) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm("tmux-256color", fds[1], &status) != OK) {
        ::close(fds[0]);
        ::close(fds[1]);
        GTEST_SKIP() << "no tmux-256color description here";
    }
    TERMINAL* ours = cur_term;
    TerminalLook normal;
    normal.foreground = 7;
    normal.background = 0;
    TerminalOutput out(fds[1]);
    ASSERT_TRUE(out.start(normal, 80));
    EXPECT_FALSE(out.can_repeat());
    TerminalLook blue = normal;
    blue.background = 4;
    EXPECT_FALSE(out.can_erase(blue));
    EXPECT_TRUE(out.can_erase(normal));    // el, in the normal colours
    EXPECT_GE(out.erase_cost(12), 1000u);  // no ech
    EXPECT_EQ(out.erase_cost(0), 3u);      // ESC [ K
    set_curterm(previous);
    del_curterm(ours);
    ::close(fds[0]);
    ::close(fds[1]);
}
