// SPDX-License-Identifier: MIT
// The program's colours, named for what they colour, so that a screen says what it
// draws and each colour is written once. A colour is a PC text attribute: the high
// four bits the background, the low four the foreground.
#pragma once

#include "platform/keycodes.h"

namespace palette {

constexpr TextAttr screen = 0x1B;          // light cyan on blue: a screen's background
constexpr TextAttr label = 0x1F;           // white on blue: a screen's labels and questions
constexpr TextAttr section = 0x1E;         // yellow on blue: a heading within a screen
constexpr TextAttr field_inactive = 0x70;  // black on grey: a field the cursor is not in
constexpr TextAttr field_active = 0x0F;    // bright white on black: the field being entered
constexpr TextAttr dialog = 0x2F;          // white on green: dialog boxes and their forms
constexpr TextAttr list_frame = 0x4F;      // white on red: a pick list's border
constexpr TextAttr list_text = 0x4B;       // light cyan on red: a pick list's rows
constexpr TextAttr list_bar = 0x71;        // blue on grey: the row under the selection bar

}  // namespace palette
