// SPDX-License-Identifier: MIT
// The program's small modal boxes: a bordered window with a drop shadow, the bell,
// centred lines, and one key to close it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/keycodes.h"

// Opens the box (border type 0, attr for border and text), rings the bell, prints
// each line centred from row 0, discards the keys already waiting, waits for one
// key and closes the box.
void message_box(int top, int left, int bottom, int right, TextAttr attr,
                 std::initializer_list<std::string_view> lines);
