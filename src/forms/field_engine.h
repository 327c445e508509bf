// SPDX-License-Identifier: MIT
// The masked field entry engine: forms of input fields on a window, edited with a
// fixed set of keys, checked against their masks and validation functions, and
// read back into the caller's buffers on acceptance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

// Result codes of the form operations. A result says whether a field or form
// exists at all, so none may be dropped unread.
enum class [[nodiscard]] FormResult : std::uint8_t{
    done = 0,           cancelled = 1,    no_memory = 2, no_window = 4,
    outside_window = 5, invalid_mask = 6, no_field = 7,
    mask_too_wide = 8,  // the mask has more positions than the buffer holds characters
    no_form = 19,
};

// How the last key a form handled was refused, when it was refused with nothing
// shown for it (no bell, no box): the cursor only went back into the field.
enum class QuietRefusal : std::uint8_t {
    none,
    unfinished,  // the text does not fill its mask (a half-typed date or zip)
    blank,       // the field's check refused it blank (a required answer)
    refused,     // the field's check refused its text
};

struct FieldDef;
// A field's check: the field it checks, with its rules, and the text being checked
// (the field's edit buffer). 0 accepts the text.
using ValidateFn = int (*)(const FieldDef& field, char* text);
using HookFn = void (*)();
using KeyFilterFn = KeyCode (*)(int* done);

struct ParsedMask;  // a mask parsed into positions and literals (forms/mask.h)
// What the program that defines a field knows about it beyond its entry: the forms
// keep the pointer for it and never look inside (the screens define it).
struct FieldRules;

struct FieldDef {
    FieldDef* prev = nullptr;
    FieldDef* next = nullptr;
    char* user_buffer = nullptr;
    std::size_t user_size = 0;    // bytes of user_buffer, its terminator included
    char* edit_buffer = nullptr;  // the engine's copy: width characters and a terminator
    const char* mask = nullptr;
    ValidateFn validate = nullptr;
    HookFn before_hook = nullptr;
    HookFn after_hook = nullptr;
    HelpCategory help = 0;
    const FieldRules* rules = nullptr;  // the definer's own, given to the field's check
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
    QuietRefusal refusal = QuietRefusal::none;  // of the last key handled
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

FormResult form_begin(TextAttr inactive_attr, TextAttr active_attr);
// Defines a field on the newest form of the active window. The buffer is the answer
// with its terminator: a mask with more positions than buffer.size() - 1 is refused
// (mask_too_wide), so that no answer is ever written past its end.
FormResult form_field(int row, int col, std::span<char> buffer, const char* mask, char conversion,
                      int mode, ValidateFn validate, HelpCategory help_category);
FormResult field_hooks(HookFn before_hook, HookFn after_hook);
// Gives the field defined last its rules.
FormResult field_rules(const FieldRules* rules);
FormResult form_key_filter(KeyFilterFn filter, KeyCode* last_key);
// Reads the form until it is accepted (done) or cancelled; the key that ended it is
// in *last_key when form_key_filter gave one.
FormResult form_read();

// What the program does when a field or form it defines is refused: that is a
// fault in the program's own tables, never in what a student typed. The handler
// is told the result and the mask; the default one stops a build with assertions
// at once and lets a release build go on without the field. Tests install one that
// fails the test.
using FormFaultFn = void (*)(FormResult result, const char* mask);
// Returns the handler it replaces; null puts the default back.
FormFaultFn set_form_fault_handler(FormFaultFn handler);
// Passes a definition's result on to the handler unless it is done.
void require_done(FormResult result, const char* mask = nullptr);
FieldDef* current_field();
// How the newest form of the active window refused the last key it handled, when
// it refused a move or its acceptance without a bell or a window (none otherwise).
// Meant for a key filter, which runs before the next key.
QuietRefusal form_quiet_refusal();
FieldDef* find_field_at(int row, int col);
// The field of the newest form of the active window whose user buffer is `answer`.
FieldDef* find_field_of(const char* answer);

// Blanks an answer (every character but its terminator), and its field on the newest
// form of the active window when it has one: on the screen and in the field's edit
// buffer, so that the form does not write the earlier answer back when it is
// accepted. The field is found by its buffer, wherever it is drawn. True when there
// was an answer to blank.
bool blank_answer(std::span<char> answer);

// The text a field held when the cursor came to it (what it holds as far as it has
// been accepted), while it is the field being edited; nothing for any other field.
std::optional<std::string_view> field_entry_text(const FieldDef& field);
// True when the field being edited holds text typed since the cursor came to it.
bool field_being_edited_changed();
// Called by a field's check: the field stays the one being edited, with the cursor
// where it is, though nothing is refused (a list left with Esc leaves the student
// where he was, on the last field of a screen too).
void keep_cursor_in_field();

// Every field of every form begun and not yet ended, with the text it holds as far
// as it has been accepted: a field the cursor has left (or not yet reached) gives its
// edit text, the field being edited the text it held when the cursor came to it.
// Older forms come first. The text is `width` characters and a terminator.
using AcceptedFieldVisitor = void (*)(char* user_buffer, const char* text, int width,
                                      void* context);
void visit_accepted_fields(AcceptedFieldVisitor visit, void* context);
// Changes whenever what visit_accepted_fields gives may have changed (typing into the
// field being edited does not change it).
std::uint32_t accepted_fields_generation();

// Forgets every form (for tests and a fresh run; call after reset_windows()).
void reset_field_engine();
