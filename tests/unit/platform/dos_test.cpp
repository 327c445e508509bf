// Text-mode reading folds CR LF and stops at Ctrl-Z; line reads behave as fgets.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {
std::string write_temp(const std::string& bytes) {
    auto path = std::filesystem::temp_directory_path() / ("vantoly_dos_" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path.string();
}
}  // namespace

TEST(TextMode, FoldsCrLfAndEndsAtCtrlZ) {
    auto path = write_temp(std::string("01:A\r\n02:B\r\r\n03:C\n\x1a" "04:D\n", 23));
    auto text = read_text_file(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "01:A\n02:B\r\n03:C\n");
    std::remove(path.c_str());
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

TEST(TextMode, MissingFileIsNotOpened) {
    TextFile f;
    EXPECT_FALSE(f.open("/nonexistent/vantoly/file.txt"));
    char buf[8];
    EXPECT_FALSE(f.read_line(buf, sizeof buf));
    EXPECT_FALSE(read_text_file("/nonexistent/vantoly/file.txt"));
}
