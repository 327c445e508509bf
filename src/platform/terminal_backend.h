// The terminal backend: presents the screen model through ncursesw and decodes
// the terminal's keys into PC key codes.
#pragma once

#include <memory>

#include "platform/backend.h"

std::unique_ptr<Backend> make_terminal_backend();
