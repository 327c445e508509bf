// SPDX-License-Identifier: MIT
// The key decoder: terminal library codes, characters and escape sequences in,
// PC key codes out.
#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Feeds bursts of input events to the key decoder and compares the PC key codes that come out.
// Small helpers wrap a character or a library code as an event, turn a string into a burst, and
// reduce the decoded result to bare codes. Tests that expect an action other than a key, or
// nothing at all, call the decoder directly.
InputEvent ch(char32_t c) {
    return {false, static_cast<std::uint32_t>(c)};
}
// The flag decides how the number is read: 0x09 as a character is Tab, while the same number
// marked as a library code is looked up among the library's keys.
InputEvent lib(int code) {
    return {true, static_cast<std::uint32_t>(code)};
}

// The whole string goes into one burst, which matters for Esc: alone it is the Esc key, followed
// by "[A" it is part of the Up key.
std::vector<InputEvent> text(std::u32string_view s) {
    std::vector<InputEvent> out;
    for (char32_t c : s) out.push_back(ch(c));
    return out;
}

// Anything but a key is reported as a failure here, so a stray resize or suspend cannot hide
// behind a matching code.
std::vector<KeyCode> keys_of(const std::vector<DecodedKey>& decoded) {
    std::vector<KeyCode> out;
    for (const auto& d : decoded) {
        EXPECT_EQ(d.action, KeyAction::key);
        out.push_back(d.code);
    }
    return out;
}

std::vector<KeyCode> decode(const KeyDecoder& d, std::vector<InputEvent> burst) {
    return keys_of(d.decode(burst));
}

}  // namespace

TEST(KeyDecoder, ShiftedAndKeypadKeysActAsTheirPlainKeys) {
    // As on a PC keyboard: Shift does not change a cursor or editing key, and the
    // keypad's corners are Home, PgUp, End and PgDn.
    const std::pair<int, int> same[] = {
        {KEY_SLEFT, KEY_LEFT},  {KEY_SRIGHT, KEY_RIGHT}, {KEY_SR, KEY_UP},
        {KEY_SF, KEY_DOWN},     {KEY_SHOME, KEY_HOME},   {KEY_SEND, KEY_END},
        {KEY_SIC, KEY_IC},      {KEY_SDC, KEY_DC},       {KEY_SPREVIOUS, KEY_PPAGE},
        {KEY_SNEXT, KEY_NPAGE}, {KEY_A1, KEY_HOME},      {KEY_A3, KEY_PPAGE},
        {KEY_C1, KEY_END},      {KEY_C3, KEY_NPAGE},     {KEY_FIND, KEY_HOME},
        {KEY_SELECT, KEY_END},  {KEY_LL, KEY_END},
    };
    KeyDecoder d;
    for (const auto& [other, plain] : same) {
        const std::vector<KeyCode> want = decode(d, {lib(plain)});
        ASSERT_EQ(want.size(), 1u) << plain;
        EXPECT_EQ(decode(d, {lib(other)}), want) << other;
    }
}

TEST(KeyDecoder, EveryKeyTheProgramReadsArrivesAsAKeyOfItsOwn) {
    // The program tells these keys apart: each gives one PC key, none gives another's.
    KeyDecoder d;
    std::vector<KeyCode> seen;
    for (int code : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_PPAGE, KEY_NPAGE,
                     KEY_IC, KEY_DC, KEY_BTAB, KEY_BACKSPACE, KEY_F(1), KEY_F(2)}) {
        const std::vector<KeyCode> got = decode(d, {lib(code)});
        ASSERT_EQ(got.size(), 1u) << code;
        EXPECT_NE(got[0], 0) << code;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), got[0]), 0) << code;
        seen.push_back(got[0]);
    }
    // The keypad's Enter is Enter.
    EXPECT_EQ(decode(d, {lib(KEY_ENTER)}), std::vector<KeyCode>{key::enter});
}

TEST(KeyDecoder, SequencesTaughtToTheLibraryArriveAsThePcCodeItself) {
    KeyDecoder d;
    for (KeyCode code : {key::ctrl_left, key::ctrl_home})
        EXPECT_EQ(decode(d, {lib(code)}), std::vector<KeyCode>{code}) << code;
}

// Having a library number is not enough: F3 is a valid key to curses and still yields nothing. 553
// is dropped here because this decoder was not told about it.
TEST(KeyDecoder, OtherFunctionKeysAndUnknownCodesAreDropped) {
    KeyDecoder d;
    for (int code : {KEY_F(3), KEY_F(7), KEY_F(12), KEY_F(13), KEY_MOUSE, 553, 0x4100, 0x3D00})
        EXPECT_TRUE(d.decode(std::vector<InputEvent>{lib(code)}).empty()) << code;
}

