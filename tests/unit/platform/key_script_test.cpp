// SPDX-License-Identifier: MIT
// Key scripts: names, text, repeats and errors.
#include "platform/key_script.h"

#include <gtest/gtest.h>

// Feeds short scripts to parse_key_script and compares the whole key list or the error text. Where
// a script should parse, the empty error is asserted before the keys are compared. The last test
// calls key_for_char directly. In the printable codes the high byte is the scan code and the low
// byte the character.
TEST(KeyScript, ReadsNamesTextRepeatsAndComments) {
    KeyScript s = parse_key_script(
        "# start\n"
        "\"Ab\" Tab*2   # two tabs\n"
        "C-Home F1 0x4100\n"
        "\"say \\\"hi\\\"\"\n");
    ASSERT_EQ(s.error, "");
    // 0x4100 passes through as written, though the key decoder never yields it. The escaped quotes
    // become 0x2822 keys and do not end the text.
    std::vector<KeyCode> want = {0x1E41,  0x3062, key::tab, key::tab, key::ctrl_home,
                                 key::f1, 0x4100, 0x1F73,   0x1E61,   0x1579,
                                 0x3920,  0x2822, 0x2368,   0x1769,   0x2822};
    EXPECT_EQ(s.keys, want);
}

TEST(KeyScript, QuotedTextIsUtf8AndTypesWhatATerminalWould) {
    KeyScript s = parse_key_script(
        "\"Garc\xC3\xAD"
        "a\" \"\xC5\x81\xF0\x9F\x98\x80\xC5\x92\"\n");
    ASSERT_EQ(s.error, "");
    // Ł folds to L (0x264C), the emoji keeps its place as key::untypable, and Œ gives two keys, O
    // and E.
    std::vector<KeyCode> want = {0x2247, 0x1E61, 0x1372,         0x2E63, 0x00A1,
                                 0x1E61, 0x264C, key::untypable, 0x184F, 0x1245};
    EXPECT_EQ(s.keys, want);
    // 0xED opens a three-byte sequence that 'a' cannot continue. The decoder falls back to Latin-1
    // here; a script is refused.
    EXPECT_EQ(parse_key_script("\"Garc\xED"
                               "a\"\n")
                  .error,
              "line 1: quoted text that is not UTF-8");
}

TEST(KeyScript, ControlLettersTakeTheirLetterScanCode) {
    KeyScript s = parse_key_script("C-K C-R C-T C-U C-Y Enter C-Enter BSpace C-BSpace Esc\n");
    ASSERT_EQ(s.error, "");
    std::vector<KeyCode> want = {key::ctrl_k,         key::ctrl_r, key::ctrl_t,     key::ctrl_u,
                                 key::ctrl_y,         key::enter,  key::ctrl_enter, key::backspace,
                                 key::ctrl_backspace, key::esc};
    EXPECT_EQ(s.keys, want);
}

TEST(KeyScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Enter\nEscape\n", "line 2: unknown key name 'Escape'"},
        {"\"open\n", "line 1: unclosed quoted text"},
        {"Tab*0\n", "line 1: bad repeat count"},
        {"0x1FFFF\n", "line 1: bad key code '0x1FFFF'"},
    };
    for (const auto& c : cases) {
        KeyScript s = parse_key_script(c.text);
        EXPECT_EQ(s.error, c.error) << c.text;
        // Even the valid Enter before the bad line is not returned.
        EXPECT_TRUE(s.keys.empty());
    }
}

TEST(KeyCodes, PrintableCharactersGetUsScanCodes) {
    EXPECT_EQ(key_for_char('1'), 0x0231);
    // Shift changes only the low byte: 0x35 is the slash key, 0x3F the character.
    EXPECT_EQ(key_for_char('?'), 0x353F);
    EXPECT_EQ(key_for_char(' '), 0x3920);
    EXPECT_EQ(key_for_char('\r'), 0x1C0D);
    EXPECT_EQ(key_for_char(13), 0x1C0D);
    EXPECT_EQ(key_for_char(0x0B), key::ctrl_k);
    // Above ASCII the scan code byte is zero.
    EXPECT_EQ(key_for_char(0x82), 0x0082);
}
