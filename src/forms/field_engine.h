// The masked field entry engine: forms of input fields on a window, edited with a
// fixed set of keys, checked against their masks and validation functions, and
// read back into the caller's buffers on acceptance.
#pragma once

#include <cstdint>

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

struct MaskElement;  // one element of a parsed mask (see forms/mask.h)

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
    std::uint8_t decimal_position = 0;
    char conversion = 0;
    // The engine's own: the parsed mask (owned by the form).
    void* parsed = nullptr;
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
inline FieldDef* ft() { return current_field(); }
