// SPDX-License-Identifier: MIT
// The college-preparatory course grids. Every row holds a grade level, a course
// title, two semester grades and an honors mark; a row is offered only when the row
// above it is filled, and Up from any column lands on the grade level of the row
// above.
#include "screens/prep_courses.h"

#include <charconv>
#include <string>

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "shell/document_viewer.h"
#include "storage/application_record.h"

bool collprep_pending = true;

void reset_prep_courses() {
    collprep_pending = true;
}

const PrepSection prep_sections[7] = {
    {0, 5, 17, "<ABCDFPX>", 9},    // English (screen 6)
    {6, 12, 6, "<ABCDFPX>", 7},    // mathematics (screen 7)
    {13, 17, 15, "<ABCDFO>", 9},   // U.S. history and government (screen 7)
    {18, 23, 6, "<ABCDFPX>", 9},   // laboratory science (screen 8)
    {24, 29, 14, "<ABCDFPX>", 7},  // foreign language (screen 8)
    {30, 34, 6, "<ABCDFPX>", 9},   // visual and performing arts (screen 9)
    {35, 44, 12, "<ABCDFPX>", 9},  // electives (screen 9)
};

const PrepSection* prep_section_of(int row) {
    for (const PrepSection& s : prep_sections)
        if (row >= s.first_row && row <= s.last_row) return &s;
    return nullptr;
}

namespace {

constexpr HelpCategory title_help = 501;
constexpr HelpCategory sem1_help = 502;
constexpr HelpCategory sem2_help = 503;
constexpr HelpCategory honors_help = 504;
constexpr const char* title_mask = "?????????????????????????";  // 25 positions

// The grid row whose member the buffer is (-1 for none): the columns other than
// the grade level share one category, so their row is found by their buffer.
int row_of_buffer(const char* buffer) {
    for (int r = 0; r < static_cast<int>(prep_course_rows); ++r) {
        const PrepCourse& c = app.prep_courses[r];
        if (buffer == c.level || buffer == c.title || buffer == c.sem1_grade ||
            buffer == c.sem2_grade || buffer == c.honors)
            return r;
    }
    return -1;
}

// The row of the field being entered, made the current row with its section.
int enter_row() {
    FieldDef* f = current_field();
    const int row = f == nullptr ? -1 : row_of_buffer(f->user_buffer);
    if (row >= 0) {
        current_row = static_cast<std::int16_t>(row);
        set_section_bounds(row);
    }
    return row;
}

bool leaving_screen() {
    return last_key == key::menu || last_key == key::pgup || last_key == key::pgdn;
}

// The navigation test of the columns after the grade level: moving back, moving
// left or leaving the screen lets the field pass. Moving up queues the Shift-Tabs
// that carry the cursor from this column back to the grade level, so that Up lands
// on the grade level of the row above.
bool column_navigation(int shift_tabs) {
    if (cursor_up == 0 && !cursor_left && last_key != key::left && !leaving_screen()) return false;
    cursor_left = false;
    if (cursor_up != 0) {
        cursor_up = 0;
        for (int i = 0; i < shift_tabs; ++i) push_key(key::shift_tab);
    }
    return true;
}

// Before-entry hook of the columns after the grade level: passed over while the
// row's grade level is empty.
void prep_column_hook() {
    enter_row();
    skip_hook();
}

// A grade level, with blanks cut on both sides, as a number; -1 when it is not one.
int level_number(std::string_view level) {
    if (level.empty()) return -1;
    int value = 0;
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), value);
    if (ec != std::errc() || end != level.data() + level.size()) return -1;
    return value;
}

bool is_letter_grade(char c) {
    switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'F':
        case 'P':
        case 'X':
        case 'a':
        case 'b':
        case 'c':
        case 'd':
        case 'f':
        case 'p':
        case 'x':
            return true;
        default:
            return false;
    }
}

void print_headings(int row) {
    print_at(row, 30, palette::label, "Grade                              Grades (A-F)");
    print_at(row + 1, 30, palette::label, "Level        Course Title          Sem1 Sem2 Hon");
}

