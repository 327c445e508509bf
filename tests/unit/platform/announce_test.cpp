// SPDX-License-Identifier: MIT
// What a screen reader is told: the words of the marked places, read off the screen.
#include "platform/announce.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

class Announce : public ::testing::Test {
  protected:
    void SetUp() override { reset_announcements(); }
    void TearDown() override { reset_announcements(); }
    void write(int row, int col, std::string_view text) {
        for (char c : text) s.put(row, col++, {static_cast<std::uint8_t>(c), 0x1F});
    }
    Screen s;
};

}  // namespace

TEST_F(Announce, AFieldIsToldAsItsLabelItsTextAndTheHint) {
    write(5, 2, "Social Security number...:");
    write(5, 30, "123-45-6789");
    write(5, 44, "Sex (M/F):");
    write(24, 0, "  Your nine-digit number, if you have one  ");
    announce_field(5, 30, 11);
    EXPECT_EQ(take_announcement(s),
              "Social Security number: 123-45-6789. Your nine-digit number, if you have one.");
    // Told once: nothing is marked any more.
    EXPECT_EQ(take_announcement(s), "");
}

TEST_F(Announce, TheLabelEndsAtAGapOrAFrameLine) {
    struct Case {
        std::string_view left;  // what stands left of the field, from column 0
        const char* label;
    } cases[] = {
        {"Last name  First", "First"},               // the field after another one's label
        {"\xb3 Middle initial:", "Middle initial"},  // a frame line (code page 437)
        {"", "Field"},                               // nothing left of it
        {"City.....", "City"},
    };
    for (const Case& c : cases) {
        Screen fresh;
        s = fresh;
        write(3, 0, c.left);
        const int col = static_cast<int>(c.left.size()) + 1;
        announce_field(3, col, 4);
        EXPECT_EQ(take_announcement(s), std::string(c.label) + ": blank.") << c.left;
    }
}

TEST_F(Announce, ABoxIsToldAsItsTextUnlessItClosedBeforeTheKeyWait) {
    // A box with a single-line border (code page 437 corners and lines).
    write(8, 10, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf");
    write(9, 10, "\xb3  Restore    \xb3");
    write(10, 10, "\xb3  them? Y     \xb3");
    write(11, 10, "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9");
    announce_box(7, 8, 10, 11, 25);
    EXPECT_EQ(take_announcement(s), "Restore them? Y.");

    announce_box(8, 8, 10, 11, 25);
    announce_box_closed(8);
    EXPECT_EQ(take_announcement(s), "");
}

TEST_F(Announce, AListIsToldAsItsHighlightedRowBeforeTheField) {
    write(4, 20, "  BELMARA STATE UNIVERSITY  ");
    write(2, 0, "Campus:");
    write(2, 8, "BELMARA");
    announce_field(2, 8, 20);
    announce_row(4, 20, 47);
    EXPECT_EQ(take_announcement(s), "BELMARA STATE UNIVERSITY. Campus: BELMARA.");
}
