// SPDX-License-Identifier: MIT
// Key scripts: the keys of a headless run, one step per line.
//
//   # a comment runs to the end of the line
//   "SMITH" Tab          quoted text types each character; \" and \\ inside quotes;
//                        the text is UTF-8 and types what a terminal would ("García";
//                        "Łukasz" types Lukasz; a character no PC has rings the bell)
//   Enter*3              a key name, optionally repeated
//   C-K 0x3B00           Ctrl+letter names, and raw key codes in hexadecimal
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

struct KeyScript {
    std::vector<KeyCode> keys;
    std::string error;  // empty when the script parsed; otherwise "line N: ..."
};

KeyScript parse_key_script(std::string_view text);
