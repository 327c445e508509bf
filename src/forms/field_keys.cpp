// SPDX-License-Identifier: MIT
// The editing keys of a form and the action each one asks for.
#include "forms/field_keys.h"

#include <array>

namespace {

// Keeps the key-to-action pairs in one constant table: field_bindings exposes it and field_action
// searches that same view, so a listing of the keys cannot disagree with the lookup. The stated
// size must match the rows.
constexpr std::array<FieldBinding, 23> bindings{{
    {key::enter, FieldAction::enter},
    {key::ctrl_enter, FieldAction::accept},
    {key::tab, FieldAction::next_field},
    {key::shift_tab, FieldAction::previous_field},
    {key::up, FieldAction::field_above},
    {key::down, FieldAction::field_below},
    {key::left, FieldAction::left},
    {key::right, FieldAction::right},
    {key::home, FieldAction::home},
    {key::end, FieldAction::end},
    {key::ctrl_home, FieldAction::first_field},
    {key::ctrl_end, FieldAction::last_field},
    {key::ctrl_left, FieldAction::word_left},
    {key::ctrl_right, FieldAction::word_right},
    {key::backspace, FieldAction::backspace},
    {key::ctrl_backspace, FieldAction::erase_word},
    {key::del, FieldAction::delete_char},
    {key::ins, FieldAction::toggle_insert},
    {key::ctrl_r, FieldAction::restore_field},
    {key::ctrl_t, FieldAction::delete_to_word},
    {key::ctrl_u, FieldAction::blank_to_end},
    {key::ctrl_y, FieldAction::blank_to_form_end},
    {key::esc, FieldAction::cancel},
}};

}  // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const FieldBinding> field_bindings() {
    return bindings;
}

// Scans in table order, so a key listed twice would take the action of its first row.
FieldAction field_action(KeyCode key) {
    for (const auto& b : field_bindings())
        if (b.key == key) return b.action;
    return FieldAction::none;
}
