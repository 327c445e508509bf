// SPDX-License-Identifier: MIT
// The field entry engine: forms of masked input fields on the active window,
// their editing keys, the checks when the cursor leaves a field, and the copy
// back into the caller's buffers when a form is accepted.
#include "forms/field_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "forms/field_keys.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/mask.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/announce.h"
#include "platform/backend.h"

struct FieldEntry {
    FieldDef def;
    ParsedMask mask;
    std::vector<char> edit;  // width characters and a terminator
};

InputForm::InputForm() = default;
InputForm::~InputForm() = default;

namespace {

// Every form begun and not yet finished, whichever window holds it. The windows
// only point at their forms; the forms live here so that nothing dangles.
std::vector<std::unique_ptr<InputForm>> live_forms;
// Set by keep_cursor_in_field during a check.
bool stay_in_field = false;

// Counts the moments at which the accepted text of an open form may have changed:
// a field entered or checked, fields blanked, a form begun, cancelled or ended.
std::uint32_t accepted_generation = 0;

const ParsedMask& mask_of(const FieldDef* d) {
    return *d->parsed;
}

// Puts up to width characters of src (stopping at its terminator) into dst,
// padded with blanks and terminated. src may be dst itself; it is never read past
// width characters, so a buffer without a terminator is safe.
void fit_into(char* dst, const char* src, int width) {
    const std::size_t n = strnlen(src, static_cast<std::size_t>(width));
    if (dst != src) std::memmove(dst, src, n);
    std::memset(dst + n, ' ', static_cast<std::size_t>(width) - n);
    dst[width] = 0;
}

// A validation function or a hook may have cut the text short; the edit buffer
// always holds exactly width characters.
void normalize(FieldDef* d) {
    fit_into(d->edit_buffer, d->edit_buffer, d->width);
}

bool is_lower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
bool is_upper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
unsigned char to_upper(unsigned char c) {
    return is_lower(c) ? c - 32 : c;
}
unsigned char to_lower(unsigned char c) {
    return is_upper(c) ? c + 32 : c;
}

bool hidden_position(const FieldDef* d, const MaskItem& e) {
    return d->conversion == 'P' || e.code == 'P';
}

// Draws a field: literals at their columns, each position showing its character
// (a blank for a password position). What falls outside the window is cut.
void draw_field(const FieldDef* d, TextAttr attr) {
    const ParsedMask& m = mask_of(d);
    // Drawn on every key: the line keeps its room from one draw to the next, so typing
    // allocates nothing once the widest field has been drawn.
    static std::string line;
    line.clear();
    line.reserve(static_cast<std::size_t>(m.display_length));
    int p = 0;
    for (const MaskItem& item : m.items) {
        if (!item.is_position) {
            line += item.text;
            continue;
        }
        const char c = d->edit_buffer[p++];
        line += hidden_position(d, item) ? ' ' : c;
    }
    print_at(d->row, d->col, attr, line);
}

void set_cursor(InputForm& f, int pos) {
    const FieldDef* d = f.current;
    const ParsedMask& m = mask_of(d);
    pos = std::clamp(pos, 0, m.width - 1);
    f.buffer_pos = pos;
    f.mask_pos = m.positions[pos];
    f.cursor_row = d->row;
    f.cursor_col = d->col + m.column_of(pos);
    f.past_decimal = pos + 1 >= m.decimal_position;
}

// Around every hook the help category is pushed and popped again, so that a hook
// cannot change it for the field.
void run_hook(HookFn hook) {
    if (hook == nullptr) return;
    // A full stack takes no push, so nothing is popped then either.
    HelpCategory saved = current_help_category;
    bool pushed = set_help_category(saved);
    hook();
    if (pushed)
        restore_help_category();
    else
        make_help_category_current(saved);
}

void enter_field(InputForm& f, FieldDef* d, int pos) {
    f.current = d;
    make_help_category_current(d->help);
    set_cursor(f, pos);
    draw_field(d, f.active_attr);
    run_hook(d->before_hook);
    normalize(d);
    f.entry_field = d;
    f.entry_text.assign(d->edit_buffer, d->edit_buffer + d->width + 1);
    draw_field(d, f.active_attr);
    ++accepted_generation;
    if (WindowInfo w{}; active_window(w))
        announce_field(w.top + w.border + d->row, w.left + w.border + d->col,
                       mask_of(d).display_length);
}

void leave_field(InputForm& f) {
    FieldDef* d = f.current;
    draw_field(d, f.inactive_attr);
    run_hook(d->after_hook);
    normalize(d);
    draw_field(d, f.inactive_attr);
    f.insert = false;
}

bool all_blank_text(const char* text, int width) {
    for (int i = 0; i < width; ++i)
        if (text[i] != ' ') return false;
    return true;
}

// 0 when the current field may be left; otherwise the refused input position,
// counted from 1, where the cursor now stands (and f.refusal says why).
int validate_current(InputForm& f) {
    FieldDef* d = f.current;
    normalize(d);
    int refused = check_mask_text(mask_of(d), std::string_view(d->edit_buffer, d->width));
    const bool by_check = refused == 0;
    if (refused == 0 && d->validate != nullptr) {
        stay_in_field = false;
        const int n = d->validate(*d, d->edit_buffer);
        normalize(d);
        draw_field(d, f.active_attr);
        if (n != 0) refused = (n < 0 || n > d->width) ? 1 : n;
        if (refused == 0 && stay_in_field) {
            // A blank field is taken up again at its start.
            stay_in_field = false;
            ++accepted_generation;
            f.refusal = QuietRefusal::none;
            set_cursor(f, all_blank_text(d->edit_buffer, d->width) ? 0 : f.buffer_pos);
            return f.buffer_pos + 1;
        }
        stay_in_field = false;
    }
    ++accepted_generation;  // a validation function may change any answer
    if (refused != 0) {
        set_cursor(f, refused - 1);
        const bool blank = all_blank_text(d->edit_buffer, d->width);
        f.refusal = !by_check ? QuietRefusal::unfinished
                    : blank   ? QuietRefusal::blank
                              : QuietRefusal::refused;
    }
    return refused;
}

// Moves to a field (the same one included): the current field is checked first,
// and a refusal keeps the cursor at the refused position.
bool move_to(InputForm& f, FieldDef* target, int pos) {
    if (validate_current(f) != 0) return false;
    leave_field(f);
    enter_field(f, target, pos);
    return true;
}

FieldDef* next_of(const InputForm& f, const FieldDef* d) {
    return d->next ? d->next : f.first_field;
}
FieldDef* prev_of(const InputForm& f, const FieldDef* d) {
    return d->prev ? d->prev : f.last_field;
}
int last_pos(const FieldDef* d) {
    return d->width - 1;
}

// Where End goes: after the last non-blank character; the last position when the
// cursor is already there, the field is blank or its last character is not blank.
int end_position(const FieldDef* d, int cursor) {
    int last = d->width - 1;
    while (last >= 0 && d->edit_buffer[last] == ' ') --last;
    const int after = last + 1;
    if (last < 0 || after >= d->width || after == cursor) return d->width - 1;
    return after;
}

// Start of the word before the cursor (of the current word when inside one).
int word_start_before(const char* text, int pos) {
    if (pos <= 0) return 0;
    --pos;
    while (pos > 0 && text[pos] == ' ') --pos;
    while (pos > 0 && text[pos - 1] != ' ') --pos;
    return pos;
}

// Start of the next word, or width when there is none.
int next_word_start(const char* text, int pos, int width) {
    while (pos < width && text[pos] != ' ') ++pos;
    while (pos < width && text[pos] == ' ') ++pos;
    return pos;
}

// Removes count characters at pos, the rest moving left and blanks entering at the
// end.
void delete_chars(FieldDef* d, int pos, int count) {
    const int w = d->width;
    count = std::min(count, w - pos);
    if (count <= 0) return;
    std::memmove(d->edit_buffer + pos, d->edit_buffer + pos + count,
                 static_cast<std::size_t>(w - pos - count));
    std::memset(d->edit_buffer + w - count, ' ', static_cast<std::size_t>(count));
}

void blank_chars(FieldDef* d, int from, int to) {
    for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(d->width)); ++i)
        d->edit_buffer[i] = ' ';
}

