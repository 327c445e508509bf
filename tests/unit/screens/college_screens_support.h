// SPDX-License-Identifier: MIT
// Test support for screens 10, 11 and 12: a clean run with the college, term and
// degree tables loaded and the F2 and Ctrl-K hot keys bound, and a way to run a
// screen procedure on a key script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "adaptive_support.h"
#include "platform/keycodes.h"
#include "screen_support.h"  // typed()

class CollegeScreensTest : public AdaptiveTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the screen procedure on the keys (text pieces are typed character by
    // character); returns the backend for its bells.
    HeadlessBackend& run(void (*screen_procedure)(), std::vector<KeyCode> keys);
};

// Joins key lists.
std::vector<KeyCode> keys_then(std::vector<std::vector<KeyCode>> parts);

// A text padded with blanks to n characters.
std::string pad(std::string_view s, std::size_t n);
