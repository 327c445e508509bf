// SPDX-License-Identifier: MIT
// The answer fields of a screen as a table: one row a field, with its label, mask,
// check, help category and hooks, defined on the current form in table order.
#pragma once

#include <cstddef>
#include <span>

#include "forms/field_engine.h"
#include "forms/palette.h"
#include "platform/keycodes.h"

struct ScreenField {
    int row;
    // The label printed on the field's row before the field is defined; a null
    // label prints nothing (its column is then 0 by custom).
    int label_col;
    const char* label;
    int col;
    std::span<char> buffer;  // the answer with its terminator
    const char* mask;
    char conversion;
    ValidateFn check;
    HelpCategory help;
    HookFn before = nullptr;
    HookFn after = nullptr;
    // What the field's check is given besides its text (screens/field_rules.h).
    const FieldRules* rules = nullptr;
};

// Prints the field's label (if it has one) and defines the field, with its hooks,
// on the current form.
void define_field(const ScreenField& field, TextAttr label_colour = palette::label);
// The same for every row of a table, in order.
void define_fields(std::span<const ScreenField> fields, TextAttr label_colour = palette::label);

// A line of text a screen prints where it stands.
struct ScreenText {
    int row;
    int col;
    const char* text;
};

void print_texts(std::span<const ScreenText> texts, TextAttr attr = palette::label);
template <std::size_t N>
void print_texts(const ScreenText (&texts)[N], TextAttr attr = palette::label) {
    print_texts(std::span<const ScreenText>(texts), attr);
}

// A small form of its own in a box over the screen (single border, drop shadow):
// its texts and fields are drawn, the form is read until it is left, and the box
// closes.
struct FormBox {
    int top, left, bottom, right;
    TextAttr attr;  // the box's and its texts' colour
};
void run_box_form(const FormBox& box, std::span<const ScreenText> texts,
                  std::span<const ScreenField> fields);
