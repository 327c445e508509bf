// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 at the Windows API, and the system's error texts.
#include "platform/wide_text.h"

#include <windows.h>

// With flags 0 the system puts U+FFFD in place of bytes that are not UTF-8 instead of failing. The
// first call only measures; the second fills a buffer of exactly that size.
std::wstring to_wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string to_utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // The length is passed rather than -1, so no terminating zero is counted or written.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::string system_error_text(unsigned long code) {
    wchar_t* text = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its address in `text`, hence
    // the cast; LocalFree must release it. IGNORE_INSERTS leaves marks such as %1 alone, since no
    // arguments are given.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n > 0 ? to_utf8(std::wstring_view(text, n)) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    // Also reached when the system has no text for the code: 99999 would then read "system error
    // 99999".
    if (out.empty()) out = "system error " + std::to_string(code);
    return out;
}
