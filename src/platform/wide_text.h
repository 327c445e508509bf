// SPDX-License-Identifier: MIT
// Text at the Windows API: the program keeps UTF-8 inside and hands the system
// UTF-16. Built on Windows only (wide_text_windows.cpp).
#pragma once

#include <string>
#include <string_view>

// UTF-16 of UTF-8 text; a byte that is not UTF-8 becomes U+FFFD, so no path is
// ever cut short.
std::wstring to_wide(std::string_view utf8);

// UTF-8 of UTF-16 text (an unpaired surrogate becomes U+FFFD).
std::string to_utf8(std::wstring_view wide);

// The system's words for an error code (GetLastError), in one line without the
// full stop, e.g. "The process cannot access the file because it is being used by
// another process".
std::string system_error_text(unsigned long code);
