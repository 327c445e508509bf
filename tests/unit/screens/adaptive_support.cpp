// SPDX-License-Identifier: MIT
// A clean run for the adaptive machinery's tests, and a field made current.
#include "adaptive_support.h"

#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/field_rules.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/program_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {
Screen snapshot_screen;
}

void reset_adaptive() {
    reset_forms();
    reset_program_state();
    snapshot_screen = Screen{};
}

namespace {

// A key no keyboard produces: it marks the end of what a body queued.
constexpr KeyCode end_of_queue = 0xFFFE;

std::function<void()> field_body;
std::vector<KeyCode> queued;

// The hook takes no argument, so the body reaches it through field_body. Whatever get_key returns
// before end_of_queue is collected, which includes any of the caller's keys that the body left
// unread.
void run_body_and_collect() {
    field_body();
    for (;;) {
        KeyCode k = get_key();
        if (k == end_of_queue) break;
        queued.push_back(k);
    }
}

}  // namespace

std::vector<KeyCode> while_in_field(HelpCategory help, std::span<char> buffer, const char* mask,
                                    const std::function<void()>& body, std::vector<KeyCode> keys) {
    keys.push_back(end_of_queue);
    keys.push_back(key::esc);  // cancels the form
    install_keys(std::move(keys));
    field_body = body;
    queued.clear();
    open_window(0, 0, 24, 79, border_none, 7, 7);
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(5, 5, buffer, mask, 0, 1, nullptr, help), FormResult::done);
    EXPECT_EQ(field_hooks(run_body_and_collect, nullptr), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(help)), FormResult::done);
    static_cast<void>(form_read());
    close_window();
    field_body = nullptr;
    return queued;
}

namespace {
HelpCategory snapshot_category = 0;
void take_snapshot() {
    snapshot_screen = screen();
    snapshot_category = current_help_category;
}
}  // namespace

void snapshot_on_key() {
    set_hot_key(snapshot_key, take_snapshot, 0);
}

const Screen& snapshot() {
    return snapshot_screen;
}
HelpCategory snapshot_help_category() {
    return snapshot_category;
}

std::string snapshot_text(int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out += static_cast<char>(snapshot_screen.get(row, c).ch);
    return out;
}

std::vector<KeyCode> keys_of(std::string_view text) {
    std::vector<KeyCode> keys;
    // Going through uint8_t keeps bytes above 127 positive where char is signed; byte 0x82 is
    // passed as 130 and not as -126.
    for (char c : text) keys.push_back(key_for_char(static_cast<std::uint8_t>(c)));
    return keys;
}

std::string fixture_path(const char* name) {
    return std::string(VANTOLY_FIXTURES) + "/adaptive/" + name;
}

void load_fixture_table(CodeTable& table, const char* name) {
    // The temporary path string lives until the end of this full expression, so the pointer stays
    // valid for the whole call.
    load_code_table(table, fixture_path(name).c_str());
}

const FieldRules* rules_of_category(HelpCategory help) {
    struct Entry {
        HelpCategory first, last;
        const FieldRules* rules;
    };
    static const Entry entries[] = {
        {1, 1, &rules::campus},
        {2, 2, &rules::alt_campus},
        {4, 4, &rules::term},
        {106, 106, &rules::ethnicity},
        {202, 202, &rules::county},
        {204, 204, &rules::residence_state},
        {205, 205, &rules::residence_country},
        {206, 206, &rules::citizenship},
        {207, 207, &rules::citizenship_country},
        {209, 209, &rules::student_level},
        {210, 210, &rules::major},
        {211, 211, &rules::alt_major},
        {212, 212, &rules::credential_interest},
        {213, 213, &rules::credential},
        {300, 300, &rules::prev_app_term},
        {301, 301, &rules::last_term_attended},
        {311, 311, &rules::eop_prev_campus},
        {312, 312, &rules::eops_prev_college},
        {314, 314, &rules::income},
        {316, 316, &rules::mother_education},
        {317, 317, &rules::father_education},
        {400, 400, &rules::hs_state},
        {401, 401, &rules::hs_city},
        {402, 402, &rules::hs_name},
        {505, 505, &rules::ge_college},
        {511, 511, &rules::ge_college},
        {517, 517, &rules::ge_college},
        {523, 523, &rules::ge_college},
        {506, 506, &rules::quarter_term},
        {512, 512, &rules::quarter_term},
        {518, 518, &rules::quarter_term},
        {524, 524, &rules::quarter_term},
        {902, 902, &rules::quarter_term},
        {908, 908, &rules::quarter_term},
        {806, 806, &rules::college_degree},
        {8000, 8005, &rules::college_name},
        {9000, 9011, &rules::course_college},
    };
    for (const Entry& e : entries)
        if (help >= e.first && help <= e.last) return e.rules;
    return nullptr;
}

int run_check(ValidateFn check, char* text) {
    if (const FieldDef* f = current_field()) return check(*f, text);
    FieldDef none;
    none.width = 16;
    return check(none, text);
}
