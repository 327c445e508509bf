// SPDX-License-Identifier: MIT
// The masked field entry engine: forms of input fields on a window, edited with a
// fixed set of keys, checked against their masks and validation functions, and
// read back into the caller's buffers on acceptance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/keycodes.h"

// Result codes of the form operations.
namespace form_result {
constexpr int done = 0;
constexpr int cancelled = 1;
constexpr int no_memory = 2;
constexpr int no_window = 4;
constexpr int outside_window = 5;
constexpr int invalid_mask = 6;
constexpr int no_field = 7;
constexpr int no_form = 19;
}  // namespace form_result

using ValidateFn = int (*)(char* text);
using HookFn = void (*)();
using KeyFilterFn = KeyCode (*)(int* done);

struct ParsedMask;  // a mask parsed into positions and literals (forms/mask.h)

struct FieldDef {
    FieldDef* prev = nullptr;
    FieldDef* next = nullptr;
    char* user_buffer = nullptr;
    char* edit_buffer = nullptr;  // the engine's copy: width characters and a terminator
    const char* mask = nullptr;
    ValidateFn validate = nullptr;
    HookFn before_hook = nullptr;
    HookFn after_hook = nullptr;
    HelpCategory help = 0;
    std::uint16_t width = 0;
    std::uint16_t display_length = 0;
    std::uint16_t mask_length = 0;
    std::uint8_t row = 0;
    std::uint8_t col = 0;
    std::uint8_t mode = 0;
    // Positions before the mask's '.' plus one, or width + 1 without one. 16-bit so
    // that a field of more than 254 positions keeps its value.
    std::uint16_t decimal_position = 0;
    char conversion = 0;
    // The engine's own: the parsed mask (owned by the form).
    const ParsedMask* parsed = nullptr;
};

struct FieldEntry;  // a field with its parsed mask and edit storage (the engine's own)

// One form of input fields, owned by the window it was begun in. Forms begun in
// the same window stack: the newest is the one fields are defined on and read.
struct InputForm {
    KeyFilterFn key_filter = nullptr;
    InputForm* prev = nullptr;  // begun before this one in the same window
    InputForm* next = nullptr;  // begun after it
    FieldDef* last_field = nullptr;
    FieldDef* current = nullptr;
    KeyCode* last_key = nullptr;
    // The cursor: item of the current field's mask, input position, window-relative
    // row and column, and whether it stands right of the mask's decimal point.
    int mask_pos = 0;
    int buffer_pos = 0;
    int cursor_row = 0;
    int cursor_col = 0;
    bool past_decimal = false;
    bool insert = false;
    TextAttr inactive_attr = 0;
    TextAttr active_attr = 0;

    // The engine's own.
    FieldDef* first_field = nullptr;
    // The character last typed, before conversion, and where the cursor went after
    // it: name case keeps an inner capital typed right after a lower-case letter.
    unsigned char typed_char = 0;
    const FieldDef* typed_field = nullptr;
    int typed_next = -1;
    std::vector<std::unique_ptr<FieldEntry>> fields;
    // What the current field held when the cursor came to it (after its before-hook):
    // its typing counts as an answer only once the field is left.
    const FieldDef* entry_field = nullptr;
    std::vector<char> entry_text;

    InputForm();
    ~InputForm();
};

int form_begin(TextAttr inactive_attr, TextAttr active_attr);
int form_field(int row, int col, char* buffer, const char* mask, char conversion, int mode,
               ValidateFn validate, HelpCategory help_category);
int field_hooks(HookFn before_hook, HookFn after_hook);
int form_key_filter(KeyFilterFn filter, KeyCode* last_key);
int form_read();
FieldDef* current_field();
FieldDef* find_field_at(int row, int col);

// The field being edited, as the rest of the program calls it.
inline FieldDef* ft() {
    return current_field();
}

// Every field of every form begun and not yet ended, with the text it holds as far
// as it has been accepted: a field the cursor has left (or not yet reached) gives its
// edit text, the field being edited the text it held when the cursor came to it.
// Older forms come first. The text is `width` characters and a terminator.
using AcceptedFieldVisitor = void (*)(char* user_buffer, const char* text, int width,
                                      void* context);
void visit_accepted_fields(AcceptedFieldVisitor visit, void* context);

// Forgets every form (for tests and a fresh run; call after reset_windows()).
void reset_field_engine();
