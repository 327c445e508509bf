// SPDX-License-Identifier: MIT
// Parser of the headless backend's key scripts.
#include "platform/key_script.h"

#include <cctype>
#include <charconv>

#include "platform/typed_char.h"

namespace {

// Carriage return counts as a space, so a script with CR LF line ends parses the same. Newline is
// absent because the caller has already split the text at it.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// The outer loop peels off one line at a time and the inner loop reads its steps. Each step
// gathers its keys in `step`, then goes to `out.keys` as often as its repeat count says. The first
// error ends the parse.
KeyScript parse_key_script(std::string_view text) {
    KeyScript out;
    int line_no = 0;
    while (!text.empty()) {
        ++line_no;
        auto nl = text.find('\n');
        // Without a newline `nl` is npos, so `substr` takes all that is left and the last line
        // needs no line end.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::size_t i = 0;
        // This only records the error and drops the keys gathered so far; each caller must return
        // right after it, or parsing would go on.
        auto fail = [&](const std::string& what) {
            out.error = "line " + std::to_string(line_no) + ": " + what;
            out.keys.clear();
        };
        while (i < line.size()) {
            if (is_space(line[i])) {
                ++i;
                continue;
            }
            if (line[i] == '#') break;
            std::vector<KeyCode> step;
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    // Taking the next character here skips the closing-quote test above, so \"
                    // stays in the text.
                    if (c == '\\' && i < line.size()) c = line[i++];
                    if (static_cast<unsigned char>(c) < 0x80) {
                        step.push_back(key_for_char(static_cast<unsigned char>(c)));
                        continue;
                    }
                    // Text is UTF-8 and types what a terminal would type for it.
                    char32_t cp = 0;
                    // `i` is already past the first byte, hence `i - 1` here and `n - 1` below:
                    // for the two bytes of "í", `i` moves on by one more.
                    const std::size_t n = decode_utf8(line.substr(i - 1), cp);
                    if (n == 0) {
                        fail("quoted text that is not UTF-8");
                        return out;
                    }
                    i += n - 1;
                    const TypedKeys typed = keys_for_typed_char(cp);
                    if (typed.count == 0) step.push_back(key::untypable);
                    for (std::size_t k = 0; k < typed.count; ++k) step.push_back(typed.keys[k]);
                }
                if (!closed) {
                    fail("unclosed quoted text");
                    return out;
                }
            } else {
                std::size_t start = i;
                while (i < line.size() && !is_space(line[i]) && line[i] != '*' && line[i] != '#')
                    ++i;
                std::string_view name = line.substr(start, i - start);
                if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
                    unsigned value = 0;
                    auto [p, ec] =
                        std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
                    // `from_chars` stops at the first character that is not a hex digit, so 0x3BZZ
                    // is caught by `p` falling short of the end. The upper limit keeps the cast to
                    // 16 bits from losing digits.
                    if (ec != std::errc{} || p != name.data() + name.size() || value > 0xFFFF) {
                        fail("bad key code '" + std::string(name) + "'");
                        return out;
                    }
                    step.push_back(static_cast<KeyCode>(value));
                } else if (auto k = key_from_name(name)) {
                    step.push_back(*k);
                } else {
                    fail("unknown key name '" + std::string(name) + "'");
                    return out;
                }
            }
            int repeat = 1;
            // The count must touch its step, since a space would already have ended it.
            if (i < line.size() && line[i] == '*') {
                ++i;
                std::size_t start = i;
                while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
                // With no digits or too large a number `repeat` stays 1, so only `ec` reveals the
                // failure.
                auto [p, ec] = std::from_chars(line.data() + start, line.data() + i, repeat);
                if (ec != std::errc{} || repeat < 1 || repeat > 100000) {
                    fail("bad repeat count");
                    return out;
                }
            }
            // The step repeats as a whole: "AB"*2 gives A B A B.
            for (int r = 0; r < repeat; ++r)
                out.keys.insert(out.keys.end(), step.begin(), step.end());
        }
    }
    return out;
}
