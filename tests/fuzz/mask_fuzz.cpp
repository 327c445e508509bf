// SPDX-License-Identifier: MIT
// Fuzz target of the mask parser: a mask text, a line end, then a text checked
// against the mask.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "forms/mask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view mask = input.substr(0, split);
    const std::string_view text =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    ParsedMask parsed;
    if (parse_mask(mask, parsed) != MaskError::ok) return 0;
    // A parsed mask is consistent: every position is an input item, in column order.
    if (parsed.width <= 0 || static_cast<std::size_t>(parsed.width) != parsed.positions.size())
        std::abort();
    int last_column = -1;
    for (int p = 0; p < parsed.width; ++p) {
        const std::size_t item = static_cast<std::size_t>(parsed.positions[p]);
        if (item >= parsed.items.size() || !parsed.element(p).is_position) std::abort();
        if (parsed.column_of(p) <= last_column || parsed.column_of(p) >= parsed.display_length)
            std::abort();
        last_column = parsed.column_of(p);
        unsigned char before = 0;
        for (unsigned char c : text) {
            mask_accepts(parsed.element(p), c, BlankRule::typing);
            mask_accepts(parsed.element(p), c, BlankRule::checking);
            retypes_literal(parsed, p, c, before);
            // An accented letter stands for one or two plain ASCII letters.
            const std::string_view plain = plain_letters(c);
            if (plain.size() > 2) std::abort();
            for (const char letter : plain)
                if (static_cast<unsigned char>(letter) >= 0x80) std::abort();
            before = c;
        }
    }
    const int refused = check_mask_text(parsed, text);
    if (refused < 0 || refused > parsed.width) std::abort();
    return 0;
}
