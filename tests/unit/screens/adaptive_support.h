// SPDX-License-Identifier: MIT
// Test support for the answer flags, the validators, the frame and the pick lists:
// a clean run before every test, and a way to run code while a field is current.
//
//   AdaptiveTest            fixture: everything back to its start value around a test
//   while_in_field(h, ...)  runs a body as the before-hook of a one-field form of
//                           category h and returns the keys the body queued (the form
//                           never reads them), then cancels the form
//   load_fixture_table(t, "COUNTY.TXT")  loads tests/fixtures/adaptive/COUNTY.TXT
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "../test_support.h"
#include "forms/field_engine.h"
#include "platform/keycodes.h"
#include "tables/code_table.h"

// Everything the machinery reads back to a fresh run: windows, keys, help
// categories, forms, the record, the answer flags, the frame's values, the pick
// lists' values and the run state.
void reset_adaptive();

class AdaptiveTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_adaptive(); }
    void TearDown() override { reset_adaptive(); }
};

// Runs body while a one-field form (on `buffer`, mask `mask`, category `help`) is
// being entered, so that current_field() is that field. The body may read `keys`;
// the keys it queues are collected and returned in order instead of reaching the
// form, which is then cancelled.
std::vector<KeyCode> while_in_field(HelpCategory help, std::span<char> buffer, const char* mask,
                                    const std::function<void()>& body,
                                    std::vector<KeyCode> keys = {});

// The rules the screens give the field of a help category (nullptr for a typed
// answer), so that a one-field form of the category checks as the screen's does.
const FieldRules* rules_of_category(HelpCategory help);

// Calls a check as the form calls it: with the field being entered, or, outside a
// form, with a field 16 wide of no category and no rules.
int run_check(ValidateFn check, char* text);

// A key no part of the program binds or tests: while snapshot_on_key() is in force,
// reading it copies the screen model into snapshot() (and the key is swallowed), so
// a test sees a dialog while it waits.
constexpr KeyCode snapshot_key = 0x4400;
void snapshot_on_key();
const Screen& snapshot();
// The help category that was current when the snapshot was taken.
HelpCategory snapshot_help_category();
// The characters of a row of the snapshot, as code page 437 bytes.
std::string snapshot_text(int row, int col = 0, int length = 80);

// The keys push_keys queues for a text.
std::vector<KeyCode> keys_of(std::string_view text);

// The path of a fixture file of these tests.
std::string fixture_path(const char* name);

// Loads a fixture table file into a table.
void load_fixture_table(CodeTable& table, const char* name);
