// SPDX-License-Identifier: MIT
// A scrolling list of items in a window; returns the chosen index or -1.
#pragma once

#include <cstddef>

#include "platform/keycodes.h"

using PickListOpened = void (*)();

int pick_list(int top, int left, int bottom, int right, int border_type, TextAttr border_attr,
              TextAttr text_attr, TextAttr bar_attr, const char* const* items, int initial,
              PickListOpened opened);
// The same with the number of items and the longest item's length known to the
// caller (a table keeps them), so that opening reads only the items drawn.
int pick_list(int top, int left, int bottom, int right, int border_type, TextAttr border_attr,
              TextAttr text_attr, TextAttr bar_attr, const char* const* items, int count,
              std::size_t longest, int initial, PickListOpened opened);

// True while a pick list waits for its keys: a hot key can tell that the key it took
// was meant for the list.
bool pick_list_showing();