void erase_at_cursor(InputForm& f) {
    FieldDef* d = f.current;
    if (f.insert)
        delete_chars(d, f.buffer_pos, 1);
    else
        d->edit_buffer[f.buffer_pos] = ' ';
    draw_field(d, f.active_attr);
}

bool separates_words(unsigned char c) {
    return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == '_';
}

// The case conversion of a typed character, from the field's code and the element
// under the cursor.
unsigned char convert(const InputForm& f, const FieldDef* d, char element, unsigned char c) {
    const char code = d->conversion;
    const int pos = f.buffer_pos;
    const bool starts_word =
        pos == 0 || separates_words(static_cast<unsigned char>(d->edit_buffer[pos - 1]));
    if (code == 'M' || element == 'M') c = starts_word ? to_upper(c) : to_lower(c);
    if (code == 'N') {
        if (starts_word) return to_upper(c);
        // An inner capital typed right after a lower-case letter, an apostrophe or a
        // backquote stays ("McDonald", "O'Neil"); any other letter there is lower.
        const bool typed_just_before = f.typed_field == d && f.typed_next == pos;
        const unsigned char before =
            typed_just_before ? f.typed_char : static_cast<unsigned char>(d->edit_buffer[pos - 1]);
        if (is_upper(c) && (is_lower(before) || before == '\'' || before == '`')) return c;
        return to_lower(c);
    }
    if (code == 'U' || element == 'U') return to_upper(c);
    if (code == 'L' || element == 'L') return to_lower(c);
    return c;
}

