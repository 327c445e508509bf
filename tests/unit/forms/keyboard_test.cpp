// SPDX-License-Identifier: MIT
// The key reader: pending keys before typed ones, hot keys run inside the reader,
// echoing reads, choices, queued texts and bindings.
#include "forms/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "../test_support.h"
#include "forms/windows.h"

namespace {

using KeyboardTest = FormsTest;

// Shared by the handlers, which take no arguments and so can report only through a global.
// count_run adds 1 and other_handler adds 100, so the total tells which of them ran: 101 is one
// run of each. A test that checks the count sets it to 0 first.
int handler_runs = 0;
void count_run() {
    ++handler_runs;
}
void other_handler() {
    handler_runs += 100;
}

// What F2 does in the program: types "?" and Enter into the field.
void type_question_mark() {
    // The character alone, with no scan code in the high byte; push_keys would queue "?" as 0x353F
    // instead.
    push_key(0x003F);
    push_key(key::enter);
}

// A handler that draws and moves the cursor, as the help viewer does.
void draw_and_hide() {
    open_window(5, 5, 10, 30, border_single, 0x21, 0x21);
    goto_rc(3, 3);
    hide_cursor();
    close_window();
}

// Changes the bindings while the reader is still busy with this very one.
void remove_own_binding() {
    ++handler_runs;
    set_hot_key(key::f2, nullptr, 0);
}

}  // namespace

TEST_F(KeyboardTest, PushedKeysComeFirstInOrderAndAreNeverHotKeys) {
    handler_runs = 0;
    set_hot_key(key::f1, count_run, 0);
    install_keys({'x'});
    push_key(key::f1);
    push_key(key::enter);
    push_keys("ab");
    // push_key hands codes back as given, while push_keys adds a scan code: "a" becomes 0x1E61,
    // 0x1E for the key and 0x61 for the character. The typed 'x' comes last although it was
    // installed first.
    const std::vector<KeyCode> want = {key::f1, key::enter, 0x1E61, 0x3062, 'x'};
    for (KeyCode k : want) EXPECT_EQ(get_key(), k);
    EXPECT_EQ(handler_runs, 0);
    EXPECT_THROW(get_key(), InputEnded);
}

TEST_F(KeyboardTest, HotKeyWithPassKeyZeroIsSwallowed) {
    handler_runs = 0;
    set_hot_key(key::f1, count_run, 0);
    install_keys({key::f1, key::f1, key::tab});
    // Both F1 presses are used up inside this one call, which reads on until it has a key to
    // return.
    EXPECT_EQ(get_key(), key::tab);
    EXPECT_EQ(handler_runs, 2);
}

TEST_F(KeyboardTest, HotKeyReturnsItsPassKey) {
    handler_runs = 0;
    set_hot_key(key::ctrl_r, count_run, key::pgdn);
    install_keys({key::ctrl_r});
    EXPECT_EQ(get_key(), key::pgdn);
    EXPECT_EQ(handler_runs, 1);
}

TEST_F(KeyboardTest, KeysQueuedByAHandlerAreReadNext) {
    set_hot_key(key::f2, type_question_mark, 0);
    install_keys({key::f2, 'z'});
    // The F2 itself yields nothing, and the reader looks at the queue again before it takes the
    // typed 'z'.
    EXPECT_EQ(get_key(), 0x003F);
    EXPECT_EQ(get_key(), key::enter);
    EXPECT_EQ(get_key(), 'z');
}

TEST_F(KeyboardTest, HandlerMayRemoveItsOwnBinding) {
    handler_runs = 0;
    set_hot_key(key::f2, remove_own_binding, 0);
    install_keys({key::f2, key::f2});
    // The first F2 runs the handler and is swallowed; the second finds no binding and comes back
    // as an ordinary key.
    EXPECT_EQ(get_key(), key::f2);
    EXPECT_EQ(handler_runs, 1);
}

TEST_F(KeyboardTest, HandlerLeavesTheHardwareCursorAsItWas) {
    set_hot_key(key::f1, draw_and_hide, 0);
    install_keys({key::f1, 'a'});
    // Without a border and starting at 0, 0, the window's coordinates equal the screen's, so the
    // position set below can be checked directly against the hardware cursor.
    ASSERT_NE(open_window(0, 0, 25, 79, border_none, 0x1B, 0x1B), 0);
    goto_rc(12, 40);
    screen().cursor_shape = CursorShape::block;
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(screen().cursor_row, 12);
    EXPECT_EQ(screen().cursor_col, 40);
    EXPECT_EQ(screen().cursor_shape, CursorShape::block);
}

