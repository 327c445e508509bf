// SPDX-License-Identifier: MIT
// A clean run for every test, and keys that end in an exception.
#include "test_support.h"

#include <memory>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"

namespace {
HeadlessBackend* installed = nullptr;
}

HeadlessBackend& install_keys(std::vector<KeyCode> keys, bool monochrome) {
    auto b = std::make_unique<HeadlessBackend>(std::move(keys), std::string(), monochrome);
    installed = b.get();
    install_backend(std::move(b));
    set_input_end_handler([] { throw InputEnded(); });
    return *installed;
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
