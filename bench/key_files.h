// SPDX-License-Identifier: MIT
// The key files of a benchmark run: several key scripts, one after the other, each
// key remembering which file it came from, so that a figure can take the keys of
// one part of a walk.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/key_script.h"

struct BenchKey {
    KeyCode code;
    int part;  // index of the key file it came from
};

// Reads every file; on an error prints it and returns false.
inline bool read_key_files(const std::vector<std::string>& files, std::vector<BenchKey>& keys) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto text = read_text_file(files[i]);
        if (!text) {
            std::fprintf(stderr, "cannot read %s\n", files[i].c_str());
            return false;
        }
        KeyScript s = parse_key_script(*text);
        if (!s.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", files[i].c_str(), s.error.c_str());
            return false;
        }
        for (KeyCode k : s.keys) keys.push_back({k, static_cast<int>(i)});
    }
    return true;
}