TEST(KeyDecoder, ExtendedKeysUseTheNumbersTheTerminalGave) {
    KeyDecoder d;
    // curses hands out such numbers at run time and they differ between terminals, so the decoder
    // knows none until it is told.
    EXPECT_FALSE(d.knows(553));
    d.add_extended_key(553, key::ctrl_left);  // kLFT5 under tmux-256color
    d.add_extended_key(568, key::ctrl_right);
    EXPECT_TRUE(d.knows(553));
    EXPECT_EQ(decode(d, {lib(553), lib(568)}),
              (std::vector<KeyCode>{key::ctrl_left, key::ctrl_right}));
}

// For a key on the US keyboard the high byte is the scan code and the low byte the character: 'a'
// is 0x1E61 and 'A' is 0x1E41, the same key with another character. A character without such a key
// has a zero high byte and its code page 437 number, so é is 0x0082.
TEST(KeyDecoder, CharactersGetTheirPcKeys) {
    struct Case {
        char32_t c;
        KeyCode want;
    } cases[] = {
        {0x1B, key::esc},    {0x0D, key::enter},     {0x0A, key::ctrl_enter},
        {0x09, key::tab},    {0x7F, key::backspace}, {0x08, key::ctrl_backspace},
        {0x0B, key::ctrl_k}, {0x12, key::ctrl_r},    {0x14, key::ctrl_t},
        {0x15, key::ctrl_u}, {0x19, key::ctrl_y},    {0x03, 0x2E03},
        {'a', 0x1E61},       {'A', 0x1E41},          {'1', 0x0231},
        {'!', 0x0221},       {' ', 0x3920},          {'~', 0x297E},
        {U'é', 0x0082},      {U'½', 0x00AB},         {U'░', 0x00B0},
        {U'\u00A0', 0x00FF},
    };
    KeyDecoder d;
    for (const auto& c : cases)
        EXPECT_EQ(decode(d, {ch(c.c)}), std::vector<KeyCode>{c.want})
            << std::hex << static_cast<std::uint32_t>(c.c);
}

TEST(KeyDecoder, CharactersThePcCannotTypeRingTheBell) {
    KeyDecoder d;
    for (char32_t c : {U'中', U'€', U'\u0085', U'\U0001F600', U'\u0301'})
        EXPECT_EQ(d.decode(std::vector<InputEvent>{ch(c)}),
                  (std::vector<DecodedKey>{{KeyAction::refused, 0}}))
            << std::hex << static_cast<std::uint32_t>(c);
}

// The terminal is read byte by byte, whatever the locale: the decoder puts UTF-8
// characters together, takes any other byte as its Latin-1 character, and never
// loses what follows.
TEST(KeyDecoder, BytesAboveAsciiAreReadAsUtf8) {
    auto bytes = [](std::string_view s) {
        std::vector<InputEvent> out;
        for (char c : s) out.push_back(ch(static_cast<unsigned char>(c)));
        return out;
    };
    struct Case {
        std::string_view bytes;
        std::u32string_view want;  // the characters typed
    } cases[] = {
        {"Garc\xC3\xAD"
         "a",
         U"Garc\u00EDa"},                          // García pasted in one burst
        {"\xC5\x81ukasz", U"Lukasz"},              // Ł folds to L
        {"Dvo\xC5\x99\xC3\xA1k", U"Dvor\u00E1k"},  // ř folds, á is on the PC
        {"Nguy\xE1\xBB\x85n", U"Nguyen"},          // ễ: three bytes
        {"Garc\xED"
         "a",
         U"Garc\u00EDa"},               // a Latin-1 terminal's í
        {"\xBF\x41\x42", U"\u00BFAB"},  // stray byte, then the rest
        {"ab\xC3", U"ab\u00C3"},        // cut off at the end of a burst
    };
    KeyDecoder d;
    for (const auto& c : cases) {
        std::vector<KeyCode> want;
        for (char32_t t : c.want) want.push_back(key_for_typed_char(t));
        EXPECT_EQ(decode(d, bytes(c.bytes)), want) << c.bytes;
    }
    // A character with two base letters gives two keys; one with none, the bell,
    // and the letters after it still arrive.
    EXPECT_EQ(decode(d, bytes("\xC5\x92z")), (std::vector<KeyCode>{0x184F, 0x1245, 0x2C7A}));
    EXPECT_EQ(d.decode(bytes("\xF0\x9F\x98\x80x")),
              (std::vector<DecodedKey>{{KeyAction::refused, 0}, {KeyAction::key, 0x2D78}}));
}

