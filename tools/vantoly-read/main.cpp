// SPDX-License-Identifier: MIT
// vantoly-read: checks and lists a submission file or a saved application.
#include <iostream>
#include <string>
#include <vector>

#include "platform/host_program.h"
#include "reader.h"

int main(int argc, char** argv) {
    // The outputs go through the streams' own buffers, not one stdio write per piece.
    std::ios::sync_with_stdio(false);
    // Bytes out as written (no CR added before each line end), arguments in UTF-8.
    prepare_standard_streams();
    return vantoly_read::run(program_arguments(argc, argv), std::cout, std::cerr);
}