// Types a character at the cursor; false when the mask refuses it.
bool type_char(InputForm& f, unsigned char typed) {
    FieldDef* d = f.current;
    const ParsedMask& m = mask_of(d);
    const int pos = f.buffer_pos;
    const MaskItem& e = m.element(pos);
    // What stands before the cursor: at a field's first position, the last character
    // of the field before when the cursor came here by typing through it.
    unsigned char before = 0;
    if (pos > 0)
        before = static_cast<unsigned char>(d->edit_buffer[pos - 1]);
    else if (d->prev != nullptr && f.typed_field == d->prev && f.typed_next == d->prev->width)
        before = static_cast<unsigned char>(d->prev->edit_buffer[d->prev->width - 1]);
    // A separator typed where the mask already shows it is passed over.
    if (retypes_literal(m, pos, typed, before)) return true;
    const unsigned char c = convert(f, d, e.code, typed);
    if (!mask_accepts(e, c, BlankRule::typing)) return false;
    if (f.insert) {
        std::memmove(d->edit_buffer + pos + 1, d->edit_buffer + pos,
                     static_cast<std::size_t>(d->width - pos - 1));
    }
    d->edit_buffer[pos] = static_cast<char>(c);
    draw_field(d, f.active_attr);
    f.typed_char = typed;
    f.typed_field = d;
    f.typed_next = pos + 1;
    if (pos < last_pos(d))
        set_cursor(f, pos + 1);
    else if (d != f.last_field)
        move_to(f, next_of(f, d), 0);
    return true;
}

bool accepts_letter(const MaskItem& e, char letter) {
    const auto c = static_cast<unsigned char>(letter);
    return mask_accepts(e, c, BlankRule::typing) ||
           mask_accepts(e, is_lower(c) ? to_upper(c) : to_lower(c), BlankRule::typing);
}

// A character beyond ASCII: an accented letter is typed as its plain letters where
// the field takes them (both of a pair such as "ss" within this field); any other,
// or one the field refuses, rings the bell.
void type_accented(InputForm& f, unsigned char typed) {
    const FieldDef* d = f.current;
    const ParsedMask& m = mask_of(d);
    const std::string_view plain = plain_letters(typed);
    const int pos = f.buffer_pos;
    bool fits = !plain.empty() && pos + static_cast<int>(plain.size()) <= m.width;
    for (std::size_t i = 0; fits && i < plain.size(); ++i)
        fits = accepts_letter(m.element(pos + static_cast<int>(i)), plain[i]);
    if (!fits) {
        console_putc('\a');
        return;
    }
    for (const char letter : plain) type_char(f, static_cast<unsigned char>(letter));
}

// The field above (up) or below the cursor: on the nearest row with fields, the
// one whose columns lie nearest the cursor column, the later-defined on a tie.
FieldDef* field_beside(const InputForm& f, bool up) {
    FieldDef* best = nullptr;
    int best_row = 0;
    int best_distance = 0;
    for (FieldDef* d = f.first_field; d != nullptr; d = d->next) {
        const int row = d->row;
        if (up ? row >= f.cursor_row : row <= f.cursor_row) continue;
        const int first = d->col;
        const int last = d->col + d->display_length - 1;
        const int distance = f.cursor_col < first  ? first - f.cursor_col
                             : f.cursor_col > last ? f.cursor_col - last
                                                   : 0;
        const bool nearer_row = best == nullptr || (up ? row > best_row : row < best_row);
        if (nearer_row || (row == best_row && distance <= best_distance)) {
            best = d;
            best_row = row;
            best_distance = distance;
        }
    }
    return best;
}

