// Defining a screen's table of answer fields on the current form, and printing its
// table of texts.
#include "screens/screen_fields.h"

#include "forms/windows.h"

void define_field(const ScreenField& field, TextAttr label_attr) {
    if (field.label != nullptr) print_at(field.row, field.label_col, label_attr, field.label);
    form_field(field.row, field.col, field.buffer, field.mask, field.conversion, 1, field.check,
               field.help);
    field_hooks(field.before, field.after);
}

void define_fields(std::span<const ScreenField> fields, TextAttr label_attr) {
    for (const ScreenField& f : fields) define_field(f, label_attr);
}

void print_texts(std::span<const ScreenText> texts, TextAttr attr) {
    for (const ScreenText& t : texts) print_at(t.row, t.col, attr, t.text);
}

HelpCategory field_help() {
    const FieldDef* f = current_field();
    return f == nullptr ? 0 : f->help;
}
