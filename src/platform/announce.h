// SPDX-License-Identifier: MIT
// What a screen reader is told. The forms say where something worth telling is
// (the field the cursor entered, a box that opened, the bar of a list that moved);
// the words are read off the screen as it stands when the program next waits for a
// key, so they are exactly what a sighted student sees then.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

// The cursor entered a field: its first cell and width on the screen. Told as its
// label (the text left of it on its row), what it holds and the hint row.
void announce_field(int row, int col, int width);
// A box opened (absolute corners, border included); told as its text. A box that
// closes again before the next key wait is not told.
void announce_box(std::uint16_t handle, int top, int left, int bottom, int right);
void announce_box_closed(std::uint16_t handle);
// The highlighted row of a list: its cells from left to right.
void announce_row(int row, int left, int right);

// The words for what was marked since the last call, read from `s`; the marks are
// cleared. Empty when nothing was marked.
std::string take_announcement(const Screen& s);

// Forgets every mark (for tests and a fresh run).
void reset_announcements();
