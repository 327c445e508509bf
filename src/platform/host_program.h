// SPDX-License-Identifier: MIT
// What the host hands a program as it starts: its arguments (UTF-8 on every host)
// and its standard streams (bytes as they are written, never a changed line end).
#pragma once

#include <string>
#include <vector>

// The program's arguments after its own name.
std::vector<std::string> program_arguments(int argc, char** argv);

// Sets the standard streams to pass bytes unchanged.
void prepare_standard_streams();