// The first input position of a field at or right of a window column.
int position_at_or_right_of(const FieldDef* d, int column) {
    const ParsedMask& m = mask_of(d);
    for (int p = 0; p < m.width; ++p)
        if (d->col + m.column_of(p) >= column) return p;
    return m.width - 1;
}

void move_vertically(InputForm& f, bool up) {
    FieldDef* target = field_beside(f, up);
    if (target == nullptr) {
        // Nothing there: the field is left and entered again, the cursor staying.
        move_to(f, f.current, f.buffer_pos);
        return;
    }
    move_to(f, target, position_at_or_right_of(target, f.cursor_col));
}

void blank_rest_of_form(InputForm& f) {
    FieldDef* d = f.current;
    blank_chars(d, f.buffer_pos, d->width);
    draw_field(d, f.active_attr);
    for (FieldDef* later = d->next; later != nullptr; later = later->next) {
        blank_chars(later, 0, later->width);
        draw_field(later, f.inactive_attr);
    }
    ++accepted_generation;
}

void backspace(InputForm& f) {
    FieldDef* d = f.current;
    if (f.buffer_pos > 0) {
        set_cursor(f, f.buffer_pos - 1);
        erase_at_cursor(f);
        return;
    }
    if (d == f.first_field) return;
    FieldDef* target = d->prev;
    // A refused move leaves the cursor at the refused position of this field, and
    // the erase happens there instead.
    move_to(f, target, end_position(target, -1));
    erase_at_cursor(f);
}

void erase_word(InputForm& f) {
    if (f.buffer_pos == 0) {
        backspace(f);
        return;
    }
    FieldDef* d = f.current;
    const int start = word_start_before(d->edit_buffer, f.buffer_pos);
    if (f.insert)
        delete_chars(d, start, f.buffer_pos - start);
    else
        blank_chars(d, start, f.buffer_pos);
    set_cursor(f, start);
    draw_field(d, f.active_attr);
}

// Finishes a form: takes it off its window's stack and frees it.
void remove_form(InputForm* form) {
    InputForm* top = window_form();
    if (top == form) {
        set_window_form(form->prev);
    } else {
        // A newer form begun in this window and never read stays on top of the
        // older ones.
        InputForm* newer = top;
        while (newer != nullptr && newer->prev != form) newer = newer->prev;
        if (newer == nullptr) return;  // not in the active window: keep it alive
        newer->prev = form->prev;
    }
    if (form->prev != nullptr) form->prev->next = form->next;
    auto it = std::find_if(live_forms.begin(), live_forms.end(),
                           [form](const auto& p) { return p.get() == form; });
    if (it != live_forms.end()) live_forms.erase(it);
    ++accepted_generation;
}

std::optional<FormResult> accept_form(InputForm& f, KeyCode k) {
    if (f.last_key != nullptr) *f.last_key = k;
    if (validate_current(f) != 0) return std::nullopt;
    leave_field(f);
    for (FieldDef* d = f.first_field; d != nullptr; d = d->next) {
        normalize(d);
        std::memcpy(d->user_buffer, d->edit_buffer, static_cast<std::size_t>(d->width) + 1);
    }
    return FormResult::done;
}

// A form that is cancelled leaves every answer as it was.
FormResult cancel_form(InputForm& f) {
    leave_field(f);
    for (FieldDef* d = f.first_field; d != nullptr; d = d->next) {
        fit_into(d->edit_buffer, d->user_buffer, d->width);
        draw_field(d, f.inactive_attr);
    }
    if (f.last_key != nullptr) *f.last_key = key::esc;
    ++accepted_generation;
    return FormResult::cancelled;
}