// Defines the fields of every row of a section, row by row.
void define_section(const PrepSection& s, HookFn level_hook) {
    for (int r = s.first_row; r <= s.last_row; ++r) {
        PrepCourse& c = app.prep_courses[r];
        const int row = s.screen_row + (r - s.first_row);
        const ScreenField fields[] = {
            {row, 0, nullptr, 31, c.level, "??", 'U', check_grade_level,
             static_cast<HelpCategory>(10000 + r), level_hook},
            {row, 0, nullptr, 37, c.title, title_mask, 'U', check_prep_title, title_help,
             prep_column_hook},
            {row, 0, nullptr, 67, c.sem1_grade, s.grades_mask, 'U', check_prep_grade, sem1_help,
             prep_column_hook},
            {row, 0, nullptr, 72, c.sem2_grade, s.grades_mask, 'U', check_prep_grade, sem2_help,
             prep_column_hook},
            {row, 0, nullptr, 75, c.honors, "<12B>", 'U', check_honors, honors_help,
             prep_column_hook},
        };
        define_fields(fields);
    }
}

void continued_from(const char* note) {
    print_at(2, 2, palette::label, "[College Prep Information]");
    print_at(3, 2, palette::label, note);
}

void draw_screen7() {
    continued_from("(continued from screen 6)");
    print_headings(4);
    print_texts({ScreenText{6, 2, "List ALL Mathematics courses"},
                 {7, 2, "(three year minimum):"},
                 {8, 4, "Algebra, geometry,    "},
                 {9, 4, "intermediate algebra, "},
                 {10, 4, "trigonometry, and pre-"},
                 {11, 4, "calculus. Courses taken in"},
                 {12, 4, "the 7th or 8th grades may"},
                 {13, 4, "be considered."}});
    define_section(prep_sections[1], prep_row_hook);
    print_texts({ScreenText{15, 2, "List ALL U.S. Hist./Govt."},
                 {16, 2, "courses (one year minimum):"},
                 {17, 4, "1 yr U.S. history or 1/2"},
                 {18, 4, "yr U.S. history & 1/2 yr"},
                 {19, 4, "civics or American Govt."},
                 {20, 4, "Enter World History under"},
                 {21, 4, "Electives section"}});
    define_section(prep_sections[2], prep_row_hook);
}

void draw_screen8() {
    continued_from("(continued from screen 7)");
    print_headings(4);
    print_texts({ScreenText{6, 2, "List ALL Laboratory Science"},
                 {7, 2, "courses (one year minimum):"},
                 {9, 4, "Biology, chemistry,"},
                 {10, 4, "physics, etc."}});
    define_section(prep_sections[3], prep_row_hook);
    print_texts({ScreenText{14, 2, "List ALL Foreign Language"},
                 {15, 2, "courses (two year minimum)"},
                 {16, 4, "in the same language."},
                 {17, 4, "Subject to waiver for"},
                 {18, 4, "applicants who demonstrate"},
                 {19, 4, "equivalent competence."},
                 {20, 4, "Courses taken in 7th or"},
                 {21, 4, "8th may be considered."}});
    define_section(prep_sections[4], prep_row_hook);
}

void draw_screen9() {
    continued_from("(continued from screen 8)");
    print_headings(4);
    print_texts({ScreenText{6, 2, "List ALL Visual & Performing"},
                 {7, 2, "Arts courses (1 year minimum):"},
                 {9, 4, "Art, dance, drama, music."}});
    define_section(prep_sections[5], prep_row_hook);
    print_texts({ScreenText{12, 2, "List ALL College Preparatory"},
                 {13, 2, "Electives (3 year minimum):"},
                 {14, 3, "Agriculture, social science"},
                 {15, 3, "(e.g, economics, geography,"},
                 {16, 3, "psychology, world cultures)."},
                 {17, 3, "                            "},
                 {18, 3, "Only enter courses that are"},
                 {19, 3, "considered college prep--do"},
                 {20, 3, "not include typing, etc.   "}});
    define_section(prep_sections[6], prep_row_hook);
}

}  // namespace

