// SPDX-License-Identifier: MIT
// The notice a terminal too small for the screen shows instead of it: its lines,
// and the keys that leave the program from it (q or Ctrl-C, with a question first
// when leaving would lose answers).
#pragma once

#include <string>
#include <vector>

#include "platform/keycodes.h"

// The notice's lines for a terminal of `cols` x `lines` that needs `need_cols` x
// `need_rows`; `asking` while it asks whether to leave without saving.
std::vector<std::string> size_notice_lines(int cols, int lines, int need_cols, int need_rows,
                                           bool asking);

enum class NoticeAction { none, redraw, leave };

// What a key does at the notice. `asking` is the notice's state (the question is
// up); `loses_answers` says whether leaving now would lose answers.
NoticeAction size_notice_key(KeyCode key, bool& asking, bool loses_answers);
