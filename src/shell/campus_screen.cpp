// SPDX-License-Identifier: MIT
// Screen 0 (campus, alternate campus and term, with the Major Information block),
// its three checks, the alternate-campus list built from the campus list, and the
// further-campus screen.
#include "shell/campus_screen.h"

#include <cstring>
#include <span>
#include <string>

#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/major_block.h"
#include "screens/run_state.h"
#include "screens/screen04_previous.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "shell/completeness.h"
#include "shell/dialogs.h"
#include "shell/main_menu.h"
#include "storage/application_record.h"
#include "tables/tables.h"

char altcamp_campus[41] = {};
bool on_campus_screen = false;

void reset_campus_screen() {
    std::memset(altcamp_campus, 0, sizeof altcamp_campus);
    on_campus_screen = false;
}

namespace {

constexpr TextAttr screen_attr = palette::screen;
constexpr TextAttr other_campus_attr = 63;
constexpr TextAttr other_campus_note_attr = 62;

constexpr const char* campus_mask = "?????????????????????????????????";             // 33
constexpr const char* term_mask = "???????????????????????";                         // 23
constexpr const char* major_mask = "?????????????????????????????????????????????";  // 45

// The answers that belong to one campus: its term and majors, which the campus forms
// show, and the previous application to it (forget_previous_application).
std::span<char> const campus_form_answers[] = {app.term, app.major, app.alt_major};

// Empties the answers that belong to one campus when the campus changes. The term
// and the majors are on the form: the old campus's would otherwise come back with it.
void clear_campus_dependent_answers() {
    forget_previous_application();
    for (const std::span<char> answer : campus_form_answers)
        static_cast<void>(blank_answer(answer));
}

CodeTable* term_table_of(const CampusRow& row) {
    const std::string_view system = row.term_table;
    if (system == "TERM_SEM") return &term_sem_table;
    if (system == "TERM_QUA") return &term_qua_table;
    if (system == "TERM_414") return &term_414_table;
    return nullptr;
}

// Writes "ALTCAMP.TXT": every line of "CAMPUS.TXT" but the campus's own. False
// after the error box when either file fails; the alternate list is then kept.
bool write_alternate_campus_file(std::string_view campus) {
    TextFile campuses;
    if (!campuses.open("CAMPUS.TXT")) {
        table_error_box("CAMPUS.TXT");
        return false;
    }
    std::string alternates;
    char line[512];
    while (campuses.read_line(line, sizeof line)) {
        std::string_view text(line);
        // Only a line end is dropped: a last line without one keeps its last letter.
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        const auto colon = text.find(':');
        const std::string_view name =
            colon == std::string_view::npos ? text : text.substr(colon + 1);
        if (name == campus) continue;
        alternates.append(text);
        alternates.push_back('\n');
    }
    if (!safe_write_file("ALTCAMP.TXT", alternates)) {
        table_error_box("ALTCAMP.TXT");
        return false;
    }
    return true;
}

// Builds the alternate-campus list for the campus applied to. False when it could
// not be built.
bool rebuild_alternate_campuses() {
    open_window(9, 20, 13, 60, border_single, palette::dialog, palette::dialog);
    add_shadow();
    hide_cursor();
    print_text("\n           Searching...         ");
    trim_right(app.campus);
    const std::string_view campus = text_of(app.campus);
    const bool built = write_alternate_campus_file(campus);
    if (built) {
        load_code_table(altcamp_table, "ALTCAMP.TXT");
        // Recorded only once built: a failed build is tried again at the next check.
        set_text(altcamp_campus, campus);
    }
    show_cursor();
    close_window();
    return built;
}

// The full-screen window the title page opens and screen 0 draws over; when no
// title page is open, screen 0 opens its own.
bool full_screen_window_active() {
    WindowInfo info{};
    return active_window(info) && info.top == 0 && info.left == 0 && info.right == 79 &&
           info.border == 0;
}

void draw_campus_frame() {
    print_at(0, 1, palette::label,
             "Press ENTER after input / F1 for help / ESC for menu / DEL to erase characters");
    print_centered(1, palette::label, "Press PgUp for previous screen / PgDn for next screen");
    // Blank lines wipe what the title page drew on the rows screen 0 uses.
    draw_hline(2, 0, 80, border_none, palette::label);
    draw_hline(2, 0, 80, border_double, palette::label);
    print_at(2, 64, palette::label, " SCREEN 0 ");
    print_at(2, 2, palette::label, "[ Campus of Application Information ]");
    draw_hline(21, 0, 80, border_none, palette::label);
    draw_hline(22, 0, 80, border_none, palette::label);
    draw_hline(23, 0, 80, border_double, palette::label);
}

void define_campus_block() {
    on_campus_screen = true;
    print_at(6, 10, palette::label, "If the above campus cannot accommodate your application");
    print_at(7, 10, palette::label, "in the major you will declare below, and you would");
    print_at(8, 10, palette::label, "like your application forwarded to another campus, enter");
    print_at(9, 10, palette::label, "an alternate campus below.  Otherwise leave blank.");
    const ScreenField fields[] = {
        {4, 12, "OVK Applying to:", 29, app.campus, campus_mask, 'U', check_campus, 1,
         show_help_line, nullptr, &rules::campus},
        {11, 18, "Alternate:", 29, app.alt_campus, campus_mask, 'U', check_alt_campus, 2,
         show_help_line, nullptr, &rules::alt_campus},
        {13, 10, "Term (semester/quarter) of application:", 50, app.term, term_mask, 'U',
         check_term, 4, show_help_line, nullptr, &rules::term},
    };
    define_fields(fields, palette::label);
}

// The question is centred in the window; its field follows it after one blank
// column, as every other field follows its label.
constexpr std::string_view first_application_question =
    "Is this your first application to this OVK?:";
constexpr int first_application_label_col =
    (75 - static_cast<int>(first_application_question.size())) / 2 - 1;
constexpr int first_application_col =
    first_application_label_col + static_cast<int>(first_application_question.size()) + 1;

void define_other_campus_fields() {
    on_campus_screen = false;
    const ScreenField fields[] = {
        {4, 2, "OVK Applying to:", 19, app.campus, campus_mask, 'U', check_campus, 1,
         show_help_line, nullptr, &rules::campus},
        {6, 8, "Alternate:", 19, app.alt_campus, campus_mask, 'U', check_alt_campus, 2,
         show_help_line, nullptr, &rules::alt_campus},
        {8, 13, "Term:", 19, app.term, term_mask, 'U', check_term, 4, show_help_line, nullptr,
         &rules::term},
        {12, first_application_label_col, first_application_question.data(), first_application_col,
         app.first_application, "<YNyn>", 'U', check_first_application, 304, show_help_line},
        {16, 12, "Major:", 19, app.major, major_mask, 'U', check_major, 210, show_help_line,
         nullptr, &rules::major},
        {18, 2, "Alternate major:", 19, app.alt_major, major_mask, 'U', check_major, 211,
         show_help_line, nullptr, &rules::alt_major},
    };
    define_fields(fields, other_campus_attr);
}

// "Is this information correct?" with Y as the default; true unless the answer is N.
bool information_confirmed() {
    open_window(1, 44, 5, 77, border_single, palette::dialog, palette::dialog);
    add_shadow();
    set_help_category(82);
    show_cursor();
    print_text("\n Is this information correct? Y\b");
    discard_pending_keys();
    const std::uint8_t answer = get_choice("YN", 'Y');
    close_window();
    restore_help_category();
    return answer != 'N';
}

}  // namespace

