// SPDX-License-Identifier: MIT
// An interactive run on a POSIX host is a run in the terminal.
#include "platform/console_backend.h"

#include "platform/terminal_backend.h"
#include "platform/terminal_check.h"

std::string console_unusable_reason() {
    return terminal_unusable_reason();
}

std::unique_ptr<Backend> make_console_backend(bool monochrome) {
    return make_terminal_backend(monochrome);
}
