// SPDX-License-Identifier: MIT
// Where a screen differs from the one the terminal shows: for each row the screen
// marks as changed, the span from the first to the last cell that really differs.
#pragma once

#include <array>

#include "platform/screen.h"

struct ChangedSpan {
    int row = 0;
    int first = 0;
    int last = 0;
};

struct ChangedSpans {
    std::array<ChangedSpan, max_screen_rows> spans{};
    int count = 0;
};

// The spans, top to bottom, where `now` differs from `shown` within what `now`
// marks as changed since its last present.
void find_changed_spans(const Screen& now, const Screen& shown, ChangedSpans& out);

// The spans where `now` differs from a cleared terminal (blanks in the normal
// attribute), on every row.
void find_spans_from_blank(const Screen& now, ChangedSpans& out);