// Handles one key; returns nothing while the form goes on, otherwise its result.
std::optional<FormResult> handle_key(InputForm& f, KeyCode k) {
    FieldDef* d = f.current;
    const int pos = f.buffer_pos;
    const FieldAction action = field_action(k);
    const unsigned char c = key_char(k);
    const bool typed = action == FieldAction::none && c >= 0x20 && c <= 0x7E;
    // Characters beyond ASCII come with no scan code.
    const bool accented = action == FieldAction::none && c >= 0x80 && (k >> 8) == 0;
    if (!typed && !accented) f.typed_field = nullptr;
    switch (action) {
        case FieldAction::none:
            if (typed)
                static_cast<void>(type_char(f, c));
            else if (accented)
                type_accented(f, c);
            break;
        case FieldAction::enter:
            if (d == f.last_field) return accept_form(f, k);
            move_to(f, next_of(f, d), 0);
            break;
        case FieldAction::accept:
            return accept_form(f, k);
        case FieldAction::next_field:
            move_to(f, next_of(f, d), 0);
            break;
        case FieldAction::previous_field:
            move_to(f, prev_of(f, d), 0);
            break;
        case FieldAction::field_above:
            move_vertically(f, true);
            break;
        case FieldAction::field_below:
            move_vertically(f, false);
            break;
        case FieldAction::left:
            if (pos > 0)
                set_cursor(f, pos - 1);
            else
                move_to(f, prev_of(f, d), last_pos(prev_of(f, d)));
            break;
        case FieldAction::right:
            if (pos < last_pos(d))
                set_cursor(f, pos + 1);
            else
                move_to(f, next_of(f, d), 0);
            break;
        case FieldAction::home:
            set_cursor(f, 0);
            break;
        case FieldAction::end:
            set_cursor(f, end_position(d, pos));
            break;
        case FieldAction::first_field:
            move_to(f, f.first_field, 0);
            break;
        case FieldAction::last_field:
            move_to(f, f.last_field, last_pos(f.last_field));
            break;
        case FieldAction::word_left:
            if (pos > 0)
                set_cursor(f, word_start_before(d->edit_buffer, pos));
            else
                move_to(f, prev_of(f, d), last_pos(prev_of(f, d)));
            break;
        case FieldAction::word_right: {
            const int target = next_word_start(d->edit_buffer, pos, d->width);
            if (target >= last_pos(d))
                move_to(f, next_of(f, d), 0);
            else
                set_cursor(f, target);
            break;
        }
        case FieldAction::backspace:
            backspace(f);
            break;
        case FieldAction::erase_word:
            erase_word(f);
            break;
        case FieldAction::delete_char:
            delete_chars(d, pos, 1);
            draw_field(d, f.active_attr);
            break;
        case FieldAction::toggle_insert:
            f.insert = !f.insert;
            break;
        case FieldAction::restore_field:
            fit_into(d->edit_buffer, d->user_buffer, d->width);
            draw_field(d, f.active_attr);
            break;
        case FieldAction::delete_to_word:
            delete_chars(d, pos, next_word_start(d->edit_buffer, pos, d->width) - pos);
            draw_field(d, f.active_attr);
            break;
        case FieldAction::blank_to_end:
            blank_chars(d, pos, d->width);
            draw_field(d, f.active_attr);
            break;
        case FieldAction::blank_to_form_end:
            blank_rest_of_form(f);
            break;
        case FieldAction::cancel:
            if (esc_enabled) return cancel_form(f);
            break;
    }
    return std::nullopt;
}

// Keys that change no text: a refusal of one leaves the screen as it was.
bool only_moves(FieldAction a) {
    switch (a) {
        case FieldAction::enter:
        case FieldAction::accept:
        case FieldAction::next_field:
        case FieldAction::previous_field:
        case FieldAction::field_above:
        case FieldAction::field_below:
        case FieldAction::left:
        case FieldAction::right:
        case FieldAction::first_field:
        case FieldAction::last_field:
        case FieldAction::word_left:
        case FieldAction::word_right:
            return true;
        default:
            return false;
    }
}

FormResult run_form(InputForm& f) {
    enter_field(f, f.first_field, 0);
    f.insert = false;
    show_cursor();
    for (;;) {
        goto_rc(f.cursor_row, f.cursor_col);
        set_insert_cursor(f.insert);
        int done = 0;
        const KeyCode k = f.key_filter != nullptr ? f.key_filter(&done) : get_key();
        // A refusal counts as quiet when the key only moves or accepts and nothing
        // rang or opened while it was handled.
        const std::uint32_t bells = platform_bell_count();
        const std::uint16_t window = last_window_handle();
        f.refusal = QuietRefusal::none;
        const std::optional<FormResult> result = done != 0 ? accept_form(f, k) : handle_key(f, k);
        if (result) return *result;
        if (!(done != 0 || only_moves(field_action(k))) || bells != platform_bell_count() ||
            window != last_window_handle())
            f.refusal = QuietRefusal::none;
    }
}

}  // namespace

