// SPDX-License-Identifier: MIT
// The pick list: every key, paging with the highlight row kept, first-letter
// search, the window's size and the failures.
#include "forms/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "forms/keyboard.h"
#include "forms/windows.h"

namespace {

// The null pointer ends the list, so pick_list needs no count. Twelve items, indices 0 to 11, fill
// more than two pages of five. Three begin with A and three with C for repeated letter search, B
// has one item, and nothing begins with Z.
const char* const counties[] = {"Alameda", "Alpine",       "Amador",    "Butte",     "Calaveras",
                                "Colusa",  "Contra Costa", "Del Norte", "El Dorado", "Fresno",
                                "Glenn",   "Humboldt",     nullptr};
// Rows 4 to 8 hold the items and column 11 is the first inner column, which is where the checks
// below read.
constexpr int top = 3, list_left = 10, bottom = 9;  // five rows inside the border
// The two attributes must differ, because shown() finds the bar by its attribute alone.
constexpr TextAttr text_attr = 0x4B, bar_attr = 0x71;
constexpr KeyCode snapshot_key = 0x4300;  // F9: look at the list in the middle of a run

// Shared by take_snapshot(), which fills it during a run, and the checks made afterwards. A run
// without snapshot_key leaves the picture of an earlier run here.
Screen snapshot;
void take_snapshot() {
    snapshot = screen();
}

// Plays the keys through one list and returns its result. The right edge of -1 lets the list take
// its width from the longest item, and add_shadow goes in as the function to call once the window
// is open.
int run(const char* const* items, std::vector<KeyCode> keys, int initial = 0) {
    set_hot_key(snapshot_key, take_snapshot, 0);
    install_keys(std::move(keys));
    return pick_list(top, list_left, bottom, -1, border_single, 0x4F, text_attr, bar_attr, items,
                     initial, add_shadow);
}

// The first word of each visible row, and the row of the bar, in the snapshot.
struct Shown {
    std::string first_item;
    // Stays -1 when no row carries the bar attribute, so a missing bar cannot pass for row 0.
    int bar_row = -1;
};

// Reads the snapshot and not the live screen, since the list is closed and its cells are given
// back by the time run() returns.
Shown shown() {
    Shown s;
    for (int r = 0; r < 5; ++r) {
        const Cell c = snapshot.get(top + 1 + r, list_left + 1);
        // The name ends at the first blank or after 12 columns, the width of the longest item.
        // "Contra Costa" therefore reads as "Contra" and "Del Norte" as "Del", as the cases
        // expect.
        if (r == 0)
            for (int i = 0; i < 12 && snapshot.get(top + 1, list_left + 1 + i).ch != ' '; ++i)
                s.first_item += static_cast<char>(snapshot.get(top + 1, list_left + 1 + i).ch);
        if (c.attr == bar_attr) s.bar_row = r;
    }
    return s;
}

using PickListTest = FormsTest;

}  // namespace

// The result is the index of the first visible item plus the bar row: Down and PgDn give 6, with
// Colusa (5) on top and the bar in row 1. The top item can be no later than 12 - 5 = 7, so a
// second PgDn moves it from 5 to 7 and chooses 8. A letter search starts after the highlighted
// item, so 'a' on Alameda goes to Alpine.
TEST_F(PickListTest, KeysMoveTheHighlightAndThePage) {
    const KeyCode a = 'a', c = 'c', b = 'b', h = 'h', z = 'z', F = 'F';
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        int chosen;
        const char* first_item;
        int bar_row;
    } cases[] = {
        {"start", {}, 0, "Alameda", 0},
        {"down", {key::down}, 1, "Alameda", 1},
        {"right is down", {key::right, key::right}, 2, "Alameda", 2},
        {"down scrolls one row",
         {key::down, key::down, key::down, key::down, key::down, key::down},
         6,
         "Amador",
         4},
        {"up on the first item", {key::up, key::left}, 0, "Alameda", 0},
        {"up scrolls one row",
         {key::end, key::up, key::up, key::up, key::up, key::up},
         6,
         "Contra",
         0},
        {"end", {key::end}, 11, "Del", 4},
        {"down on the last item", {key::end, key::down, key::right}, 11, "Del", 4},
        {"home", {key::end, key::home}, 0, "Alameda", 0},
        {"page down keeps the row", {key::down, key::pgdn}, 6, "Colusa", 1},
        {"last page ends with the last item", {key::down, key::pgdn, key::pgdn}, 8, "Del", 1},
        {"page down on the last page", {key::pgdn, key::pgdn, key::pgdn, key::pgdn}, 7, "Del", 0},
        {"page up keeps the row", {key::end, key::pgup}, 6, "Amador", 4},
        {"page up stops at the first item", {key::end, key::pgup, key::pgup}, 4, "Alameda", 4},
        {"page up on the first page", {key::down, key::pgup}, 1, "Alameda", 1},
        {"letter finds the next item", {c}, 4, "Alameda", 4},
        {"letter again finds the one after", {c, c, c}, 6, "Amador", 4},
        {"letter search wraps to the top", {c, c, c, c}, 4, "Amador", 2},
        {"letter after the highlighted one", {a}, 1, "Alameda", 1},
        {"letter wraps to the first item", {a, a, a}, 0, "Alameda", 0},
        {"only item with its letter", {b, b}, 3, "Alameda", 3},
        {"letter moves the page down", {h}, 11, "Del", 4},
        {"letter moves the page up", {key::end, a}, 0, "Alameda", 0},
        {"letter ignores case", {F}, 9, "Colusa", 4},
        {"letter without an item", {z}, 0, "Alameda", 0},
        {"other keys ignored",
         {key::tab, key::f2, key::ins, key::ctrl_home, key::backspace},
         0,
         "Alameda",
         0},
    };
    for (const Case& cs : cases) {
        reset_forms();
        std::vector<KeyCode> keys = cs.keys;
        // The snapshot has to come before Enter, because Enter closes the list and the screen
        // below comes back.
        keys.push_back(snapshot_key);
        keys.push_back(key::enter);
        EXPECT_EQ(run(counties, keys), cs.chosen) << cs.name;
        const Shown s = shown();
        EXPECT_EQ(s.first_item, cs.first_item) << cs.name;
        EXPECT_EQ(s.bar_row, cs.bar_row) << cs.name;
        EXPECT_FALSE(window_open()) << cs.name;
    }
}

