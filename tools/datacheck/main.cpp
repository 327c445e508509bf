// SPDX-License-Identifier: MIT
// datacheck: checks an assembled program-diskette folder against the rules its readers rely
// on and prints one "file:line: rule" line per violation.
//
//   datacheck [--campus-table FILE] FOLDER
//
// Exit status 0 when the folder keeps every rule, 1 when it breaks one, 2 on bad usage.
#include <cstdio>
#include <string>

#include "checks.hpp"

int main(int argc, char** argv) {
    datatools::CheckOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--campus-table" && i + 1 < argc) {
            options.campus_table = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            options.folder.clear();
            break;
        } else if (options.folder.empty()) {
            options.folder = arg;
        } else {
            options.folder.clear();
            break;
        }
    }
    if (options.folder.empty()) {
        std::fprintf(stderr, "usage: datacheck [--campus-table FILE] FOLDER\n");
        return 2;
    }
    const auto violations = datatools::check_diskette(options);
    for (const auto& v : violations) {
        std::printf("%s:%d: %s\n", v.file.c_str(), v.line, v.rule.c_str());
    }
    if (!violations.empty()) {
        std::fprintf(stderr, "datacheck: %zu violation(s)\n", violations.size());
        return 1;
    }
    std::printf("datacheck: %s keeps every rule\n", options.folder.c_str());
    return 0;
}
