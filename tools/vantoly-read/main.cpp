// SPDX-License-Identifier: MIT
// vantoly-read: checks and lists a submission file or a saved application.
#include <iostream>
#include <string>
#include <vector>

#include "reader.h"

int main(int argc, char** argv) {
    // The outputs go through the streams' own buffers, not one stdio write per piece.
    std::ios::sync_with_stdio(false);
    return vantoly_read::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