void define_english_grid() {
    draw_hline(12, 0, 80, 0, palette::label);
    print_at(12, 2, palette::label, "[College Prep Information]");
    print_centered(13, palette::label,
                   "NOTE: If a course has been repeated, only the highest grade is to be entered.");
    print_at(15, 2, palette::label, "(use CNTRL-K to delete)");
    print_headings(15);
    print_texts({ScreenText{17, 2, "List ALL English courses"},
                 {18, 2, "(four year minimum):"},
                 {19, 4, "Composition, literature"},
                 {20, 4, "and any other English"},
                 {21, 4, "courses designated as"},
                 {22, 4, "college preparatory."}});
    define_section(prep_sections[0], english_row_hook);
}

void math_history_screen() {
    run_screen(7, draw_screen7);
}
void science_language_screen() {
    run_screen(8, draw_screen8);
}
void arts_electives_screen() {
    run_screen(9, draw_screen9);
}

void english_row_hook() {
    FieldDef* f = current_field();
    if (f == nullptr) return;
    const int row = grid_row_of_category(f->help);
    if (row >= 0) current_row = static_cast<std::int16_t>(row);
    // Upper-division transfers do not list their English courses: the screen ends
    // as with PgDn.
    if (transfer_units > 56) {
        push_key(key::pgdn);
        return;
    }
    if (collprep_pending) {
        collprep_pending = false;
        show_document("collprep.txt");
    }
    prep_row_hook();
}

void prep_row_hook() {
    grid_row_hook();
}

int check_grade_level(const FieldDef& field, char* text) {
    if (navigating()) return 0;
    application_changed = true;
    const int row = grid_row_of_category(field.help);
    const PrepSection* s = prep_section_of(row);
    if (s == nullptr) return 0;
    current_row = static_cast<std::int16_t>(row);
    set_section_bounds(row);
    const std::string_view level(text);
    if (all_blank(level)) {
        // A row inside a list is not emptied this way: Ctrl-K deletes rows.
        if (row != s->last_row && (!all_blank(app.prep_courses[row + 1].level) ||
                                   !all_blank(app.prep_courses[row].title))) {
            platform_bell();
            return 1;
        }
    } else {
        const std::string_view word = stripped_view(level);
        if (word != "C" && word != "S") {
            const int grade = level_number(word);
            if (grade < s->lowest_grade || grade > 12) {
                platform_bell();
                return 1;
            }
        }
    }
    set_text(app.prep_courses[row].level, level);
    record_answer(text);
    return 0;
}

int check_prep_title(const FieldDef&, char* text) {
    if (column_navigation(1)) return 0;
    application_changed = true;
    const int row = enter_row();
    if (row >= 0 && row_filled[row] != 0 && all_blank(text)) return 1;
    return 0;
}

int check_prep_grade(const FieldDef& field, char* text) {
    const HelpCategory help = field.help;
    if (column_navigation(help == sem2_help ? 3 : 2)) return 0;
    application_changed = true;
    const int row = enter_row();
    if (row < 0 || row_filled[row] == 0) return 0;
    PrepCourse& c = app.prep_courses[row];
    if (all_blank(text)) {
        if (help == sem2_help) {
            // At least one semester grade is required.
            if (all_blank(c.sem1_grade)) return 1;
            set_text(c.sem2_grade, " ");
        } else {
            set_text(c.sem1_grade, " ");
        }
        return 0;
    }
    if (!is_letter_grade(text[0])) {
        platform_bell();
        return 1;
    }
    copy_text(field.user_buffer, help == sem2_help ? sizeof c.sem2_grade : sizeof c.sem1_grade,
              text);
    return 0;
}

int check_honors(const FieldDef&, char* text) {
    if (column_navigation(4)) return 0;
    application_changed = true;
    const int row = enter_row();
    if (all_blank(text) || row < 0 || row_filled[row] == 0) return 0;
    const PrepCourse& c = app.prep_courses[row];
    bool allowed = false;
    switch (text[0]) {
        case '1':
            allowed = !all_blank(c.sem1_grade);
            break;
        case '2':
            allowed = !all_blank(c.sem2_grade);
            break;
        case 'B':
        case 'b':
            allowed = !all_blank(c.sem1_grade) && !all_blank(c.sem2_grade);
            break;
        default:
            break;
    }
    if (!allowed) {
        platform_bell();
        return 1;
    }
    return 0;
}
