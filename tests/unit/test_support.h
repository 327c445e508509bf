// SPDX-License-Identifier: MIT
// Test support for anything that draws windows or reads keys. A test under
// tests/unit/DIR/ includes it as "../test_support.h".
//
//   install_keys({key::down, key::enter});   // the keys the code under test will read
//   ... run the code ...
//   EXPECT_THROW(get_key(), InputEnded);     // reading past the last key throws
//
// install_keys puts a HeadlessBackend in place with exactly those keys (and, when
// asked, a monochrome display); once they are used up, the next read throws
// InputEnded instead of ending the program, so a test can never hang or exit.
// reset_forms() puts the screen model, the window stack, the keyboard (queue,
// bindings, esc_enabled) and the help categories back to a fresh run; FormsTest
// calls it before and after every test and starts with no keys at all.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/field_engine.h"
#include "platform/headless_backend.h"
#include "platform/keycodes.h"
#include "platform/screen.h"

struct InputEnded : std::runtime_error {
    InputEnded() : std::runtime_error("the test's keys are used up") {}
};

// Installs a headless backend reading exactly these keys; returns it (for bells()
// and keys_left()). It stays valid until the next install_keys or reset_forms.
HeadlessBackend& install_keys(std::vector<KeyCode> keys, bool monochrome = false);

// A fresh run: blank screen, no windows, empty queue and bindings, Esc enabled,
// no help category, and a backend without keys.
void reset_forms();

// The characters of one screen row from column `col`, `length` cells long, as
// code page 437 bytes.
std::string screen_text(int row, int col = 0, int length = 80);

// Opens a window over the whole screen (no border) and begins a form on it, as a
// screen does, for a test that defines fields of its own.
void open_form_screen();

// Shows a form result as its number in a failed expectation.
void PrintTo(FormResult result, std::ostream* os);

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_forms(); }
    void TearDown() override { reset_forms(); }
};
