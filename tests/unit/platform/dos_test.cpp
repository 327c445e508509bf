// SPDX-License-Identifier: MIT
// Text-mode reading folds CR LF and stops at Ctrl-Z; line reads behave as fgets.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {
std::string write_temp(const std::string& bytes) {
    auto path =
        std::filesystem::temp_directory_path() / ("vantoly_dos_" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path.string();
}
}  // namespace

TEST(TextMode, FoldsCrLfAndEndsAtCtrlZ) {
    auto path =
        write_temp(std::string("01:A\r\n02:B\r\r\n03:C\n\x1a"
                               "04:D\n",
                               23));
    auto text = read_text_file(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "01:A\n02:B\r\n03:C\n");
    std::remove(path.c_str());
}

TEST(TextMode, FoldsOnlyCrLfPairsWhereverTheyFall) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"A\r", "A\r"},                // a CR at the end stays
        {"A\r\x1a\n", "A\r"},          // Ctrl-Z ends the text before the LF
        {"\r\r\n\n\r\n", "\r\n\n\n"},  // only the CR of a pair goes
        {"\n\r", "\n\r"},              // LF CR is no pair
        {std::string(8191, 'x') + "\r\nB", std::string(8191, 'x') + "\nB"},  // across reads
    };
    for (const auto& c : cases) {
        auto path = write_temp(c.bytes);
        auto text = read_text_file(path);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.text) << c.bytes.size() << " bytes";
        std::remove(path.c_str());
    }
}

TEST(TextMode, LineReadsSplitLongLinesLikeFgets) {
    auto path = write_temp("abcdefgh\nxy\n");
    TextFile f;
    ASSERT_TRUE(f.open(path));
    char buf[5];
    std::vector<std::string> lines;
    while (f.read_line(buf, sizeof buf)) lines.emplace_back(buf);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcd", "efgh", "\n", "xy\n"}));
    std::remove(path.c_str());
}

TEST(TextMode, LastLineWithoutLineEndAndOneCharacterBuffers) {
    auto path = write_temp("ab\ncd");
    TextFile f;
    ASSERT_TRUE(f.open(path));
    char buf[8];
    std::vector<std::string> lines;
    while (f.read_line(buf, sizeof buf)) lines.emplace_back(buf);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab\n", "cd"}));
    // A buffer with room for the terminator only reads nothing and does not move on.
    ASSERT_TRUE(f.open(path));
    char one[1];
    EXPECT_TRUE(f.read_line(one, sizeof one));
    EXPECT_EQ(one[0], 0);
    ASSERT_TRUE(f.read_line(buf, sizeof buf));
    EXPECT_STREQ(buf, "ab\n");
    std::remove(path.c_str());
}

TEST(TextMode, MissingFileIsNotOpened) {
    TextFile f;
    EXPECT_FALSE(f.open("/nonexistent/vantoly/file.txt"));
    char buf[8];
    EXPECT_FALSE(f.read_line(buf, sizeof buf));
    EXPECT_FALSE(read_text_file("/nonexistent/vantoly/file.txt"));
}
