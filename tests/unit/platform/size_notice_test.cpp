// SPDX-License-Identifier: MIT
// The size notice: what it says, and the keys that leave the program from it.
#include "platform/size_notice.h"

#include <gtest/gtest.h>

namespace {

// Drives the size notice through two calls: size_notice_lines for the text shown and
// size_notice_key for the answer to one key. The caller keeps the asking flag between keys and
// size_notice_key changes it in place, so the tests check that flag as well as the returned
// action.
constexpr KeyCode ctrl_c = 0x2E03;
constexpr KeyCode q = 0x1071, capital_q = 0x1051, y = 0x1579, n = 0x316E, x = 0x2D78;

TEST(SizeNotice, SaysWhatIsNeededAndHowToLeave) {
    // The joined sentence is 66 characters long, which fits in 100 columns but not in the 60 of
    // the second call. The last argument swaps the closing line for the question.
    EXPECT_EQ(size_notice_lines(100, 20, 80, 24, false),
              (std::vector<std::string>{"VANTOLY needs a terminal of at least 80 x 24; this one is "
                                        "100 x 20",
                                        "", "Press q to leave the program."}));
    // A narrow terminal gets the size on a line of its own.
    EXPECT_EQ(size_notice_lines(60, 20, 80, 24, true),
              (std::vector<std::string>{"VANTOLY needs a terminal of at least 80 x 24;",
                                        "this one is 60 x 20", "", "Leave without saving? N"}));
}

struct KeyCase {
    const char* what;
    // The state carried over from earlier keys: the same q asks, leaves or does nothing depending
    // on it and on loses_answers.
    bool asking_before;
    KeyCode key;
    bool loses_answers;
    NoticeAction action;
    // Leaving from the question keeps the flag set, while staying clears it, so a later q asks
    // again.
    bool asking_after;
};

TEST(SizeNotice, QOrCtrlCLeavesAskingFirstWhenAnswersWouldBeLost) {
    const KeyCase cases[] = {
        {"q with nothing to lose", false, q, false, NoticeAction::leave, false},
        {"Ctrl-C with nothing to lose", false, ctrl_c, false, NoticeAction::leave, false},
        {"q with answers to lose: the question", false, q, true, NoticeAction::redraw, true},
        {"Q as q", false, capital_q, true, NoticeAction::redraw, true},
        {"Ctrl-C with answers to lose", false, ctrl_c, true, NoticeAction::redraw, true},
        {"any other key does nothing", false, x, true, NoticeAction::none, false},
        {"Enter does nothing", false, key::enter, true, NoticeAction::none, false},
        {"Y at the question leaves", true, y, true, NoticeAction::leave, true},
        {"N at the question stays", true, n, true, NoticeAction::redraw, false},
        {"Enter gives the default N", true, key::enter, true, NoticeAction::redraw, false},
        {"Esc stays", true, key::esc, true, NoticeAction::redraw, false},
        {"q again at the question does nothing", true, q, true, NoticeAction::none, true},
    };
    for (const KeyCase& c : cases) {
        // A fresh variable for each case, because the call writes to it.
        bool asking = c.asking_before;
        EXPECT_EQ(size_notice_key(c.key, asking, c.loses_answers), c.action) << c.what;
        EXPECT_EQ(asking, c.asking_after) << c.what;
    }
}

}  // namespace
