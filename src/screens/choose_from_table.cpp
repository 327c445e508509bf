// SPDX-License-Identifier: MIT
// choose_from_table: the answer a choice from the pick list writes, as the field's
// rules say, and the free-entry row's not-listed flags it sets and clears.
#include "screens/choose_from_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "screens/answer_flags.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "tables/table_choice.h"
#include "tables/tables.h"

char pick_scratch[31] = {};
CodeTable* campus_term_table = nullptr;
CodeTable* campus_trm_table = nullptr;
CodeTable hs_results(hs_results_capacity);

namespace {
// The field F2 was last pressed in and its text just before the '?' was typed.
const FieldDef* list_request_field = nullptr;
std::string text_before_list;
}  // namespace

void reset_choose_from_table() {
    std::memset(pick_scratch, 0, sizeof pick_scratch);
    campus_term_table = nullptr;
    campus_trm_table = nullptr;
    clear_code_table(hs_results, hs_results_capacity);
    list_request_field = nullptr;
    text_before_list.clear();
}

namespace {

// A listed row was taken: the flags of the answer, and of the answers that depend on
// it, go back to 0.
void clear_not_listed_flags(const FieldRules& r) {
    if (r.listed != nullptr) {
        r.listed();
    } else if (r.not_listed != nullptr) {
        if (std::uint16_t* flag = r.not_listed()) *flag = 0;
    }
}

// The institution mark of a grid row: the row's college went through the list.
void mark_institution_checked(int row) {
    const GridRow r = grid_row(row);
    char* mark = r.college != nullptr  ? r.college->institution_checked
                 : r.course != nullptr ? r.course->institution_checked
                                       : nullptr;
    if (mark != nullptr) {
        mark[0] = 'Y';
        mark[1] = 0;
    }
}

// Writes the answer into the text being validated and the field's edit buffer, as
// far as the field is wide.
void copy_to_field_text(const FieldDef& f, char* text, std::string_view answer) {
    const std::string a(answer);
    if (text != nullptr) fit_text(text, std::size_t{f.width} + 1, a, f.width);
    if (f.edit_buffer != nullptr && f.edit_buffer != text)
        fit_text(f.edit_buffer, std::size_t{f.width} + 1, a, f.width);
}

}  // namespace

bool field_has_pick_list(const FieldDef* f) {
    return f != nullptr && f->rules != nullptr && f->rules->table != nullptr &&
           f->rules->list_on_request;
}

void remember_text_before_list(const FieldDef* f) {
    list_request_field = f;
    text_before_list.clear();
    if (f != nullptr && f->edit_buffer != nullptr)
        text_before_list.assign(f->edit_buffer, strnlen(f->edit_buffer, f->width));
}

namespace {

// The text a list was opened on, without the '?' that opened it: the text F2 found
// in the field when the '?' stands where F2 typed it, otherwise the text with its
// question marks taken out.
std::string text_list_was_opened_on(const FieldDef* f, std::string_view text) {
    // The field being edited: what it held when the cursor came to it, its accepted
    // text, however the '?' got in and wherever it stands.
    if (f != nullptr) {
        if (const auto entered = field_entry_text(*f)) return std::string(*entered);
    }
    if (f == list_request_field && text.size() == text_before_list.size()) {
        bool only_question_marks_differ = true;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != text_before_list[i] && text[i] != '?')
                only_question_marks_differ = false;
        if (only_question_marks_differ) return text_before_list;
    }
    std::string without;
    for (const char ch : text)
        if (ch != '?') without += ch;
    return without;
}

// True when a text is a row of the category's table (for the course grids, when
// it begins with one), as the list's own test has it.
bool is_row_of(std::string_view text, CodeTable& table, bool by_prefix, std::size_t width) {
    std::string t(trimmed_view(text));
    if (t.empty() || t[0] == '?') return false;
    if (by_prefix) return !not_in_table_prefix(t.c_str(), table, width);
    return !not_in_table(t.data(), table);
}

}  // namespace

