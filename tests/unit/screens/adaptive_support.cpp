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
#include "screens/frame.h"
#include "shell/program_state.h"
#include "shell/run_state.h"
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
    // The order matters: the collecting loop uses up end_of_queue, which leaves Esc as the next
    // key for form_read. Without the marker the loop would take Esc as well and go on asking for
    // keys.
    keys.push_back(end_of_queue);
    keys.push_back(key::esc);  // cancels the form
    install_keys(std::move(keys));
    field_body = body;
    queued.clear();
    open_window(0, 0, 24, 79, border_none, 7, 7);
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(5, 5, buffer, mask, 0, 1, nullptr, help), FormResult::done);
    EXPECT_EQ(field_hooks(run_body_and_collect, nullptr), FormResult::done);
    static_cast<void>(form_read());
    close_window();
    // The stored copy of the body may hold references to the caller's locals, so it is dropped
    // before they go out of scope.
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
