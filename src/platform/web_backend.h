// SPDX-License-Identifier: MIT
// The browser backend: the page (web/) draws the cells it is handed and sends the
// key events it receives; the program waits for a key through Asyncify, so its
// blocking key read stays as it is on every other host.
#pragma once

#include <memory>

#include "platform/backend.h"

std::unique_ptr<Backend> make_web_backend();