FormResult form_begin(TextAttr inactive_attr, TextAttr active_attr) {
    if (!window_open()) return FormResult::no_window;
    try {
        auto form = std::make_unique<InputForm>();
        form->active_attr = active_attr;
        form->inactive_attr = inactive_attr;
        if (platform_monochrome()) {
            // Fields not being edited show the active colours reversed.
            const TextAttr a = display_attr(active_attr);
            form->inactive_attr =
                static_cast<TextAttr>((a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07));
        }
        InputForm* older = window_form();
        form->prev = older;
        live_forms.push_back(std::move(form));
        InputForm* f = live_forms.back().get();
        if (older != nullptr) older->next = f;
        set_window_form(f);
    } catch (const std::bad_alloc&) {
        return FormResult::no_memory;
    }
    return FormResult::done;
}

FormResult form_field(int row, int col, std::span<char> answer, const char* mask, char conversion,
                      int mode, ValidateFn validate, HelpCategory help_category) {
    if (!window_open()) return FormResult::no_window;
    InputForm* f = window_form();
    if (f == nullptr) return FormResult::no_form;
    if (row < 0 || col < 0 || row >= window_inner_rows() || col >= window_inner_cols())
        return FormResult::outside_window;
    // Without a buffer or a mask there is nothing to define.
    if (answer.data() == nullptr || answer.empty() || mask == nullptr)
        return FormResult::invalid_mask;
    char* const buffer = answer.data();
    try {
        auto entry = std::make_unique<FieldEntry>();
        if (parse_mask(mask, entry->mask) != MaskError::ok) return FormResult::invalid_mask;
        const int width = entry->mask.width;
        // The answer holds width characters and its terminator, or the field is not
        // defined at all.
        if (static_cast<std::size_t>(width) > answer.size() - 1) return FormResult::mask_too_wide;
        entry->edit.resize(static_cast<std::size_t>(width) + 1);
        FieldDef& d = entry->def;
        d.user_buffer = buffer;
        d.user_size = answer.size();
        d.edit_buffer = entry->edit.data();
        d.mask = mask;
        d.validate = validate;
        d.help = help_category;
        d.width = static_cast<std::uint16_t>(width);
        d.display_length = static_cast<std::uint16_t>(entry->mask.display_length);
        d.mask_length = static_cast<std::uint16_t>(entry->mask.mask_length);
        d.row = static_cast<std::uint8_t>(row);
        d.col = static_cast<std::uint8_t>(col);
        d.mode = static_cast<std::uint8_t>(mode);
        d.decimal_position = static_cast<std::uint16_t>(entry->mask.decimal_position);
        d.conversion = conversion;
        d.parsed = &entry->mask;
        // Mode 0 starts blank; any other mode keeps the caller's text, cut or padded
        // to the field (never read past width characters).
        if (mode == 0)
            fit_into(buffer, "", width);
        else
            fit_into(buffer, buffer, width);
        std::memcpy(d.edit_buffer, buffer, static_cast<std::size_t>(width) + 1);
        f->fields.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return FormResult::no_memory;
    }
    FieldDef* d = &f->fields.back()->def;
    d->prev = f->last_field;
    if (f->last_field != nullptr) f->last_field->next = d;
    if (f->first_field == nullptr) f->first_field = d;
    f->last_field = d;
    draw_field(d, f->inactive_attr);
    return FormResult::done;
}

FormResult field_hooks(HookFn before_hook, HookFn after_hook) {
    if (!window_open()) return FormResult::no_window;
    InputForm* f = window_form();
    if (f == nullptr) return FormResult::no_form;
    if (f->last_field == nullptr) return FormResult::no_field;
    f->last_field->before_hook = before_hook;
    f->last_field->after_hook = after_hook;
    return FormResult::done;
}

FormResult field_rules(const FieldRules* rules) {
    if (!window_open()) return FormResult::no_window;
    InputForm* f = window_form();
    if (f == nullptr) return FormResult::no_form;
    if (f->last_field == nullptr) return FormResult::no_field;
    f->last_field->rules = rules;
    return FormResult::done;
}

FormResult form_key_filter(KeyFilterFn filter, KeyCode* last_key) {
    if (!window_open()) return FormResult::no_window;
    InputForm* f = window_form();
    if (f == nullptr) return FormResult::no_form;
    f->key_filter = filter;
    f->last_key = last_key;
    return FormResult::done;
}

