// SPDX-License-Identifier: MIT
// choose_from_table: the category table, the answer a choice from the pick list
// writes, the free-entry row's not-listed flags it sets and clears.
#include "screens/choose_from_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/grid_row.h"
#include "shell/run_state.h"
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

// Helpers that name a table or an answer buffer for the category table.
#define PICK_TABLE(expr) []() -> CodeTable* { return expr; }
#define PICK_ANSWER(member) []() -> char* { return member; }, sizeof(member)

CodeTable* income_table() {
    return app.dependent_student[0] == 'Y' ? &incomed_table : &incomei_table;
}

const PickCategory pick_categories[] = {
    {1, PICK_TABLE(&campus_table), PICK_ANSWER(app.campus), 40, 15},
    {2, PICK_TABLE(&altcamp_table), PICK_ANSWER(app.alt_campus), 40, 15},
    {4, PICK_TABLE(campus_term_table), PICK_ANSWER(app.term), 23, 8},
    {106, PICK_TABLE(&ethnic_table), PICK_ANSWER(app.ethnicity), 38, 15},
    {202, PICK_TABLE(&county_table), PICK_ANSWER(app.county), 15, 15},
    {204, PICK_TABLE(&state_table), PICK_ANSWER(app.residence_state), 15, 15},
    {205, PICK_TABLE(&country_table), PICK_ANSWER(app.residence_country), 28, 15},
    {206, PICK_TABLE(&citizen_table), PICK_ANSWER(app.citizenship), 17, 15},
    {207, PICK_TABLE(&country_table), PICK_ANSWER(app.citizenship_country), 28, 15},
    {209, PICK_TABLE(&stulevel_table), PICK_ANSWER(app.student_level), 28, 15},
    {210, PICK_TABLE(&majors_table), PICK_ANSWER(app.major), 45, 15},
    {211, PICK_TABLE(&majors_table), PICK_ANSWER(app.alt_major), 45, 15},
    {212, PICK_TABLE(&cred_table), PICK_ANSWER(app.credential_interest), 40, 15},
    {213, PICK_TABLE(&cred_cd_table), PICK_ANSWER(app.credential), 37, 15},
    {300, PICK_TABLE(campus_trm_table), PICK_ANSWER(app.prev_app_term), 6, 8},
    {301, PICK_TABLE(campus_trm_table), PICK_ANSWER(app.last_term_attended), 6, 8},
    {311, PICK_TABLE(&eop_ovk_table), PICK_ANSWER(app.eop_prev_campus), 30, 15},
    {312, PICK_TABLE(&eop_cc_table), PICK_ANSWER(app.eops_prev_college), 30, 15},
    {314, income_table, PICK_ANSWER(app.income), 20, 15},
    {316, PICK_TABLE(&parents_table), PICK_ANSWER(app.mother_education), 17, 15},
    {317, PICK_TABLE(&parents_table), PICK_ANSWER(app.father_education), 17, 15},
    {400, PICK_TABLE(&state_table), PICK_ANSWER(app.hs_state), 17, 15},
    {401, PICK_TABLE(&city_table), PICK_ANSWER(app.hs_city), 20, 15},
    {402, PICK_TABLE(&hs_results), PICK_ANSWER(app.hs_name), 30, 15},
    {505, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
    {511, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
    {517, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
    {523, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
    {506, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {512, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {518, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {524, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {902, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {908, PICK_TABLE(&trm_qua_table), PICK_ANSWER(pick_scratch), 6, 8},
    {806, PICK_TABLE(&sdegree_table), PICK_ANSWER(pick_scratch), 4, 9},
    {8000, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 30, 15},
    {9000, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
    {9006, PICK_TABLE(&cc_table), PICK_ANSWER(pick_scratch), 25, 15},
};

#undef PICK_TABLE
#undef PICK_ANSWER

// The categories whose free-entry row asks for a name: the word of the question
// and the number of positions of the entry field.
struct FreeEntry {
    HelpCategory category;
    const char* word;
    int positions;
};
constexpr FreeEntry free_entries[] = {
    {204, "state", 15},   {400, "country", 17},  {401, "city", 20},     {402, "high school", 30},
    {312, "college", 30}, {8000, "college", 30}, {9000, "college", 25}, {9006, "college", 25},
};

const FreeEntry* free_entry_for(HelpCategory c) {
    for (const FreeEntry& e : free_entries)
        if (e.category == c) return &e;
    return nullptr;
}

bool is_grid_group(HelpCategory c) {
    return c == 8000 || c == 9000 || c == 9006;
}

// The not-listed flag the free-entry row of a category sets (nullptr: none).
std::uint16_t* not_listed_flag(HelpCategory c) {
    switch (c) {
        case 204:
            return &app.residence_state_not_listed;
        case 400:
            return &app.hs_state_not_listed;
        case 401:
            return &app.hs_city_not_listed;
        case 402:
            return &app.hs_name_not_listed;
        case 312:
            return &app.eops_college_not_listed;
        case 8000:
        case 9000:
        case 9006:
            if (institution_section.holds(current_row))
                return &app.institution_not_listed[current_row];
            return nullptr;
        default:
            return nullptr;
    }
}

// A listed row was taken: the flags of the category, and of the answers that
// depend on it, go back to 0 (a state chosen from the list makes the city and the
// school ones to be chosen again).
void clear_not_listed_flags(HelpCategory c) {
    switch (c) {
        case 400:
            app.hs_state_not_listed = 0;
            [[fallthrough]];
        case 401:
            app.hs_city_not_listed = 0;
            [[fallthrough]];
        case 402:
            app.hs_name_not_listed = 0;
            break;
        default:
            if (std::uint16_t* flag = not_listed_flag(c)) *flag = 0;
            break;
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
void copy_to_field_text(FieldDef* f, char* text, std::string_view answer) {
    const std::string a(answer);
    if (text != nullptr) fit_text(text, std::size_t{f->width} + 1, a, f->width);
    if (f->edit_buffer != nullptr && f->edit_buffer != text)
        fit_text(f->edit_buffer, std::size_t{f->width} + 1, a, f->width);
}

}  // namespace

HelpCategory pick_group(HelpCategory c) {
    if (c >= 8000 && c <= 8005) return 8000;
    if (c >= 9000 && c <= 9005) return 9000;
    if (c >= 9006 && c <= 9011) return 9006;
    return c;
}

bool field_has_pick_list(const FieldDef* f) {
    return f != nullptr && find_pick_category(pick_group(f->help)) != nullptr;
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
bool is_row_of(std::string_view text, CodeTable& table, HelpCategory c, std::size_t width) {
    std::string t(trimmed_view(text));
    if (t.empty() || t[0] == '?') return false;
    if (c == 9000 || c == 9006) return !not_in_table_prefix(t.c_str(), table, width);
    return !not_in_table(t.data(), table);
}

}  // namespace

const PickCategory* find_pick_category(HelpCategory c) {
    for (const PickCategory& p : pick_categories)
        if (p.category == c) return &p;
    return nullptr;
}

void copy_to_user_buffer(FieldDef* f, std::string_view text) {
    if (f == nullptr || f->user_buffer == nullptr) return;
    const std::string t(text);  // text may be the user buffer itself
    fit_text(f->user_buffer, std::size_t{f->width} + 1, t, f->width);
}

int choose_from_table(char* text) {
    FieldDef* f = current_field();
    if (f == nullptr || text == nullptr) return 0;

    // The text F2 kept serves this call only.
    const std::string opened_on = text_list_was_opened_on(f, text_view(text));
    list_request_field = nullptr;

    // The college cells of the grid rows share one category per grid.
    const HelpCategory own = f->help;
    const HelpCategory c = pick_group(own);
    if (c == 8000)
        current_row = static_cast<std::int16_t>(own - 7955);
    else if (c == 9000 || c == 9006)
        current_row = static_cast<std::int16_t>(own - 8949);
    const PickCategory* pc = find_pick_category(c);
    if (pc == nullptr) return 0;  // no table serves the field: the text stands
    const bool grid = is_grid_group(c);
    f->help = c;

    // Leaving the screen or moving backwards lets the field pass; the grid rows'
    // colleges are examined even then.
    if (!grid && (cursor_up != 0 || last_key == key::menu || last_key == key::pgup ||
                  last_key == key::pgdn)) {
        f->help = own;
        return 0;
    }

    static CodeTable no_rows(1);  // stands for a table not chosen yet
    CodeTable* table_ptr = pc->table();
    CodeTable& table = table_ptr != nullptr ? *table_ptr : no_rows;
    char* answer = pc->answer();
    const std::size_t width = static_cast<std::size_t>(pc->width);
    const std::size_t field_width = std::min<std::size_t>(width, f->width);

    bool show = count_char(text_view(text), '?') > 0;
    if (!show) {
        show = (c == 9000 || c == 9006) ? not_in_table_prefix(text, table, width)
                                        : not_in_table(text, table);
    }

    int result = 0;
    if (!show) {
        // The typed text stands, cut to the answer's width; the field keeps its own.
        std::string typed(text_view(text).substr(0, field_width));
        fit_text(answer, pc->answer_size, typed, typed.size());
        fit_text(text, std::size_t{f->width} + 1, typed, f->width);
        copy_to_user_buffer(f, text_view(text));
    } else {
        set_help_category(81);
        ChoiceLook look;
        look.left = (c == 210 || c == 211) ? 29 : 35;
        look.bottom = pc->bottom;
        look.help = (c == 210 || c == 211) ? ChoiceHelp::majors
                    : (c == 312 || c == 400 || c == 401 || c == 402 || grid)
                        ? ChoiceHelp::free_entry
                        : ChoiceHelp::plain;
        look.campus = text_of(app.campus);
        const FreeEntry* e = free_entry_for(c);
        if (e != nullptr) {
            look.free_entry_word = e->word;
            look.free_entry_positions = e->positions;
        }
        look.answer_size = pc->answer_size;
        const TableChoice choice = choose_table_row(table, look);

        // Looking at the list costs nothing: left without a choice, a list opened on
        // an answer of the table puts that answer back as it was, and nothing that
        // depends on it changes.
        if (choice.row < 0 && is_row_of(opened_on, table, c, width)) {
            fit_text(answer, pc->answer_size, opened_on, width);
        } else if (choice.row < 0) {
            // Left without a choice: the field is blanked when the cursor returns to it.
            fit_text(answer, pc->answer_size, "", width);
            push_key(key::ctrl_u);
            result = 1;
            clear_not_listed_flags(c);
        } else if (choice.free_entry) {
            // A value the table lacks was typed: the answer is marked as not listed.
            if (std::uint16_t* flag = not_listed_flag(c)) *flag = 1;
            fit_text(answer, pc->answer_size, choice.text, choice.text.size());
        } else if (!choice.text.empty() && choice.text[0] == '?') {
            // A free-entry row where nothing may be typed.
            console_putc('\a');
            fit_text(answer, pc->answer_size, "", width);
            push_key(key::ctrl_u);
            result = 1;
        } else {
            fit_text(answer, pc->answer_size, choice.text, pc->answer_size - 1);
            clear_not_listed_flags(c);
        }

        fit_text(answer, pc->answer_size, text_view(answer), width);
        copy_to_user_buffer(f, text_view(answer));
        copy_to_field_text(f, text, text_view(answer));
    }

    f->help = own;
    if (grid) mark_institution_checked(current_row);
    if (show) restore_help_category();
    return result;
}
