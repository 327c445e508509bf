// SPDX-License-Identifier: MIT
// The editing keys of a form: which action each key asks of the field entry
// engine. Keys not listed are typed when they carry a printable character and
// ignored otherwise.
#pragma once

#include <cstdint>
#include <span>

#include "platform/keycodes.h"

enum class FieldAction : std::uint8_t {
    none,               // not an editing key
    enter,              // on the last field: accept; elsewhere as next_field
    accept,             // accept the form with this key
    next_field,         // first input position of the next field
    previous_field,     // first input position of the previous field
    field_above,        // nearest field on the nearest row above
    field_below,        // nearest field on the nearest row below
    left,               // previous input position, or the previous field's last
    right,              // next input position, or the next field's first
    home,               // first input position
    end,                // after the last non-blank character, or the last position
    first_field,        // first field, first input position
    last_field,         // last field, last input position
    word_left,          // start of the word before the cursor
    word_right,         // start of the next word
    backspace,          // erase the character before the cursor
    erase_word,         // erase the word before the cursor
    delete_char,        // delete the character at the cursor
    toggle_insert,      // insert mode on or off
    restore_field,      // undo this form's edits of the field
    delete_to_word,     // delete up to the start of the next word
    blank_to_end,       // blank from the cursor to the field's end
    blank_to_form_end,  // ... and every field defined after it
    cancel,             // cancel the form (while Esc is enabled)
};

struct FieldBinding {
    KeyCode key;
    FieldAction action;
};

// The whole table, in the order the keys are documented.
std::span<const FieldBinding> field_bindings();
// The action of a key; none for every key the table lacks.
FieldAction field_action(KeyCode key);