void copy_to_user_buffer(const FieldDef& f, std::string_view text) {
    if (f.user_buffer == nullptr) return;
    const std::string t(text);  // text may be the user buffer itself
    fit_text(f.user_buffer, std::size_t{f.width} + 1, t, f.width);
}

int choose_from_table(const FieldDef& f, char* text) {
    if (text == nullptr) return 0;

    // The text F2 kept serves this call only.
    const bool editing = field_entry_text(f).has_value();
    const std::string opened_on = text_list_was_opened_on(&f, text_view(text));
    list_request_field = nullptr;

    if (f.rules == nullptr || f.rules->table == nullptr) return 0;  // no table: the text stands
    const FieldRules& pc = *f.rules;
    if (pc.grid_college) current_row = static_cast<std::int16_t>(grid_row_of_category(f.help));

    // Leaving the screen or moving backwards lets the field pass; the grid rows'
    // colleges are examined even then.
    if (!pc.grid_college &&
        (cursor_up != 0 || last_key == key::menu || last_key == key::pgup || last_key == key::pgdn))
        return 0;

    static CodeTable no_rows(1);  // stands for a table not chosen yet
    CodeTable* table_ptr = pc.table();
    CodeTable& table = table_ptr != nullptr ? *table_ptr : no_rows;
    char* answer = pc.answer();
    const std::size_t width = static_cast<std::size_t>(pc.width);
    const std::size_t field_width = std::min<std::size_t>(width, f.width);

    bool show = count_char(text_view(text), '?') > 0;
    if (!show) {
        show = pc.by_prefix ? not_in_table_prefix(text, table, width) : not_in_table(text, table);
    }

    int result = 0;
    if (!show) {
        // The typed text stands, cut to the answer's width; the field keeps its own.
        std::string typed(text_view(text).substr(0, field_width));
        fit_text(answer, pc.answer_size, typed, typed.size());
        fit_text(text, std::size_t{f.width} + 1, typed, f.width);
        copy_to_user_buffer(f, text_view(text));
    } else {
        set_help_category(81);
        ChoiceLook look;
        look.left = pc.left;
        look.bottom = pc.bottom;
        look.help = pc.help;
        look.campus = text_of(app.campus);
        look.free_entry_word = pc.free_entry_word;
        look.free_entry_positions = pc.free_entry_positions;
        look.answer_size = pc.answer_size;
        const TableChoice choice = choose_table_row(table, look);

        // Looking at the list costs nothing: left without a choice, a list opened on
        // an answer of the table puts that answer back as it was, and nothing that
        // depends on it changes.
        if (choice.row < 0 && editing) {
            // Left without a choice: the field holds again what it held, flags and
            // all, and the student stays on it (on a screen's last field too).
            fit_text(answer, pc.answer_size, opened_on, width);
            keep_cursor_in_field();
        } else if (choice.row < 0 && is_row_of(opened_on, table, pc.by_prefix, width)) {
            fit_text(answer, pc.answer_size, opened_on, width);
        } else if (choice.row < 0) {
            // Left without a choice: the field is blanked when the cursor returns to it.
            fit_text(answer, pc.answer_size, "", width);
            push_key(key::ctrl_u);
            result = 1;
            clear_not_listed_flags(pc);
        } else if (choice.free_entry) {
            // A value the table lacks was typed: the answer is marked as not listed.
            if (pc.not_listed != nullptr)
                if (std::uint16_t* flag = pc.not_listed()) *flag = 1;
            fit_text(answer, pc.answer_size, choice.text, choice.text.size());
        } else if (!choice.text.empty() && choice.text[0] == '?') {
            // A free-entry row where nothing may be typed.
            console_putc('\a');
            fit_text(answer, pc.answer_size, "", width);
            push_key(key::ctrl_u);
            result = 1;
        } else {
            fit_text(answer, pc.answer_size, choice.text, pc.answer_size - 1);
            clear_not_listed_flags(pc);
        }

        fit_text(answer, pc.answer_size, text_view(answer), width);
        copy_to_user_buffer(f, text_view(answer));
        copy_to_field_text(f, text, text_view(answer));
    }

    if (pc.grid_college) mark_institution_checked(current_row);
    if (show) restore_help_category();
    return result;
}
