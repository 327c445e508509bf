// SPDX-License-Identifier: MIT
// Fuzz target of the help viewer on any help file: two bytes of category, a byte
// that counts the keys that follow, then the file.
#include <cstdint>
#include <span>
#include <string>

#include "forms/help.h"
#include "fuzz_keys.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const HelpCategory category = static_cast<HelpCategory>(data[0] | data[1] << 8);
    const std::size_t n = data[2] < size - 3 ? data[2] : size - 3;
    static std::string path;
    path = write_scratch("OVKHELP.HLP", data + 3 + n, size - 3 - n);
    fuzz_fresh_run(std::span(data + 3, n));
    help_init(path.data(), key::f1, 0x21, 0x21, 0x12, 0x12, nullptr);
    help_window(6, 15, 16, 65, border_double, 1);
    set_help_category(category);
    try {
        help_viewer();
    } catch (const KeysEnded&) {
    }
    return 0;
}
