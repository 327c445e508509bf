// SPDX-License-Identifier: MIT
// The browser build has no console: its headless program (run under node) takes a
// key script, and the page has a backend of its own (backend_web.cpp).
#include "platform/console_backend.h"

std::string console_unusable_reason() {
    return "this build has no terminal: give it a key script with --keys, or open its page "
           "in a browser";
}

std::unique_ptr<Backend> make_console_backend(bool monochrome) {
    (void)monochrome;
    return nullptr;
}
