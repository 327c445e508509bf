// SPDX-License-Identifier: MIT
// Defining a screen's table of answer fields on the current form, and printing its
// table of texts, and blanking an answer with its field.
#include "screens/screen_fields.h"

#include <cstring>
#include <string>

#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"

void define_field(const ScreenField& field, TextAttr label_colour) {
    if (field.label != nullptr) print_at(field.row, field.label_col, label_colour, field.label);
    // Every field of the program's tables fits its answer; a refusal is a fault in
    // the table.
    require_done(form_field(field.row, field.col, field.buffer, field.mask, field.conversion, 1,
                            field.check, field.help),
                 field.mask);
    require_done(field_hooks(field.before, field.after), field.mask);
    require_done(field_rules(field.rules), field.mask);
}

void define_fields(std::span<const ScreenField> fields, TextAttr label_colour) {
    for (const ScreenField& f : fields) define_field(f, label_colour);
}

void print_texts(std::span<const ScreenText> texts, TextAttr attr) {
    for (const ScreenText& t : texts) print_at(t.row, t.col, attr, t.text);
}

void run_box_form(const FormBox& box, std::span<const ScreenText> texts,
                  std::span<const ScreenField> fields) {
    open_window(box.top, box.left, box.bottom, box.right, border_single, box.attr, box.attr);
    add_shadow();
    require_done(form_begin(palette::field_inactive, palette::field_active));
    print_texts(texts, box.attr);
    define_fields(fields, box.attr);
    static_cast<void>(form_read());  // Esc leaves the box's answers as they were
    close_window();
}
