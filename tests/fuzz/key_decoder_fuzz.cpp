// SPDX-License-Identifier: MIT
// Fuzz target of the terminal key decoder: a burst of events, three bytes each
// (a flag byte, then the value): library key codes and characters of any value.
#include <cstdint>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const KeyDecoder decoder = [] {
        KeyDecoder d;
        int code = 560;
        for (const ExtendedKeyName& e : extended_key_names()) d.add_extended_key(code++, e.code);
        return d;
    }();
    std::vector<InputEvent> burst;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        InputEvent e;
        e.is_key = (data[i] & 1) != 0;
        std::uint32_t value = static_cast<std::uint32_t>(data[i + 1]) | data[i + 2] << 8;
        // Characters also reach beyond the first 64K, up to the last code point.
        if (!e.is_key && (data[i] & 2) != 0)
            value |= static_cast<std::uint32_t>(data[i] >> 2) << 16;
        e.value = value;
        burst.push_back(e);
        key_for_typed_char(static_cast<char32_t>(value));
    }
    decoder.decode(burst);
    return 0;
}
