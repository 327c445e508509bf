// SPDX-License-Identifier: MIT
// The help categories the program names: those its code tests to tell one answer
// or box from another, and those of the boxes that share one. Every other field's
// category is only the number of its help text, written in its screen's field row.
#pragma once

#include "platform/keycodes.h"

namespace category {

// --- Boxes ---
// "Would you still like to use this diskette?": a diskette that is not 3.5", or one
// whose saved application would be replaced.
constexpr HelpCategory use_diskette = 86;

}  // namespace category