TEST_F(KeyboardTest, SetHotKeyBindsRebindsAndRemoves) {
    handler_runs = 0;
    EXPECT_EQ(set_hot_key(key::f2, count_run, key::enter), 0);
    // Rebinding changes the handler and keeps what the key passes on.
    EXPECT_EQ(set_hot_key(key::f2, other_handler, 0), 0);
    install_keys({key::f2});
    EXPECT_EQ(get_key(), key::enter);
    EXPECT_EQ(handler_runs, 100);
    EXPECT_EQ(set_hot_key(key::f2, nullptr, 0), 0);
    // 2 means there was no binding to remove, whether the key had one before (F2) or not (Ctrl-K).
    EXPECT_EQ(set_hot_key(key::f2, nullptr, 0), 2);
    EXPECT_EQ(set_hot_key(key::ctrl_k, nullptr, 0), 2);
    install_keys({key::f2});
    EXPECT_EQ(get_key(), key::f2);
}

TEST_F(KeyboardTest, TakenHotKeysAreSetAsideAndPutBack) {
    handler_runs = 0;
    set_hot_key(key::f1, count_run, 0);
    {
        // Must be a named object: the bindings stay away for as long as it lives and return at the
        // closing brace.
        const HotKeysSetAside set_aside;
        set_hot_key(key::pgdn, other_handler, 0);  // made while set aside
        install_keys({key::f1, key::pgdn, 'q'});
        EXPECT_EQ(get_key(), key::f1);
        EXPECT_EQ(get_key(), 'q');
        EXPECT_EQ(handler_runs, 100);
    }
    // The PgDn binding made inside the scope is gone, so PgDn arrives as a key, and F1 runs its
    // handler again: 100 + 1 = 101.
    install_keys({key::pgdn, key::f1, 'r'});
    EXPECT_EQ(get_key(), key::pgdn);
    EXPECT_EQ(get_key(), 'r');
    EXPECT_EQ(handler_runs, 101);
}

TEST_F(KeyboardTest, PushKeysGivesUsKeyboardScanCodes) {
    // High byte the scan code, low byte the character. Shifted characters share their key's scan
    // code ('1' and '!' both 0x02). Control characters take the key of their letter, so '\r' is
    // Ctrl-M on 0x32 and not the Enter key. From 0x80 up the scan code is 0.
    const std::pair<char, KeyCode> cases[] = {
        {'a', 0x1E61},    {'A', 0x1E41},  {'1', 0x0231},    {'!', 0x0221},    {' ', 0x3920},
        {'?', 0x353F},    {'-', 0x0C2D},  {'~', 0x297E},    {'\r', 0x320D},   {'\x0b', 0x250B},
        {'\x15', 0x1615}, {'\t', 0x1709}, {'\x82', 0x0082}, {'\xff', 0x00FF},
    };
    std::string text;
    for (auto [ch, code] : cases) text += ch;
    EXPECT_EQ(push_keys(text), 0);
    for (auto [ch, code] : cases) EXPECT_EQ(get_key(), code) << int(static_cast<unsigned char>(ch));
}

TEST_F(KeyboardTest, DiscardPendingKeysEmptiesTheQueue) {
    push_keys("abc");
    discard_pending_keys();
    install_keys({key::esc});
    EXPECT_EQ(get_key(), key::esc);
}

TEST_F(KeyboardTest, WaitKeyEchoesPrintableCharacters) {
    ASSERT_NE(open_window(2, 2, 6, 20, border_single, 0x1F, 0x1F), 0);
    install_keys({'h', key::enter, key::f1, 'i', 0x1B7E, 0x007F});
    EXPECT_EQ(wait_key(), 'h');
    EXPECT_EQ(wait_key(), 13);
    EXPECT_EQ(wait_key(), 0);
    EXPECT_EQ(wait_key(), 'i');
    EXPECT_EQ(wait_key(), '~');
    EXPECT_EQ(wait_key(), 0x7F);
    // Enter, F1 and 0x7F returned a value but left no mark. The text starts at column 3, inside
    // the border, so three echoed characters leave the cursor at 6.
    EXPECT_EQ(screen_text(3, 3, 5), "hi~  ");
    EXPECT_EQ(screen().cursor_col, 6);
}

