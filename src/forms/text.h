// SPDX-License-Identifier: MIT
// String helpers for answer buffers: trimming, fitting, counting, and the bounded
// copies every write into a fixed-size buffer goes through.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

char* trim_right(char* text);
// Cuts the trailing blanks of a fixed-size answer buffer in place (only blanks, as
// trimmed_view): a buffer that has lost its terminator is cut at its last byte
// first. Returns the length left.
std::size_t trim_blanks(std::span<char> buffer);
char* trim_left(char* text);
// Cuts text to n characters or pads it with blanks to n; the buffer must hold n + 1.
char* fit_width(char* text, std::size_t n);
// Writes text into a buffer of `size` bytes, cut or blank padded to width characters
// (never past the buffer: width is cut to size - 1).
void fit_text(char* buffer, std::size_t size, std::string_view text, std::size_t width);
int count_char(std::string_view text, char ch);
int count_substring(std::string_view needle, std::string_view haystack);

// Copies src into dst, cut to fit, always zero-terminated.
inline void copy_text(char* dst, std::size_t dst_size, std::string_view src) {
    if (dst_size == 0) return;
    std::size_t n = src.size() < dst_size - 1 ? src.size() : dst_size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

template <std::size_t N>
void set_text(char (&dst)[N], std::string_view src) {
    copy_text(dst, N, src);
}

// The text a pointer holds; empty for a null pointer.
inline std::string_view text_view(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// The text without its trailing blanks. Only blanks are cut: a tab or a line end
// is part of the text.
inline std::string_view trimmed_view(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}
inline std::string_view trimmed_view(const char* text) {
    return trimmed_view(text_view(text));
}

// The text without its trailing white space: blanks, tabs, line ends, vertical tabs
// and form feeds (what trim_right cuts in place).
inline std::string_view trimmed_white_view(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
        text.remove_suffix(1);
    return text;
}

// The text without the blanks at either end.
inline std::string_view stripped_view(std::string_view text) {
    text = trimmed_view(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// True when the text holds nothing but blanks (or nothing at all).
// True for the ten digits 0 to 9 (no other character, whatever the locale).
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

inline bool all_blank(std::string_view text) {
    return trimmed_view(text).empty();
}
inline bool all_blank(const char* text) {
    return all_blank(text_view(text));
}

// The text of a buffer up to its terminator or its size, whichever comes first.
template <std::size_t N>
std::string_view text_of(const char (&buf)[N]) {
    return std::string_view(buf, strnlen(buf, N));
}
