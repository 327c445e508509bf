// SPDX-License-Identifier: MIT
// Test support for the screens of the high school and the college-preparatory
// courses: a clean run inside the assembled program diskette, with its state and
// city tables loaded and the hot keys bound, and a screen run on a list of keys.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "adaptive_support.h"
#include "platform/keycodes.h"

class HighSchoolScreenTest : public AdaptiveTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the screen procedure on the keys until it returns (true) or the keys
    // are used up while it waits (false).
    bool run(void (*screen_procedure)(), std::vector<KeyCode> keys);
    int bells() const;

  private:
    std::filesystem::path previous_dir_;
};

// Keys that type a text.
std::vector<KeyCode> typed(std::string_view text);
// Joins lists of keys.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b);
// The characters of a row of the screen model.
std::string screen_row(int row);
// True when the text shows anywhere on the snapshot taken at snapshot_key.
bool snapshot_shows(std::string_view text);
