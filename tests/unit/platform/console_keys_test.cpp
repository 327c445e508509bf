// SPDX-License-Identifier: MIT
// The Windows console's key events as PC keys.
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds console key events to ConsoleKeyDecoder and compares the PC keys that come out, along with
// whether the event was refused. The table test gives each event a decoder of its own; the last
// test sends several events through one decoder, because a character beyond the BMP arrives as two
// events and the first half has to be remembered between calls.
struct Case {
    const char* what;
    // In order: virtual key code, UTF-16 unit, then Ctrl, Alt and Shift.
    ConsoleKey event;
    // PC key codes with the scan code in the high byte and the character in the low one: 0x1E61 is
    // scan code 0x1E with 0x61, a. The é has no scan code, hence 0x0082.
    std::vector<KeyCode> keys;
    // Not the same as no keys: F3 gives none and is not refused, while ж gives none and is.
    bool refused = false;
};

std::vector<KeyCode> keys_of(const ConsoleKeyResult& r) {
    // Only the first count entries belong to the result, so the rest of the storage stays out of
    // the comparison.
    return std::vector<KeyCode>(r.keys.keys.begin(), r.keys.keys.begin() + r.keys.count);
}

TEST(ConsoleKeys, TurnEachEventIntoThePcKeys) {
    constexpr bool no = false, yes = true;
    const Case cases[] = {
        {"F1", {0x70, 0, no, no, no}, {key::f1}},
        {"F2", {0x71, 0, no, no, no}, {key::f2}},
        {"F3 is no key of the program's", {0x72, 0, no, no, no}, {}},
        {"Up", {0x26, 0, no, no, no}, {key::up}},
        {"Ctrl-Left", {0x25, 0, yes, no, no}, {key::ctrl_left}},
        {"Ctrl-Right", {0x27, 0, yes, no, no}, {key::ctrl_right}},
        {"Home", {0x24, 0, no, no, no}, {key::home}},
        {"Ctrl-End", {0x23, 0, yes, no, no}, {key::ctrl_end}},
        {"PgDn", {0x22, 0, no, no, no}, {key::pgdn}},
        {"Ins", {0x2D, 0, no, no, no}, {key::ins}},
        {"Del (with its character)", {0x2E, 0x7F, no, no, no}, {key::del}},
        {"Esc", {0x1B, 0x1B, no, no, no}, {key::esc}},
        {"Tab", {0x09, 0x09, no, no, no}, {key::tab}},
        {"Shift-Tab", {0x09, 0, no, no, yes}, {key::shift_tab}},
        {"Backspace (character 8)", {0x08, 0x08, no, no, no}, {key::backspace}},
        {"Ctrl-Backspace", {0x08, 0x7F, yes, no, no}, {key::ctrl_backspace}},
        {"Enter", {0x0D, 0x0D, no, no, no}, {key::enter}},
        {"Ctrl-J: Enter with Ctrl", {0x0D, 0x0A, yes, no, no}, {key::ctrl_enter}},
        {"a", {0x41, u'a', no, no, no}, {0x1E61}},
        {"Shift-A", {0x41, u'A', no, no, yes}, {0x1E41}},
        {"Ctrl-U", {0x55, 0x15, yes, no, no}, {key::ctrl_u}},
        {"Ctrl-R", {0x52, 0x12, yes, no, no}, {key::ctrl_r}},
        {"Ctrl-C is a key", {0x43, 0x03, yes, no, no}, {0x2E03}},
        {"é is code page 437's 0x82", {0x45, u'é', no, no, no}, {0x0082}},
        {"Ł has no byte: its base letter", {0x4C, u'Ł', no, no, yes}, {0x264C}},
        {"Œ: two letters", {0x4F, u'Œ', no, no, yes}, {0x184F, 0x1245}},
        {"AltGr-@ (Ctrl and Alt)", {0x51, u'@', yes, yes, no}, {0x0340}},
        {"Alt-x is no key of the program's", {0x58, u'x', no, yes, no}, {}},
        {"Shift alone", {0x10, 0, no, no, yes}, {}},
        {"a character no PC key types", {0x00, u'ж', no, no, no}, {}, true},
    };
    for (const Case& c : cases) {
        ConsoleKeyDecoder decoder;
        const ConsoleKeyResult r = decoder.decode(c.event);
        EXPECT_EQ(keys_of(r), c.keys) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
    }
}

TEST(ConsoleKeys, JoinTheTwoHalvesOfACharacterBeyondTheBmp) {
    ConsoleKeyDecoder decoder;
    // 😀 U+1F600 arrives as D83D DE00: nothing after the first half, the bell after
    // the second (the PC has no such key).
    ConsoleKeyResult r = decoder.decode({0, 0xD83D, false, false, false});
    // The halves join as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, so nothing can be judged until
    // the second one comes.
    EXPECT_EQ(r.keys.count, 0);
    EXPECT_FALSE(r.refused);
    r = decoder.decode({0, 0xDE00, false, false, false});
    EXPECT_EQ(r.keys.count, 0);
    EXPECT_TRUE(r.refused);
    // A second half alone types nothing, and the next character is whole again.
    r = decoder.decode({0, 0xDE00, false, false, false});
    // The pair before used up D83D. Were it still held, this DE00 would join it again and be
    // refused.
    EXPECT_FALSE(r.refused);
    r = decoder.decode({0x41, u'a', false, false, false});
    EXPECT_EQ(keys_of(r), std::vector<KeyCode>{0x1E61});
}

}  // namespace
