// SPDX-License-Identifier: MIT
// The browser build has no terminal: its headless program (run under node) takes a
// key script, and the page has a backend of its own.
#include "platform/terminal_backend.h"
#include "platform/terminal_check.h"

std::string terminal_unusable_reason() {
    return "this build has no terminal: give it a key script with --keys, or open its page "
           "in a browser";
}

std::unique_ptr<Backend> make_terminal_backend(bool monochrome) {
    (void)monochrome;
    return nullptr;
}
