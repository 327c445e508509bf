// SPDX-License-Identifier: MIT
// Arguments and standard streams on a POSIX host: bytes already.
#include "platform/host_program.h"

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepare_standard_streams() {}
