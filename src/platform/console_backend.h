// SPDX-License-Identifier: MIT
// The backend of an interactive run on this host: the terminal (ncursesw) on POSIX
// hosts, the Windows console on Windows.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

// An empty text when the console can show the program, else why not; nothing on the
// console is touched.
std::string console_unusable_reason();

// monochrome: attributes shown without colours.
std::unique_ptr<Backend> make_console_backend(bool monochrome);
