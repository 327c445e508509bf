// SPDX-License-Identifier: MIT
// The browser key table: what a KeyboardEvent's key, code and modifiers become.
#include "platform/browser_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace browser_mod;

struct Case {
    const char* key;
    const char* code;
    unsigned modifiers;
    std::vector<KeyCode> want;
};

std::vector<KeyCode> keys_of(const Case& c, bool* typed_ok = nullptr) {
    std::vector<KeyCode> out;
    const bool ok = browser_keys(c.key, c.code, c.modifiers, out);
    if (typed_ok != nullptr) *typed_ok = ok;
    return out;
}

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(keys_of(c), c.want) << c.key << " " << c.code << " modifiers " << c.modifiers;
}

}  // namespace

TEST(BrowserKeys, EveryKeyOfTheKeyTableHasItsPcCode) {
    expect_cases({
        {"F1", "F1", 0, {key::f1}},
        {"F2", "F2", 0, {key::f2}},
        {"Insert", "Insert", 0, {key::ins}},
        {"Delete", "Delete", 0, {key::del}},
        {"Home", "Home", 0, {key::home}},
        {"End", "End", 0, {key::end}},
        {"PageUp", "PageUp", 0, {key::pgup}},
        {"PageDown", "PageDown", 0, {key::pgdn}},
        {"ArrowUp", "ArrowUp", 0, {key::up}},
        {"ArrowDown", "ArrowDown", 0, {key::down}},
        {"ArrowLeft", "ArrowLeft", 0, {key::left}},
        {"ArrowRight", "ArrowRight", 0, {key::right}},
        {"ArrowLeft", "ArrowLeft", ctrl, {key::ctrl_left}},
        {"ArrowRight", "ArrowRight", ctrl, {key::ctrl_right}},
        {"Home", "Home", ctrl, {key::ctrl_home}},
        {"End", "End", ctrl, {key::ctrl_end}},
        {"Enter", "Enter", 0, {key::enter}},
        {"Enter", "NumpadEnter", 0, {key::enter}},
        {"Enter", "Enter", ctrl, {key::ctrl_enter}},
        {"Backspace", "Backspace", 0, {key::backspace}},
        {"Backspace", "Backspace", ctrl, {key::ctrl_backspace}},
        {"Tab", "Tab", 0, {key::tab}},
        {"Tab", "Tab", shift, {key::shift_tab}},
        {"Escape", "Escape", 0, {key::esc}},
        {"u", "KeyU", ctrl, {key::ctrl_u}},
        {"y", "KeyY", ctrl, {key::ctrl_y}},
        {"r", "KeyR", ctrl, {key::ctrl_r}},
        {"t", "KeyT", ctrl, {key::ctrl_t}},
        {"k", "KeyK", ctrl, {key::ctrl_k}},
    });
}

TEST(BrowserKeys, AltGivesTheCtrlKeysABrowserKeepsForItself) {
    expect_cases({
        {"t", "KeyT", alt, {key::ctrl_t}},
        {"r", "KeyR", alt, {key::ctrl_r}},
        {"u", "KeyU", alt, {key::ctrl_u}},
        {"y", "KeyY", alt, {key::ctrl_y}},
        {"k", "KeyK", alt, {key::ctrl_k}},
        // Option on a Mac types a symbol: the key's place still says which letter.
        {"\xe2\x80\xa0", "KeyT", alt, {key::ctrl_t}},  // † is Option-T
        // Alt with a letter the program has no Ctrl key for is nothing.
        {"q", "KeyQ", alt, {}},
    });
    // Every second binding names a Ctrl key of the program.
    for (const BrowserSecondKey& k : browser_second_keys()) {
        ASSERT_EQ(k.typed.substr(0, 4), "Alt-");
        EXPECT_EQ(k.replaces, "Ctrl-" + std::string(k.typed.substr(4)));
    }
}

TEST(BrowserKeys, CtrlLettersFollowTheLayoutsLetter) {
    // On a French keyboard the key in the place of Q carries A: Ctrl there is Ctrl-A.
    expect_cases({
        {"a", "KeyQ", ctrl, {0x1E01}}, {"U", "KeyU", ctrl, {key::ctrl_u}},  // Caps Lock on
    });
}

TEST(BrowserKeys, TypedTextTakesTheTerminalsRules) {
    expect_cases({
        {"a", "KeyA", 0, {0x1E61}},
        {"A", "KeyA", shift, {0x1E41}},
        {"7", "Digit7", 0, {0x0837}},
        {"?", "Slash", shift, {0x353F}},
        {" ", "Space", 0, {0x3920}},
        // A code page 437 letter keeps its byte; a Latin letter beyond it types its
        // base letters; AltGr (Ctrl and Alt together) types what it typed.
        {"\xc3\xa9", "KeyE", 0, {0x0082}},              // é
        {"\xc5\x81", "KeyL", 0, {0x264C}},              // Ł as L
        {"\xc5\x92", "KeyO", shift, {0x184F, 0x1245}},  // Œ as OE
        {"\xc5\x82", "KeyL", ctrl | alt, {0x266C}},     // ł with AltGr on a Polish keyboard
        {"@", "KeyQ", ctrl | alt, {0x0340}},            // @ with AltGr on a German keyboard
    });
}

TEST(BrowserKeys, KeysWithoutAPcKeyGiveNothing) {
    expect_cases({
        {"F5", "F5", 0, {}},
        {"Shift", "ShiftLeft", shift, {}},
        {"Control", "ControlLeft", ctrl, {}},
        {"Dead", "Quote", 0, {}},
        {"Unidentified", "", 0, {}},
        {"", "", 0, {}},
        {"F1", "F1", shift, {}},
        {"PageDown", "PageDown", ctrl, {}},
        {"a", "KeyA", meta, {}},      // the system's shortcut
        {"Enter", "Enter", alt, {}},  // the browser's full screen
        {"u", "KeyU", ctrl | shift, {}},
    });
}

TEST(BrowserKeys, ACharacterNoPcKeyTypesRingsTheBell) {
    bool ok = true;
    EXPECT_TRUE(keys_of({"\xf0\x9f\x98\x80", "", 0, {}}, &ok).empty());  // an emoji
    EXPECT_FALSE(ok);
    EXPECT_TRUE(keys_of({"\xd0\x96", "KeyS", 0, {}}, &ok).empty());  // Cyrillic Ж
    EXPECT_FALSE(ok);
    // A key with no use is no refusal: nothing was typed.
    keys_of({"F5", "F5", 0, {}}, &ok);
    EXPECT_TRUE(ok);
}