int check_campus(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    int result = 0;
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, campus_table)) {
        result = choose_from_table(field, text);
    } else {
        if (text[0] == ' ') return 1;
        set_text(app.campus, text_view(text));
    }
    const std::string_view campus = trimmed_view(text_of(app.campus));
    if (campus != text_of(app.last_campus)) {
        set_text(app.last_campus, campus);
        clear_campus_dependent_answers();
    }
    return result;
}

int check_alt_campus(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    // Compared without trailing blanks: the form writes the campus back padded, and
    // the list is rebuilt only when the campus itself changed.
    if (trimmed_view(text_of(app.campus)) != text_of(altcamp_campus) &&
        !rebuild_alternate_campuses())
        return 1;
    if (all_blank(text)) return 0;  // no alternate campus
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, altcamp_table) || list_key)
        return choose_from_table(field, text);
    return 0;
}

int check_term(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (CodeTable* table = term_table_of(find_campus_row(text_of(app.campus))))
        campus_term_table = table;
    static CodeTable no_terms(1);  // no term system chosen yet: no term is listed
    CodeTable& terms = campus_term_table != nullptr ? *campus_term_table : no_terms;
    int result = 0;
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, terms)) {
        result = choose_from_table(field, text);
    } else {
        if (text[0] == ' ') return 1;
        set_text(app.term, text_view(text));
    }
    const std::string_view term = trimmed_view(text);
    set_text(app.term_year, term.size() > 4 ? term.substr(term.size() - 4) : term);
    return result;
}

void campus_screen() {
    if (!full_screen_window_active())
        open_window(0, 0, 25, 79, border_none, screen_attr, screen_attr);
    for (;;) {
        draw_campus_frame();
        require_done(form_begin(palette::field_inactive, palette::field_active));
        define_campus_block();
        application_changed = true;
        define_major_block();
        require_done(form_key_filter(screen_key_filter, &last_key));
        static_cast<void>(form_read());  // last_key says how the screen was left

        if (last_key == key::menu) {
            main_menu();
            continue;
        }
        if (last_key == key::pgup) continue;  // screen 0 has no screen before it
        if (screen_complete(0)) break;
        mandatory_fields_notice();
    }
    close_window();
}

int another_campus_screen() {
    // Leaving with Esc takes back the choice of a further campus: every answer
    // this screen empties or changes (and the campus they belong to) is put back.
    const ApplicationRecord before = app;
    set_text(app.campus, "");
    set_text(app.alt_campus, "");
    set_text(app.term_year, "");
    for (const std::span<char> answer : campus_form_answers)
        copy_text(answer.data(), answer.size(), "");
    forget_previous_application();
    set_text(app.first_application, "");
    help_line_off = true;

    const OpenedWindow window(1, 4, 22, 76, border_double, other_campus_attr, other_campus_attr);
    add_shadow();
    print_at(0, 2, other_campus_note_attr,
             "You will need to provide the following campus specific information");
    print_at(1, 2, other_campus_note_attr,
             "to apply to another campus.  All other information you have entered");
    print_at(2, 2, other_campus_note_attr, "will remain the same.");
    for (;;) {
        require_done(form_begin(palette::field_inactive, palette::field_active));
        define_other_campus_fields();
        require_done(form_key_filter(screen_key_filter, &last_key));
        static_cast<void>(form_read());  // last_key says how the screen was left
        if (last_key == key::menu) {
            app = before;
            return 0;
        }
        if (information_confirmed()) break;
    }
    return 1;
}
