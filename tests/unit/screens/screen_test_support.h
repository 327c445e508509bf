// SPDX-License-Identifier: MIT
// Test support for the screen modules: a validator run while a field of a given
// category is current, the bells rung, and the small tables of these tests.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "adaptive_support.h"
#include "forms/text.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "tables/code_table.h"

// Runs fn on `text` while a field of category `help` on `field` is current; the
// keys are what the validator (and anything it opens) reads. The text as the
// validator left it goes to *after when asked for.
inline int validate_in_field(ValidateFn fn, HelpCategory help, const std::string& text,
                             std::vector<KeyCode> keys = {}, std::span<char> field = {},
                             std::string* after = nullptr) {
    char scratch[64] = {};
    const std::span<char> buffer = !field.empty() ? field : std::span<char>(scratch);
    const std::string mask(text.empty() ? 1 : text.size(), '?');
    char edit[64] = {};
    copy_text(edit, sizeof edit, text);
    int result = -1;
    while_in_field(
        help, buffer, mask.c_str(), [&] { result = run_check(fn, edit); }, std::move(keys));
    if (after != nullptr) *after = edit;
    return result;
}

inline int bells() {
    return static_cast<HeadlessBackend&>(backend()).bells();
}

// Loads tests/fixtures/screens/NAME into a table.
inline void load_screen_table(CodeTable& table, const char* name) {
    load_code_table(table, (std::string(VANTOLY_FIXTURES) + "/screens/" + name).c_str());
}

// The keys that type a text.
inline std::vector<KeyCode> typed(std::string_view text) {
    std::vector<KeyCode> keys;
    for (char c : text) keys.push_back(key_for_char(static_cast<unsigned char>(c)));
    return keys;
}

inline std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
