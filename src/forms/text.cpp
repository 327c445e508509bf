// SPDX-License-Identifier: MIT
// Trimming, fitting and counting in answer texts.
#include "forms/text.h"

#include <cctype>
#include <string>

namespace {

// Trims, pads and counts in answer texts, mostly in place in the caller's buffer. is_space and
// upper cast to unsigned char first, because the C functions are undefined for negative values.
// trim_right and trim_left cut white space, trim_blanks only blanks. Both counters compare through
// upper and so ignore letter case.
bool is_space(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

char upper(char ch) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

}  // namespace

char* trim_right(char* text) {
    if (text == nullptr) return text;
    std::size_t n = std::strlen(text);
    while (n > 0 && is_space(text[n - 1])) --n;
    text[n] = 0;
    return text;
}

std::size_t trim_blanks(std::span<char> buffer) {
    if (buffer.empty()) return 0;
    if (strnlen(buffer.data(), buffer.size()) == buffer.size()) buffer.back() = 0;
    std::size_t n = std::strlen(buffer.data());
    while (n > 0 && buffer[n - 1] == ' ') --n;
    buffer[n] = 0;
    return n;
}

char* trim_left(char* text) {
    if (text == nullptr) return text;
    std::size_t skip = 0;
    while (text[skip] != 0 && is_space(text[skip])) ++skip;
    // Source and target overlap, hence memmove; the extra byte carries the terminator along.
    if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

char* fit_width(char* text, std::size_t n) {
    if (text == nullptr) return text;
    // Only the first n characters are looked at: a longer text is cut there.
    const std::size_t len = strnlen(text, n);
    // "ab" with n = 5 gets blanks at 2 to 4 and its terminator at 5.
    for (std::size_t i = len; i < n; ++i) text[i] = ' ';
    text[n] = 0;
    return text;
}

void fit_text(char* buffer, std::size_t size, std::string_view text, std::size_t width) {
    if (buffer == nullptr || size == 0) return;
    if (width > size - 1) width = size - 1;
    std::string s(text.substr(0, width));  // text may lie in the buffer itself
    s.resize(width, ' ');
    std::memcpy(buffer, s.data(), width);
    buffer[width] = 0;
}

int count_char(std::string_view text, char ch) {
    int count = 0;
    for (char c : text)
        if (upper(c) == upper(ch)) ++count;
    return count;
}

int count_substring(std::string_view needle, std::string_view haystack) {
    // An empty needle would match without moving i, and the loop would not end.
    if (needle.empty()) return 0;
    int count = 0;
    std::size_t i = 0;
    while (i + needle.size() <= haystack.size()) {
        bool match = true;
        for (std::size_t j = 0; j < needle.size(); ++j) {
            if (upper(haystack[i + j]) != upper(needle[j])) {
                match = false;
                break;
            }
        }
        if (match) {
            ++count;
            // Matches do not overlap: "aa" is found once in "AAA".
            i += needle.size();
        } else {
            ++i;
        }
    }
    return count;
}
