// SPDX-License-Identifier: MIT
// Prints how many keys a key script holds (the kill test picks its kill points
// among them).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/key_script.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: count_keys KEY_SCRIPT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "count_keys: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const KeyScript script = parse_key_script(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "count_keys: %s: %s\n", argv[1], script.error.c_str());
        return 2;
    }
    std::printf("%zu\n", script.keys.size());
    return 0;
}