FormResult form_read() {
    if (!window_open()) return FormResult::no_window;
    InputForm* f = window_form();
    if (f == nullptr) return FormResult::no_form;
    FormResult result = FormResult::no_field;
    if (f->first_field != nullptr) result = run_form(*f);
    remove_form(f);
    return result;
}

FieldDef* current_field() {
    if (!window_open()) return nullptr;
    InputForm* f = window_form();
    return f != nullptr ? f->current : nullptr;
}

QuietRefusal form_quiet_refusal() {
    if (!window_open()) return QuietRefusal::none;
    const InputForm* f = window_form();
    return f != nullptr ? f->refusal : QuietRefusal::none;
}

FieldDef* find_field_at(int row, int col) {
    if (!window_open()) return nullptr;
    InputForm* f = window_form();
    if (f == nullptr) return nullptr;
    for (FieldDef* d = f->first_field; d != nullptr; d = d->next)
        if (d->row == row && d->col == col) return d;
    return nullptr;
}

std::optional<std::string_view> field_entry_text(const FieldDef& field) {
    for (const auto& form : live_forms) {
        if (form->current == &field && form->entry_field == &field &&
            form->entry_text.size() == static_cast<std::size_t>(field.width) + 1)
            return std::string_view(form->entry_text.data(),
                                    strnlen(form->entry_text.data(), field.width));
    }
    return std::nullopt;
}

bool field_being_edited_changed() {
    for (const auto& form : live_forms) {
        const FieldDef* d = form->current;
        if (d == nullptr || d != form->entry_field || d->edit_buffer == nullptr) continue;
        const auto entered = field_entry_text(*d);
        if (entered &&
            *entered != std::string_view(d->edit_buffer, strnlen(d->edit_buffer, d->width)))
            return true;
    }
    return false;
}

void keep_cursor_in_field() {
    stay_in_field = true;
}

FieldDef* find_field_of(const char* answer) {
    if (!window_open() || answer == nullptr) return nullptr;
    InputForm* f = window_form();
    if (f == nullptr) return nullptr;
    for (FieldDef* d = f->first_field; d != nullptr; d = d->next)
        if (d->user_buffer == answer) return d;
    return nullptr;
}

bool blank_answer(std::span<char> answer) {
    if (answer.empty()) return false;
    bool had_answer =
        !all_blank(std::string_view(answer.data(), strnlen(answer.data(), answer.size())));
    copy_text(answer.data(), answer.size(), std::string(answer.size() - 1, ' '));
    FieldDef* d = find_field_of(answer.data());
    if (d == nullptr || d->edit_buffer == nullptr) return had_answer;
    const std::string blanks(d->width, ' ');
    had_answer = had_answer || !all_blank(d->edit_buffer);
    std::memcpy(d->edit_buffer, blanks.c_str(), d->width + 1u);
    print_at(d->row, d->col, window_form()->inactive_attr, blanks);
    return had_answer;
}

std::uint32_t accepted_fields_generation() {
    return accepted_generation;
}

void visit_accepted_fields(AcceptedFieldVisitor visit, void* context) {
    for (const auto& form : live_forms) {
        for (FieldDef* d = form->first_field; d != nullptr; d = d->next) {
            const bool editing = d == form->current && d == form->entry_field &&
                                 form->entry_text.size() == static_cast<std::size_t>(d->width) + 1;
            visit(d->user_buffer, editing ? form->entry_text.data() : d->edit_buffer, d->width,
                  context);
        }
    }
}

namespace {

void default_form_fault(FormResult result, const char* mask) {
#ifndef NDEBUG
    std::fprintf(stderr, "a field or form was refused (result %d, mask \"%s\")\n",
                 static_cast<int>(result), mask != nullptr ? mask : "");
    std::abort();
#else
    // The screen goes on without the field: better than losing the answers typed.
    static_cast<void>(result);
    static_cast<void>(mask);
#endif
}

FormFaultFn form_fault = default_form_fault;

}  // namespace

FormFaultFn set_form_fault_handler(FormFaultFn handler) {
    const FormFaultFn before = form_fault;
    form_fault = handler != nullptr ? handler : default_form_fault;
    return before;
}

void require_done(FormResult result, const char* mask) {
    if (result != FormResult::done) form_fault(result, mask);
}

void reset_field_engine() {
    live_forms.clear();
    stay_in_field = false;
}
