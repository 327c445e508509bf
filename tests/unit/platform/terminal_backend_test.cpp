// SPDX-License-Identifier: MIT
// The terminal backend before its first screen: what it tells the program, and
// that it leaves the terminal alone until then.
#include "platform/terminal_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(TerminalBackend, MonochromeFollowsNoColorTheTerminalAndTheOption) {
    struct Case {
        const char* term;
        const char* no_color;
        bool option;
        bool monochrome;
    } cases[] = {
        {"xterm-256color", nullptr, false, false},
        {"screen", nullptr, false, false},
        {"linux", nullptr, false, false},
        {"vt100", nullptr, false, true},
        {"dumb", nullptr, false, true},
        {"no-such-terminal", nullptr, false, true},
        {"xterm-256color", "1", false, true},
        {"xterm-256color", "", false, false},
        {"xterm-256color", nullptr, true, true},
    };
    for (const auto& c : cases) {
        ScopedEnv term("TERM", c.term);
        ScopedEnv no_color("NO_COLOR", c.no_color);
        auto b = make_terminal_backend(c.option);
        EXPECT_EQ(b->monochrome(), c.monochrome)
            << c.term << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)") << " " << c.option;
    }
}

TEST(TerminalBackend, LeavesTheTerminalAloneUntilTheFirstScreen) {
    ScopedEnv term("TERM", "xterm-256color");
    auto b = make_terminal_backend();
    EXPECT_FALSE(b->owns_terminal());
    EXPECT_EQ(b->display_rows(), 25);
    // The end of a run that never showed a screen: nothing is drawn, the console
    // is not held back, and no key is read.
    Screen s;
    b->present_last(s);
    b->bell();
    b->discard_typeahead();
    EXPECT_FALSE(b->owns_terminal());
    b->shutdown();
    EXPECT_FALSE(b->read_key().has_value());
}
