// SPDX-License-Identifier: MIT
// Fuzz target of the hint file reader: any "helpline.txt", then the hint of every
// category the fields use.
#include <cstdint>
#include <string_view>

#include "forms/help_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_help_lines();
    load_help_lines_from(std::string_view(reinterpret_cast<const char*>(data), size));
    for (HelpCategory c = 0; c < 1400; ++c) help_line_text(c);
    for (HelpCategory c :
         {HelpCategory{8000}, HelpCategory{8005}, HelpCategory{9000}, HelpCategory{9011},
          HelpCategory{10000}, HelpCategory{10044}, HelpCategory{65535}})
        help_line_text(c);
    return 0;
}
