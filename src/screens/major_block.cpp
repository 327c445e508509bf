// SPDX-License-Identifier: MIT
// The Major Information block of screen 0 and its validation functions.
#include "screens/major_block.h"

#include <cstring>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/categories.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/campus.h"
#include "tables/tables.h"

char majors_campus[41] = {};

void reset_major_block() {
    std::memset(majors_campus, 0, sizeof majors_campus);
}

namespace {

constexpr TextAttr searching_attr = 52;
constexpr std::string_view first_time_freshman = "FIRST-TIME FRESHMAN";

// Reads the majors of the campus applied to, unless they are the ones held.
void load_campus_majors() {
    const std::string_view campus = trimmed_view(text_of(app.campus));
    if (majors_campus[0] != 0 && campus == text_of(majors_campus)) return;
    const std::string file_name = majors_file_name(campus);
    open_window(10, 24, 14, 58, border_single, searching_attr, searching_attr);
    add_shadow();
    print_at(1, 8, searching_attr, "Searching...");
    // A file that cannot be read leaves the list empty, not the last campus's majors.
    clear_code_table(majors_table, majors_table.capacity);
    load_code_table(majors_table, file_name.c_str());
    // Set even when the file could not be read: it is not read again until the
    // campus changes.
    set_text(majors_campus, campus);
    close_window();
}

}  // namespace

std::string majors_file_name(std::string_view campus) {
    return std::string(find_campus_row(campus).code) + ".TXT";
}

void define_major_block() {
    draw_hline(15, 0, 80, border_single, palette::label);
    print_at(15, 2, palette::label, "[Major Information]");
    const ScreenField fields[] = {
        {17, 4, "Are you currently enrolled in high school?", 47, app.in_high_school, "<YNyn>", 'U',
         check_yes_no, 208, show_help_line},
        {18, 2, "Transferable college units at time of entry:", 47, app.student_level,
         "????????????????????????????", 'U', check_student_level, 209, skip_hook, nullptr,
         &rules::student_level},
        {19, 8, "Major you intend to study:", 35, app.major,
         "?????????????????????????????????????????????", 'U', check_major, 210, show_help_line,
         nullptr, &rules::major},
        {20, 16, "Alternative major:", 35, app.alt_major,
         "?????????????????????????????????????????????", 'U', check_major, 211, show_help_line,
         nullptr, &rules::alt_major},
        {21, 1, "Teaching/Service credential interest:", 39, app.credential_interest,
         "????????????????????????????????????????", 'U', check_credential_interest, 212,
         show_help_line, nullptr, &rules::credential_interest},
        {22, 2, "Specify Teaching/Service Credential:", 39, app.credential,
         "?????????????????????????????????????", 'U', choose_from_table, 213, skip_hook, nullptr,
         &rules::credential},
    };
    define_fields(fields, palette::label);
}

int check_student_level(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    int result = 0;
    if (count_char(text_view(text), '?') > 0 || not_in_table(text, stulevel_table))
        result = choose_from_table(field, text);
    // A student with college units has attended another college unless screen 4 is
    // answered otherwise; a first-time freshman leaves that question to screen 4.
    const bool freshman = trimmed_view(text_of(app.student_level)) == first_time_freshman ||
                          trimmed_view(text) == first_time_freshman;
    const bool unanswered = all_blank(text_of(app.attended_other_college));
    if (unanswered) set_text(app.attended_other_college, freshman ? " " : "Y");
    record_answer(text);
    return result;
}

int check_major(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    load_campus_majors();
    // The alternative major may stay blank; the major itself must come from the list.
    if (field.help == category::alt_major && all_blank(text)) return 0;
    return choose_from_table(field, text);
}

int check_credential_interest(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    if (count_char(text_view(text), '?') == 0 && !not_in_table(text, cred_table)) {
        record_answer(text);
        return 0;
    }
    const int result = choose_from_table(field, text);
    record_answer(text);
    return result;
}