// With one item there is nowhere to move: the paging keys and its own letter leave the highlight
// on 0. Esc still gives -1, so a caller can tell cancelling from choosing item 0.
TEST_F(PickListTest, SingleItemIgnoresMovesAndReturnsZeroOrMinusOne) {
    const char* const one[] = {"Only", nullptr};
    EXPECT_EQ(run(one, {key::up, key::down, key::pgup, key::pgdn, key::end, 'o', key::enter}), 0);
    EXPECT_EQ(run(one, {key::down, key::esc}), -1);
}

TEST_F(PickListTest, EscCancelsOnlyWhenEnabled) {
    EXPECT_EQ(run(counties, {key::down, key::esc}), -1);
    esc_enabled = false;
    // With Esc switched off the key is passed over and the list goes on, so Enter returns item 1,
    // where Down had put the bar.
    EXPECT_EQ(run(counties, {key::down, key::esc, key::enter}), 1);
}

TEST_F(PickListTest, WindowFitsTheLongestItemAndGivesTheScreenBack) {
    // Row 5 runs through the second item row of the list, so cells that are not put back would
    // show in the last comparison.
    for (int c = 0; c < 80; ++c) screen().put(5, c, Cell{'#', 0x17});
    const Screen before = screen();
    EXPECT_EQ(run(counties, {key::down, key::down, snapshot_key, key::enter}), 2);
    // "Contra Costa" is the longest: 12 columns inside the border.
    const int right = list_left + 13;
    EXPECT_EQ(snapshot.get(top, list_left).ch, 0xda);
    EXPECT_EQ(snapshot.get(top, right).ch, 0xbf);
    EXPECT_EQ(snapshot.get(bottom, right).ch, 0xd9);
    EXPECT_EQ(snapshot.get(top, list_left).attr, 0x4F);
    // Items are padded to the longest, the bar runs across the row.
    for (int c = list_left + 1; c < right; ++c) {
        // Two Downs put the bar on the third item, screen row top + 3. The row above it must be
        // back in the text attribute, which shows that the bar leaves nothing behind when it
        // moves.
        EXPECT_EQ(snapshot.get(top + 3, c).attr, bar_attr) << c;
        EXPECT_EQ(snapshot.get(top + 2, c).attr, text_attr) << c;
    }
    std::string row;
    for (int c = list_left + 1; c < right; ++c)
        row += static_cast<char>(snapshot.get(top + 3, c).ch);
    EXPECT_EQ(row, "Amador      ");
    // The shadow is there while the list is.
    EXPECT_EQ(snapshot.get(top + 1, right + 1).attr, 0x07);
    // The far corner of the shadow: one row below the window and two columns to its right.
    EXPECT_EQ(snapshot.get(bottom + 1, right + 2).attr, 0x07);
    EXPECT_EQ(screen().cells, before.cells);
}