// An unknown sequence is swallowed up to its final byte, so "\x1b[15;5~z" leaves just the z,
// 0x2C7A. One that is cut off yields nothing, and a new Esc ends it: "\x1b[1\x1b[A" is still Up.
TEST(KeyDecoder, EscapeSequencesPassedOnByteByByte) {
    struct Case {
        std::u32string_view bytes;
        std::vector<KeyCode> want;
    } cases[] = {
        {U"\x1b", {key::esc}},
        {U"\x1b\x1b", {key::esc, key::esc}},
        {U"\x1bx", {key::esc, 0x2D78}},    // Esc, then a key
        {U"\x1b[1;5D", {key::ctrl_left}},  // screen lacks kLFT5
        {U"\x1b[1;5H\x1b[1;5F", {key::ctrl_home, key::ctrl_end}},
        {U"\x1b[1~\x1b[4~", {key::home, key::end}},  // tmux Home and End
        {U"\x1bOP\x1bOQ", {key::f1, key::f2}},       // F1, F2 under TERM=linux
        {U"\x1b[[A", {key::f1}},                     // linux console F1
        {U"\x1bO5D", {key::ctrl_left}},              // older xterm
        {U"\x1b[A"
         U"a",
         {key::up, 0x1E61}},
        {U"\x1b[27;5;13~", {key::ctrl_enter}},  // xterm modifyOtherKeys
        {U"\x1b[15;5~z", {0x2C7A}},             // unknown: dropped whole
        {U"\x1b[200~", {}},                     // a paste marker
        {U"\x1bOX", {}},
        {U"\x1b[1;5", {}},  // cut off
        {U"\x1b[", {}},
        {U"\x1b[1\x1b[A", {key::up}},  // a cut-off one before a key
    };
    KeyDecoder d;
    for (const auto& c : cases) {
        std::string printable;
        // Esc is shown as ^ so that a failure message does not send live sequences to the
        // terminal.
        for (char32_t b : c.bytes) printable += b == 0x1B ? '^' : static_cast<char>(b);
        EXPECT_EQ(decode(d, text(c.bytes)), c.want) << printable;
    }
}

TEST(KeyDecoder, ResizeAndCtrlZAreActionsInOrder) {
    KeyDecoder d;
    // 0x1A is Ctrl-Z and arrives as an ordinary character, yet must come out as a suspend action.
    // The letters on both sides show that the order within a burst is kept.
    auto out = d.decode(std::vector<InputEvent>{ch('a'), lib(KEY_RESIZE), ch(0x1A), ch('b')});
    std::vector<DecodedKey> want = {{KeyAction::key, 0x1E61},
                                    {KeyAction::resize, 0},
                                    {KeyAction::suspend, 0},
                                    {KeyAction::key, 0x3062}};
    EXPECT_EQ(out, want);
}

TEST(KeyDecoder, NeverProducesTheMenuCode) {
    // The menu's number (0x4100) is the PC's F7: no key may ever arrive as it.
    KeyDecoder d;
    d.add_extended_key(553, key::ctrl_left);
    // Tries each number below 0x20000 both as a character and as a library code. That takes in
    // 0x4100 itself, the one most likely to slip through unchanged.
    for (std::uint32_t v = 0; v < 0x20000; ++v) {
        for (bool is_key : {false, true}) {
            for (const auto& k : d.decode(std::vector<InputEvent>{{is_key, v}}))
                ASSERT_NE(k.code, key::menu) << is_key << " " << v;
        }
    }
}

TEST(KeyDecoder, FallbackSequencesAllDecode) {
    // Every sequence taught to the library also decodes when passed on raw.
    KeyDecoder d;
    for (const auto& f : fallback_sequences()) {
        std::u32string bytes;
        // char may be signed; without the step through unsigned char, a byte of 0x80 or more would
        // become a huge character number.
        for (char c : f.sequence) bytes += static_cast<char32_t>(static_cast<unsigned char>(c));
        // The leading Esc is cut from the message, leaving the readable part of the sequence.
        EXPECT_EQ(decode(d, text(bytes)), std::vector<KeyCode>{f.code}) << f.sequence.substr(1);
        // Above the library's own key numbers and those it gives extended keys.
        EXPECT_GE(f.code, 0x0F00);
    }
}
