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
    EXPECT_EQ(sent(), "\x1b[1m\x1b[97m\x1b[44mx\x1b(B\x1b[m\x1b[37m\x1b[44my");
}

TEST_F(TerminalOutputTest, GivingBackRestoresTheNormalLookAndTheLibrarysCursor) {
    out_.library_left(5, 7);
    out_.move_to(1, 1);
    out_.set_look(look(14, 1));
    out_.put("z", 1);
    EXPECT_FALSE(out_.given_back());
    out_.give_back();
    EXPECT_TRUE(out_.given_back());
    EXPECT_EQ(sent(), "\x1b[2;2H\x1b[96m\x1b[41mz\x1b[37m\x1b[40m\x1b[6;8H");
}

TEST_F(TerminalOutputTest, AfterTheLastColumnTheCursorIsPlacedAbsolutely) {
    out_.move_to(2, 79);
    out_.put("q", 1);  // the terminal may or may not have wrapped
    out_.move_to(2, 80 - 1);
    EXPECT_EQ(sent(), "\x1b[3;80Hq\x1b[3;80H");
}