// The first page shown is a whole multiple of five: item 8 lies on the page that starts at 5, so
// Colusa is on top and the bar is in row 3. Scrolling just far enough would have put item 4 on
// top.
TEST_F(PickListTest, InitialItemIsShownOnItsPage) {
    EXPECT_EQ(run(counties, {snapshot_key, key::enter}, 8), 8);
    EXPECT_EQ(shown().first_item, "Colusa");
    EXPECT_EQ(shown().bar_row, 3);
    // One past the last index, and below it a negative one, both start the list at item 0.
    EXPECT_EQ(run(counties, {key::enter}, 12), 0);
    EXPECT_EQ(run(counties, {key::enter}, -3), 0);
}

namespace {
int opened_calls = 0;
// Starts as true so that the test fails if check_opened() is not called at all.
bool opened_saw_items = true;
void check_opened() {
    ++opened_calls;
    // "Alameda" would put an A in this cell, so a blank means that the items are not drawn yet.
    opened_saw_items = screen().get(top + 1, list_left + 1).ch != ' ';
    EXPECT_TRUE(window_open());
}
}  // namespace

TEST_F(PickListTest, OpenedRunsOnceBeforeTheItemsAreDrawn) {
    opened_calls = 0;
    install_keys({key::down, key::enter});
    EXPECT_EQ(pick_list(top, list_left, bottom, -1, border_single, 0x4F, text_attr, bar_attr,
                        counties, 0, check_opened),
              1);
    EXPECT_EQ(opened_calls, 1);
    EXPECT_FALSE(opened_saw_items);
}

TEST_F(PickListTest, FailuresReturnMinusOneAndLeaveTheScreen) {
    const char* const none[] = {nullptr};
    // The reference is kept to count the unread keys at the end.
    HeadlessBackend& b = install_keys({key::enter});
    const Screen before = screen();
    // Inner width 11 is one short of "Contra Costa".
    EXPECT_EQ(pick_list(top, list_left, bottom, list_left + 12, border_single, 0x4F, text_attr,
                        bar_attr, counties, 0, nullptr),
              -1);
    EXPECT_EQ(
        pick_list(top, list_left, bottom, -1, 7, 0x4F, text_attr, bar_attr, counties, 0, nullptr),
        -1);
    // The bottom border directly below the top one leaves no row for an item.
    EXPECT_EQ(pick_list(top, list_left, top + 1, -1, border_single, 0x4F, text_attr, bar_attr,
                        counties, 0, nullptr),
              -1);
    // An array that holds just the terminator is an empty list. The next check passes no array at
    // all, and both fail in the same way.
    EXPECT_EQ(pick_list(top, list_left, bottom, -1, border_single, 0x4F, text_attr, bar_attr, none,
                        0, nullptr),
              -1);
    EXPECT_EQ(pick_list(top, list_left, bottom, -1, border_single, 0x4F, text_attr, bar_attr,
                        nullptr, 0, nullptr),
              -1);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(screen().cells, before.cells);
    EXPECT_EQ(b.keys_left(), 1u);  // no key was read
}

// Without a border the whole window holds items: rows 0 to 2 and columns 0 to 30, more than the 12
// columns the longest name needs.
TEST_F(PickListTest, WiderWindowAndNoBorder) {
    install_keys({key::down, key::enter});
    EXPECT_EQ(pick_list(0, 0, 2, 30, border_none, 0x1F, 0x1F, 0x70, counties, 0, nullptr), 1);
}

TEST_F(PickListTest, MonochromeBarIsTheTextAttributeReversed) {
    install_keys({}, true);
    set_hot_key(snapshot_key, take_snapshot, 0);
    install_keys({key::down, snapshot_key, key::enter}, true);
    EXPECT_EQ(pick_list(top, list_left, bottom, -1, border_single, 0x4F, text_attr, bar_attr,
                        counties, 0, nullptr),
              1);
    // After one Down the first row is plain text again and the second has the bar. 0x4B becomes
    // bright on black, 0x0F, and the bar black on light, 0x70.
    EXPECT_EQ(snapshot.get(top + 1, list_left + 1).attr, 0x0F);
    EXPECT_EQ(snapshot.get(top + 2, list_left + 1).attr, 0x70);
}

namespace {
// Opening makes this window the active one, so it must be closed before returning to the list,
// which then draws in its own window again.
void help_inside_list() {
    open_window(0, 0, 2, 20, border_single, 0x21, 0x21);
    close_window();
}
}  // namespace

// F1 neither moves the bar nor ends the list: the two Downs around it still add up to item 2.
TEST_F(PickListTest, HotKeysRunInsideTheList) {
    set_hot_key(key::f1, help_inside_list, 0);
    EXPECT_EQ(run(counties, {key::down, key::f1, key::down, key::enter}), 2);
}