TEST_F(KeyboardTest, WaitKeyReadsNothingWithoutAWindow) {
    HeadlessBackend& b = install_keys({'a'});
    EXPECT_EQ(wait_key(), 0);
    // The key is still waiting, so the 0 came back without a read.
    EXPECT_EQ(b.keys_left(), 1u);
}

TEST_F(KeyboardTest, GetChoiceTakesAllowedLettersTheDefaultAndEsc) {
    // An echo of " " marks the case where nothing is echoed, and a default_choice of 0 means there
    // is no default.
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        char default_choice;
        std::uint8_t want;
        const char* echo;
    } cases[] = {
        {"Enter takes the default", {key::enter}, 'N', 'N', "N"},
        {"lower-case default", {key::enter}, 'y', 'Y', "Y"},
        {"allowed letter", {'y'}, 'N', 'Y', "Y"},
        {"upper-case letter", {'N'}, 'N', 'N', "N"},
        {"other keys ignored", {'x', key::f2, key::tab, '1', 'n'}, 'N', 'N', "N"},
        {"Enter without a default ignored", {key::enter, 'y'}, 0, 'Y', "Y"},
        {"Esc", {'x', key::esc}, 'N', 0, " "},
    };
    for (const Case& c : cases) {
        reset_forms();
        ASSERT_NE(open_window(2, 2, 6, 20, border_single, 0x1F, 0x1F), 0);
        // The backspace puts the cursor back on the N at column 9. An echoed choice overwrites it
        // and moves on to column 10; Esc leaves both the N and the cursor alone.
        print_text("Sure? N\b");
        install_keys(c.keys);
        EXPECT_EQ(get_choice("YN", c.default_choice), c.want) << c.name;
        const char shown = c.echo[0] == ' ' ? 'N' : c.echo[0];
        EXPECT_EQ(screen().get(3, 9).ch, shown) << c.name;
        EXPECT_EQ(screen().cursor_col, c.echo[0] == ' ' ? 9 : 10) << c.name;
    }
}

TEST_F(KeyboardTest, GetChoiceIgnoresEscWhenItIsDisabled) {
    ASSERT_NE(open_window(2, 2, 6, 20, border_single, 0x1F, 0x1F), 0);
    esc_enabled = false;
    install_keys({key::esc, '2'});
    EXPECT_EQ(get_choice("123", '1'), '2');
}

TEST_F(KeyboardTest, ConsolePutcRingsTheBellForSeven) {
    // No keys are needed here, only the backend that counts the bells.
    HeadlessBackend& b = install_keys({});
    console_putc(7);
    EXPECT_EQ(b.bells(), 1);
    testing::internal::CaptureStdout();
    console_putc('k');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "k");
    EXPECT_EQ(b.bells(), 1);
}

TEST_F(KeyboardTest, ResetPutsEverythingBack) {
    handler_runs = 0;
    set_hot_key(key::f1, count_run, 0);
    push_key('a');
    esc_enabled = false;
    reset_keyboard();
    EXPECT_TRUE(esc_enabled);
    install_keys({key::f1});
    // A leftover 'a' would be returned first, and a leftover binding would swallow the F1.
    EXPECT_EQ(get_key(), key::f1);
    EXPECT_EQ(handler_runs, 0);
}

TEST_F(KeyboardTest, HotKeysSetAsideComeBackWhenTheScopeIsLeftByAnException) {
    handler_runs = 0;
    set_hot_key(key::f1, count_run, 0);
    try {
        const HotKeysSetAside set_aside;
        install_keys({key::f1, 'q'});
        EXPECT_EQ(get_key(), key::f1);
        // Unwinding destroys set_aside before the catch block is entered, which is what puts the
        // F1 binding back.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(handler_runs, 0) << "the binding did not run while set aside";
    install_keys({key::f1, 'r'});
    EXPECT_EQ(get_key(), 'r');
    EXPECT_EQ(handler_runs, 1);
}
