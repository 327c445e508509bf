// SPDX-License-Identifier: MIT
// A clean run for every test, and keys that end in an exception.
#include "test_support.h"

#include <memory>

#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"

namespace {
HeadlessBackend* installed = nullptr;

// A field or form the code under test defines and the engine refuses fails the
// test where it happens (the program's own build stops there as well).
void fail_on_form_fault(FormResult result, const char* mask) {
    ADD_FAILURE() << "a field or form was refused: result " << static_cast<int>(result)
                  << ", mask \"" << (mask != nullptr ? mask : "") << "\"";
}
const bool form_faults_fail_tests = (set_form_fault_handler(fail_on_form_fault), true);
}  // namespace

void PrintTo(FormResult result, std::ostream* os) {
    *os << "FormResult " << static_cast<int>(result);
}

HeadlessBackend& install_keys(std::vector<KeyCode> keys, bool monochrome) {
    auto b = std::make_unique<HeadlessBackend>(std::move(keys), std::string(), monochrome);
    installed = b.get();
    install_backend(std::move(b));
    set_input_end_handler([] { throw InputEnded(); });
    return *installed;
}

void open_form_screen() {
    open_window(0, 0, 25, 79, border_none, 27, 27);
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
}

void reset_forms() {
    reset_windows();
    reset_keyboard();
    reset_help();
    install_keys({});
    screen() = Screen{};
}

std::string screen_text(int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c) out += static_cast<char>(screen().get(row, c).ch);
    return out;
}
